/*
 * Checks showModal and showModalAt. While a Form is shown modally, a ScopedModalHook runs with it,
 * so the test can inspect and unload it instead of waiting for a user. The shown form becomes a
 * dialog child of the owner's window, centred on it unless a position is given, and blocks the
 * owner's input until unloaded. A hook that leaves it open gets it closed; without a hook the show
 * waits for an unload coming from the event loop, and an unloaded form is not shown at all.
 */
#include "platform/forms/ModalShow.h"

#include "platform/forms/EventDispatch.h"
#include "platform/forms/Form.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::forms;

namespace {

// An owner window with a button that counts the clicks reaching it.
struct Owner {
    QWidget window;
    QPushButton* button = new QPushButton(QStringLiteral("Owner"), &window);
    int clicks = 0;

    Owner()
    {
        window.setGeometry(200, 150, 600, 400);
        button->setGeometry(10, 10, 100, 30);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        window.show();
        // Lets the window be shown before any click is sent through its window handle.
        QApplication::processEvents();
    }

    // As the user's click arrives: through the window, where a modal window
    // blocks it.
    void clickThroughTheWindowSystem()
    {
        // Sent to the window handle, not the button, so the click goes through Qt's routing, where
        // a modal dialog blocks it.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
        QApplication::processEvents();
    }
};

Form* newDialog()
{
    auto* form = new Form;
    form->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    form->resize(240, 160);
    return form;
}

TEST(ModalShow, BlocksTheOwnerCentredOnItWhileShown)
{
    Owner owner;
    Form* dialog = newDialog();
    bool hookRan = false;
    ScopedModalHook hook([&](Form& shown) {
        hookRan = true;
        EXPECT_EQ(&shown, dialog);
        EXPECT_TRUE(shown.isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), &shown);
        // A dialog of the owner's window: above it and out of the task bar.
        EXPECT_EQ(shown.parentWidget(), &owner.window);
        EXPECT_EQ(shown.windowType(), Qt::Dialog);
        EXPECT_TRUE(shown.windowFlags() & Qt::FramelessWindowHint);
        const QPoint offCentre = shown.frameGeometry().center() - owner.window.frameGeometry().center();
        // Allows two pixels of rounding between the centres of the dialog's and the owner's
        // frames.
        EXPECT_LE(offCentre.manhattanLength(), 2) << offCentre.x() << "," << offCentre.y();
        owner.clickThroughTheWindowSystem();
        EXPECT_EQ(owner.clicks, 0);
        shown.unload();
    });
    showModal(*dialog, owner.window);
    EXPECT_TRUE(hookRan);
    EXPECT_TRUE(dialog->isUnloaded());
    EXPECT_FALSE(dialog->isVisible());
    owner.clickThroughTheWindowSystem();
    EXPECT_EQ(owner.clicks, 1); // the owner takes input again
    delete dialog;
}

TEST(ModalShow, ADropDownKeepsThePlaceItIsGiven)
{
    Owner owner;
    Form* dialog = newDialog();
    QPoint shownAt;
    ScopedModalHook hook([&](Form& shown) {
        shownAt = shown.pos();
        EXPECT_EQ(QApplication::activeModalWidget(), &shown);
        shown.unload();
    });
    showModalAt(*dialog, *owner.button, QPoint(37, 420));
    EXPECT_EQ(shownAt, QPoint(37, 420)) << "not centred on the owner";
    delete dialog;
}

// The dialog is shown from a handler of the owner and closed by a handler of
// its own: the close must not wait for the owner's handler, which waits for
// the close.
TEST(ModalShow, AHandlerOfTheDialogUnloadsItBeforeTheShowReturns)
{
    Owner owner;
    Form* dialog = newDialog();
    std::vector<std::string> log;
    dialog->onUnload = [&] { log.push_back("dialog unloaded"); };
    ScopedModalHook hook([&](Form& shown) {
        // The unload asked for inside the dialog's handler takes effect after that handler
        // returns: onUnload logs after it, yet before showModal returns.
        runEventHandler([&] {
            shown.unload();
            log.push_back("dialog handler returns");
        });
    });
    runEventHandler([&] {
        // Queued inside the owner's handler: the expected log has it run only after that handler,
        // and so after the show, has returned.
        DispatchScope::whenHandlersReturn([&] { log.push_back("owner's put-off work"); });
        showModal(*dialog, *owner.button); // any widget of the owner names its window
        log.push_back("show returned");
    });
    EXPECT_EQ(log, (std::vector<std::string>{"dialog handler returns", "dialog unloaded", "show returned",
                                             "owner's put-off work"}));
    delete dialog;
}

TEST(ModalShow, AHookThatLeavesTheDialogOpenClosesIt)
{
    const struct {
        const char* name;
        bool refuseClose;
    } kCases[] = {{"the close is taken", false}, {"the close is refused", true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Owner owner;
        // A form whose close the window manager asks for first.
        class ClosingForm : public Form {
        public:
            bool refuse = false;
            int closeRequests = 0;

        protected:
            void closeEvent(QCloseEvent* event) override
            {
                ++closeRequests;
                if (refuse)
                    event->ignore();
                else
                    Form::closeEvent(event);
            }
        };
        auto* dialog = new ClosingForm;
        dialog->refuse = c.refuseClose;
        // A hook that returns with the dialog still open: showModal asks for a close once and,
        // whether the close is taken or ignored, leaves the form unloaded.
        ScopedModalHook hook([](Form&) {});
        showModal(*dialog, owner.window);
        EXPECT_EQ(dialog->closeRequests, 1);
        EXPECT_TRUE(dialog->isUnloaded());
        delete dialog;
    }
}

TEST(ModalShow, WithoutAHookWaitsForTheUnload)
{
    Owner owner;
    Form* dialog = newDialog();
    bool unloadedBeforeReturn = false;
    // Posted with the dialog as context, so the unload runs from the event loop that showModal
    // spins while no hook is set.
    QTimer::singleShot(0, dialog, [&] { runEventHandler([&] { dialog->unload(); }); });
    showModal(*dialog, owner.window);
    unloadedBeforeReturn = dialog->isUnloaded();
    EXPECT_TRUE(unloadedBeforeReturn);
    delete dialog;
}

TEST(ModalShow, AnUnloadedFormIsNotShown)
{
    Owner owner;
    Form* dialog = newDialog();
    // Unloaded before the show, so showModal neither runs the hook nor shows the form.
    dialog->unload();
    bool hookRan = false;
    ScopedModalHook hook([&](Form&) { hookRan = true; });
    showModal(*dialog, owner.window);
    EXPECT_FALSE(hookRan);
    EXPECT_FALSE(dialog->isVisible());
    delete dialog;
}

} // namespace
