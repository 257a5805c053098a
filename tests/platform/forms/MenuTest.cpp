/*
 * Checks popupMenu on a sited UserControl: the FakeServices popup records the menu tree it is
 * shown, separators and disabled items included, and a choice given as a path of indices runs that
 * item's onClick. A menu of an unloaded form pops up nothing, an object that is no menu raises a
 * type mismatch, and menu properties are reached by name.
 */
#include "platform/core/RuntimeError.h"
#include "platform/forms/Form.h"
#include "platform/forms/Menu.h"
#include "platform/forms/UserControl.h"
#include "tests/support/FakeServices.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::forms;

namespace {

// Built with std::nullopt in place of an event set, it is only there to call popupMenu from a
// sited control.
class PopupHost : public UserControl {
public:
    PopupHost() : UserControl(std::nullopt) {}
};

// A form with an "Edit" menu (Cut, a separator, a "Paste" submenu with
// two items) and a control sited on it; chosen items are logged.
class MenuFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        edit = form.addMenu(QStringLiteral("mnuEdit"), QStringLiteral("Edit"));
        Menu* cut = edit->addItem(QStringLiteral("mnuCut"), QStringLiteral("Cut"));
        edit->addItem(QStringLiteral("mnuSep"), QStringLiteral("-"));
        Menu* paste = edit->addItem(QStringLiteral("mnuPaste"), QStringLiteral("Paste"));
        Menu* plain = paste->addItem(QStringLiteral("mnuPlain"), QStringLiteral("Plain"));
        paste->addItem(QStringLiteral("mnuRich"), QStringLiteral("Rich"))->setEnabled(false);
        cut->onClick = [this] { chosen.push_back("Cut"); };
        plain->onClick = [this] { chosen.push_back("Plain"); };
        control = new PopupHost;
        holder = com::Ref<com::Object>(static_cast<com::Control*>(control));
        form.siteControl(holder, QStringLiteral("ctl"));
    }

    // Hands the Edit menu over as a Dispatch reference, the form in which popupMenu receives a
    // menu.
    com::ObjectRef menuObject() const { return com::ObjectRef(static_cast<com::Dispatch*>(edit)); }

    testsupport::FakeServices fake;
    Form form;
    Menu* edit = nullptr;
    PopupHost* control = nullptr;
    com::Ref<com::Object> holder;
    std::vector<std::string> chosen;
};

} // namespace

TEST_F(MenuFixture, PopupShowsTheItemsAtThePointAndRunsTheChosenOne)
{
    struct Case {
        const char* name;
        std::vector<int> choice;
        std::vector<std::string> chosen;
    };
    // Each index path counts the separator as an entry: {2, 0} is Paste then Plain, {2, 1} is the
    // disabled Rich, which has no handler, and {7} lies past the three entries.
    const Case cases[] = {
        {"top-level item", {0}, {"Cut"}},
        {"submenu item", {2, 0}, {"Plain"}},
        {"nothing chosen", {}, {}},
        {"an item without a handler", {2, 1}, {}},
        {"a path that leads nowhere", {7}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        chosen.clear();
        fake.chooseInNextPopup(c.choice);
        control->popupMenu(menuObject(), 0, 33);
        EXPECT_EQ(chosen, c.chosen);
    }
    // Only the last popup is inspected; every case shows the same Edit menu tree.
    const auto& popup = fake.popups().back();
    EXPECT_EQ(popup.owner, control->window());
    EXPECT_EQ(popup.at, QPoint(0, 33));
    ASSERT_EQ(popup.entries.size(), 3u);
    EXPECT_EQ(popup.entries[1].caption, "-");
    ASSERT_EQ(popup.entries[2].children.size(), 2u);
    EXPECT_FALSE(popup.entries[2].children[1].enabled);
}

TEST_F(MenuFixture, MenuOfAnUnloadedFormPopsUpNothing)
{
    form.unload();
    EXPECT_FALSE(edit->isAlive());
    control->popupMenu(menuObject(), 0, 0);
    EXPECT_TRUE(fake.popups().empty());
}

TEST_F(MenuFixture, AnObjectThatIsNoMenuIsATypeMismatch)
{
    try {
        // holder is the control itself, so popupMenu gets an object that is no menu and throws
        // before recording a popup.
        control->popupMenu(holder, 0, 0);
        FAIL() << "no error";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number(), RuntimeError::TypeMismatch);
    }
    EXPECT_TRUE(fake.popups().empty());
}

TEST_F(MenuFixture, MenuPropertiesAreReachedByName)
{
    edit->putByName(u"Caption", Variant(QStringLiteral("&Edit")));
    edit->putByName(u"enabled", Variant(false));
    EXPECT_EQ(edit->caption(), "&Edit");
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_EQ(edit->getByName(u"Checked"), Variant(false));
}
