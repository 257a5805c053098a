#include "controls/grid/kpDatePicker.h"
#include "controls/grid/kpMonthView.h"
#include "controls/grid/kpYearView.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/UpDown.h"
#include "platform/forms/EventDispatch.h"
#include "tests/controls/grid/ChooserFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

using kpcontrols::kpDatePicker;
using kpcontrols::kpMonthView;
using kpcontrols::kpYearView;
using platform::forms::UserControl;
using namespace choosertest;

namespace {

using Log = std::vector<std::string>;

// A chooser on a form beside a box of the host's, which the focus can move
// to. Logged in order: "Unload" when the form starts to unload (Terminate
// follows at once), every handler the chooser hooked on its parts as it
// runs, and every event a chooser raises to a sink of the host's that stays
// connected. Nothing but the form holds the chooser, so the form's release
// destroys it.
struct Unloading {
    testsupport::FakeServices fake;
    std::unique_ptr<platform::forms::Form> form = std::make_unique<platform::forms::Form>();
    // Shared with the wrapped handlers, which may outlive the test's locals.
    std::shared_ptr<Log> log = std::make_shared<Log>();

    Unloading()
    {
        fake.setNow(injectedNow());
        form->resize(400, 300);
        form->onUnload = [log = log] { log->push_back("Unload"); };
        auto* other = new QLineEdit;
        other->setGeometry(0, 250, 80, 20);
        form->siteWidget(other, QStringLiteral("txtOther"));
    }

    Log afterUnload() const
    {
        const auto start = std::find(log->begin(), log->end(), "Unload");
        return start == log->end() ? Log{"(no unload)"} : Log(start + 1, log->end());
    }

    template <typename Control> Control& site()
    {
        const auto object = Control::create();
        auto* control = dynamic_cast<Control*>(object.template query<platform::com::Control>().get());
        form->siteControl(object, QStringLiteral("ctl"));
        probe(*control, "");
        return *control;
    }

    // Wraps a handler so that its run is logged; the chooser's own handler
    // runs after, as it would unwrapped.
    template <typename... Args> void probe(std::function<void(Args...)>& handler, const std::string& name)
    {
        if (!handler)
            return;
        handler = [log = log, name, original = handler](Args... args) {
            log->push_back(name);
            original(std::forward<Args>(args)...);
        };
    }
    void probe(platform::TextBox& box, const std::string& name)
    {
        probe(box.KeyDown, name + "_KeyDown");
        probe(box.KeyUp, name + "_KeyUp");
        probe(box.Change, name + "_Change");
        probe(box.GotFocus, name + "_GotFocus");
        probe(box.LostFocus, name + "_LostFocus");
        probe(box.Validate, name + "_Validate");
        probe(box.PreviewKeyDown, name + "_PreviewKeyDown");
        probe(box.PreviewKeyPress, name + "_PreviewKeyPress");
        probe(box.PreviewKeyUp, name + "_PreviewKeyUp");
    }
    void probe(platform::ComboBox& list, const std::string& name)
    {
        probe(list.Click, name + "_Click");
        probe(list.LostFocus, name + "_LostFocus");
        probe(list.Change, name + "_Change");
        probe(list.KeyDown, name + "_KeyDown");
        probe(list.KeyPress, name + "_KeyPress");
        probe(list.KeyUp, name + "_KeyUp");
        probe(list.Validate, name + "_Validate");
    }
    void probe(kpMonthView& mv, const std::string& prefix)
    {
        probe(mv.yearBox(), prefix + "txtYear");
        probe(mv.yearUpDown().Change, prefix + "updYear_Change");
        probe(mv.monthList(), prefix + "cmbMonth");
        listen(mv, kpMonthView::kEventInterfaceId, prefix + "kpMonthView");
    }
    void probe(kpYearView& yv, const std::string& prefix)
    {
        probe(yv.yearList(), prefix + "cmbYear");
        listen(yv, kpYearView::kEventInterfaceId, prefix + "kpYearView");
    }
    void probe(kpDatePicker& dp, const std::string&)
    {
        probe(dp.options().Click, "optDate_Click");
        probe(dp.datePicker().Change, "dtpByDate_Change");
        probe(dp.datePicker().Click, "dtpByDate_Click");
        probe(dp.monthView(), "kpMV.");
        probe(dp.yearView(), "kpYV.");
        listen(dp, kpDatePicker::kEventInterfaceId, "kpDatePicker");
    }

    // A sink of the host's own, connected straight to the control: unlike
    // the form's, it is still connected when the control terminates.
    void listen(platform::com::ConnectionPoints& control, const platform::com::Guid& events,
                const std::string& name)
    {
        control.connectEvents(events,
                              [log = log, name](platform::com::MemberId n, platform::com::Arguments&) {
                                  log->push_back(name + " raised " + std::to_string(n));
                              });
    }
};

enum class Chooser { Date, Month, Year };

UserControl& siteChooser(Unloading& u, Chooser chooser)
{
    switch (chooser) {
    case Chooser::Date:
        return u.site<kpDatePicker>();
    case Chooser::Month:
        return u.site<kpMonthView>();
    case Chooser::Year:
        return u.site<kpYearView>();
    }
    throw std::logic_error("no such chooser");
}

kpDatePicker& dp(UserControl& c)
{
    return dynamic_cast<kpDatePicker&>(c);
}
kpMonthView& mv(UserControl& c)
{
    return dynamic_cast<kpMonthView&>(c);
}
kpYearView& yv(UserControl& c)
{
    return dynamic_cast<kpYearView&>(c);
}

// Every part of a chooser that can take the focus, with the view of the date
// chooser that lets it (-1: any).
struct Part {
    Chooser chooser;
    const char* name;
    qint16 view;
    QWidget& (*widget)(UserControl&);
};
const Part kParts[] = {
    {Chooser::Month, "kpMonthView txtYear", -1, [](UserControl& c) -> QWidget& { return mv(c).yearBox(); }},
    {Chooser::Month, "kpMonthView cmbMonth", -1,
     [](UserControl& c) -> QWidget& { return mv(c).monthList(); }},
    {Chooser::Year, "kpYearView cmbYear", -1, [](UserControl& c) -> QWidget& { return yv(c).yearList(); }},
    {Chooser::Date, "kpDatePicker optDate(0)", -1,
     [](UserControl& c) -> QWidget& { return dp(c).options().button(0); }},
    {Chooser::Date, "kpDatePicker optDate(1)", -1,
     [](UserControl& c) -> QWidget& { return dp(c).options().button(1); }},
    {Chooser::Date, "kpDatePicker optDate(2)", -1,
     [](UserControl& c) -> QWidget& { return dp(c).options().button(2); }},
    {Chooser::Date, "kpDatePicker dtpByDate", 0,
     [](UserControl& c) -> QWidget& { return dp(c).datePicker(); }},
    {Chooser::Date, "kpDatePicker kpMV txtYear", 1,
     [](UserControl& c) -> QWidget& { return dp(c).monthView().yearBox(); }},
    {Chooser::Date, "kpDatePicker kpMV cmbMonth", 1,
     [](UserControl& c) -> QWidget& { return dp(c).monthView().monthList(); }},
    {Chooser::Date, "kpDatePicker kpYV cmbYear", 2,
     [](UserControl& c) -> QWidget& { return dp(c).yearView().yearList(); }},
};

// The parts under a control's window that take the focus by Tab now; the
// inside of a part that takes it is the part's own business.
void collectFocusable(QWidget& widget, std::set<QWidget*>& found)
{
    for (QWidget* child : widget.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow()) // a drop-down's list
            continue;
        if ((child->focusPolicy() & Qt::TabFocus) && child->isEnabled())
            found.insert(child);
        else
            collectFocusable(*child, found);
    }
}

void giveFocus(QWidget& part)
{
    part.setFocus(Qt::TabFocusReason);
}

bool holdsFocus(const QWidget& part)
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == &part || part.isAncestorOf(focus));
}

struct Way {
    const char* name;
    void (*unload)(Unloading&);
};
const Way kWays[] = {
    {"the form is destroyed", [](Unloading& u) { u.form.reset(); }},
    {"a handler destroys the form",
     [](Unloading& u) { platform::forms::runEventHandler([&] { u.form.reset(); }); }},
    {"the form unloads", [](Unloading& u) { u.form->unload(); }},
    {"a handler unloads the form",
     [](Unloading& u) { platform::forms::runEventHandler([&] { u.form->unload(); }); }},
};

} // namespace

TEST(ChooserUnload, TheYearBoxOfTheMonthChooserIsNotValidatedWhileTheControlGoes)
{
    Unloading u;
    kpMonthView& chooser = u.site<kpMonthView>();
    u.form->show();
    QApplication::setActiveWindow(u.form.get());
    giveFocus(chooser.yearBox());
    ASSERT_TRUE(chooser.yearBox().hasFocus());
    // A year out of range: validated, it would become today's year and
    // raise Change.
    chooser.yearBox().setText(QStringLiteral("1850"));
    u.form.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(u.afterUnload(), Log{});
}

TEST(ChooserUnload, NoHandlerRunsAndNoEventReachesTheHostOnceTheFormUnloads)
{
    for (const Way& way : kWays) {
        for (const Part& part : kParts) {
            SCOPED_TRACE(std::string(part.name) + ", " + way.name);
            Unloading u;
            UserControl& chooser = siteChooser(u, part.chooser);
            if (part.view >= 0)
                dp(chooser).setViewIndex(part.view);
            u.form->show();
            QApplication::setActiveWindow(u.form.get());
            QWidget& widget = part.widget(chooser);
            giveFocus(widget);
            ASSERT_TRUE(holdsFocus(widget));
            way.unload(u);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(u.afterUnload(), Log{});
        }
    }
}

// The table above names every part that can take the focus, in every view.
TEST(ChooserUnload, ThePartsTableCoversEveryFocusablePart)
{
    for (Chooser chooser : {Chooser::Date, Chooser::Month, Chooser::Year}) {
        SCOPED_TRACE(int(chooser));
        Unloading u;
        UserControl& control = siteChooser(u, chooser);
        std::set<QWidget*> focusable;
        for (qint16 view : {0, 1, 2}) {
            if (chooser == Chooser::Date)
                dp(control).setViewIndex(view);
            collectFocusable(*control.surface(), focusable);
        }
        std::set<QWidget*> listed;
        for (const Part& part : kParts)
            if (part.chooser == chooser)
                listed.insert(&part.widget(control));
        EXPECT_EQ(focusable, listed);
    }
}
