/*
 * Tests how the grid reacts to window events and messages that reach its drawing surface, its
 * frame's scroll bars and windows it has subclassed. The Scrolling fixture builds a grid large
 * enough to show both scroll bars and adds helpers that send wheel and focus events straight to
 * the surface and read bar positions. Each test samples bar positions, counts of raised events and
 * counts of painted frames, acts once, and compares. The last test drives the static message-list
 * helper on its own and then the per-window subclass table through a fixture.
 */
#include "controls/grid/FernGridMemberIds.h"
#include "controls/grid/GridParts.h"
#include "platform/forms/WindowFrame.h"
#include "platform/forms/WindowHook.h"
#include "tests/controls/grid/PaintFixture.h"
#include "tests/support/MouseDriver.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

using gridtest::Kind;
using gridtest::PaintFixture;
using namespace kpcontrols;
namespace forms = platform::forms;
using Events = FernGrid3::Events;

// Shorthands for the bar index passed to GetScrollValue, so position(H) reads the horizontal bar
// and position(V) the vertical one.
constexpr int H = GridScrollBars::Horizontal;
constexpr int V = GridScrollBars::Vertical;

// 30 rows, eleven columns of 100 pixels, in 200 x 97 pixels: both bars.
struct Scrolling : PaintFixture {
    // Eleven 100-pixel columns make 1100 pixels against a width of 200, and 30 rows overflow 97
    // pixels, so both bars show; with a small row count such as 3 the rows fit and the vertical
    // bar stays hidden.
    explicit Scrolling(int rows = 30) : PaintFixture(200, 97)
    {
        g().setFont(gridtest::fontOfHeight(13));
        for (int i = 0; i < 11; ++i)
            g().AddColumn(QStringLiteral("c%1").arg(i), 100);
        for (int i = 0; i < rows; ++i)
            g().AddItem(QStringLiteral("r%1").arg(i));
        // Building the grid raises events of its own; clearing them lets each test count only what
        // its own action raises.
        events.clear();
    }
    QWidget* client() { return g().surface(); }
    void wheel(int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The wheel event sits at (5, 30), over the rows, and carries only a vertical angle delta;
        // the modifiers pick between row and column scrolling.
        QWheelEvent e(QPointF(5, 30), QPointF(5, 30), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(client(), &e);
    }
    void focus(QEvent::Type type)
    {
        QFocusEvent e(type, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(client(), &e);
    }
    qint32 position(int bar) { return bars().GetScrollValue(bar); }
};

TEST(GridWindowMessages, TheWheelScrollsOneRowOrWithCtrlOneColumn)
{
    // Each case gives the row count, the wheel delta and modifiers, the expected bar positions,
    // and the number of Scroll events, which is also the number of extra frames expected.
    struct Case {
        int rows;
        int delta;
        Qt::KeyboardModifiers modifiers;
        qint32 vertical;
        qint32 horizontal;
        int scrolls;
    };
    const Case cases[] = {
        {30, -120, Qt::NoModifier, 1, 0, 1},
        {30, -360, Qt::NoModifier, 1, 0, 1}, // one step whatever the turn
        {30, -120, Qt::ControlModifier, 0, 1, 1},
        {30, 120, Qt::NoModifier, 0, 0, 0},  // at the top: no position, no event
        {3, -120, Qt::NoModifier, 0, 0, 0},  // a hidden bar does nothing
    };
    for (const auto& c : cases) {
        // The trace packs rows and delta into one number so a failing case can be told apart, e.g.
        // 30 rows and -120 print 29880.
        SCOPED_TRACE(c.rows * 1000 + c.delta);
        Scrolling f(c.rows);
        const int frames = f.painter().framesPainted();
        f.wheel(c.delta, c.modifiers);
        EXPECT_EQ(f.position(V), c.vertical);
        EXPECT_EQ(f.position(H), c.horizontal);
        EXPECT_EQ(f.count(Events::Scroll), c.scrolls);
        // Each wheel step that moves a bar repaints exactly once, so the frame count rises by the
        // number of Scroll events, and by nothing when the bar stays put.
        EXPECT_EQ(f.painter().framesPainted(), frames + c.scrolls);
    }
}

TEST(GridWindowMessages, ThumbTrackingRepaintsByScrollTrack)
{
    // The loop runs once with scroll tracking off and once with it on; in both runs the bar value
    // and the Scroll events follow the thumb, and only painting differs.
    for (bool track : {false, true}) {
        SCOPED_TRACE(track);
        Scrolling f;
        f.g().setScrollTrack(track);
        forms::FrameScrollBar* bar = f.g().frame()->scrollBar(V);
        const int frames = f.painter().framesPainted();
        // With the slider held down, the two position changes below are thumb drags rather than
        // plain value steps.
        bar->setSliderDown(true);
        bar->setSliderPosition(3);
        bar->setSliderPosition(7);
        EXPECT_EQ(f.position(V), 7);
        EXPECT_EQ(f.count(Events::Scroll), 2);
        // With tracking on, each of the two drags repaints; with it off, nothing is painted while
        // the thumb moves.
        EXPECT_EQ(f.painter().framesPainted(), frames + (track ? 2 : 0));
        // The end-of-scroll message makes up the missed repaint once when tracking was off, adds
        // no frame when it was on, and raises no further Scroll event in either case.
        forms::sendWindowMessage(f.g().window(),
                                 {forms::WindowMessageId::VScroll, forms::makeLong(forms::ScrollCode::EndScroll, 0), 0});
        EXPECT_EQ(f.painter().framesPainted(), frames + (track ? 2 : 1));
        EXPECT_EQ(f.count(Events::Scroll), 2);
    }
}

TEST(GridWindowMessages, AScrollCommitsAnOpenEditBeforeItsEvent)
{
    Scrolling f;
    QStringList order;
    // Replacing the updateCell entry point logs each commit, and the onEvent hook logs Scroll
    // events into the same list, so the order of the two can be compared.
    f.g().entryPoints().updateCell = [&] {
        order << QStringLiteral("commit");
        return true;
    };
    f.onEvent = [&](platform::com::MemberId id, platform::com::Arguments&) {
        if (id == Events::Scroll)
            order << QStringLiteral("scroll");
    };
    f.wheel(-120);
    // The commit is logged before the host hears of the scroll.
    EXPECT_EQ(order, (QStringList{"commit", "scroll"}));
}

TEST(GridWindowMessages, FocusShowsOnlyWhileEnabled)
{
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        PaintFixture f;
        platform::PropertyBag bag;
        // Enabled is set through runReadProperties, the same path a loaded property takes.
        bag.writeProperty(QStringLiteral("Enabled"), enabled, true);
        f.g().runReadProperties(bag);
        f.g().AddColumn(QStringLiteral("A"), 50);
        f.g().AddItem(QStringLiteral("a"));
        const int frames = f.painter().framesPainted();
        QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(f.g().surface(), &in);
        // A disabled grid neither takes the focus flag nor repaints; an enabled one sets it and
        // repaints once.
        EXPECT_EQ(f.painter().bHasFocus, enabled);
        EXPECT_EQ(f.painter().framesPainted(), frames + (enabled ? 1 : 0));
        QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(f.g().surface(), &out);
        // Losing focus clears the flag whether or not the grid was enabled.
        EXPECT_FALSE(f.painter().bHasFocus);
    }
}

TEST(GridWindowMessages, EnterOnceAndLeaveRedrawsTheHeaders)
{
    Scrolling f;
    // In this theme style the header redraw shows up as FrameControl calls, which the leave checks
    // below read.
    f.g().setThemeStyle(fgTSWindows3D);
    // Two moves inside the surface raise MouseEnter only once, and bMouseInside is left set for
    // the leave to clear.
    testsupport::MouseDriver::move(f.client(), {10, 40});
    testsupport::MouseDriver::move(f.client(), {12, 40});
    EXPECT_EQ(f.count(Events::MouseEnter), 1);
    EXPECT_TRUE(f.messages().bMouseInside);

    f.painter().showHeaderCell(0, 2);
    // Clearing the recorded device after showHeaderCell leaves only the drawing that the leave
    // causes, and presents is sampled for the same reason.
    f.device.clear();
    const int presents = f.presents;
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(f.client(), &leave);
    // The second Leave is sent on purpose: with the mouse already outside it must raise no second
    // MouseLeave.
    QCoreApplication::sendEvent(f.client(), &leave);
    EXPECT_EQ(f.count(Events::MouseLeave), 1);
    EXPECT_FALSE(f.messages().bMouseInside);
    ASSERT_FALSE(f.calls(Kind::FrameControl).empty());
    // Every FrameControl call made by the leave's header redraw must carry the same flags value.
    for (const auto& c : f.calls(Kind::FrameControl))
        EXPECT_EQ(c.flags, 0x10u);
    // The redraw is presented exactly once.
    EXPECT_EQ(f.presents, presents + 1);
}

TEST(GridWindowMessages, AnEditorLosingFocusCommitsOnlyWithTheMouseOutside)
{
    // Each run subclasses a separate QLineEdit and asks for a call after its KillFocus handling;
    // the flag bMouseInside decides whether that focus loss commits.
    for (bool inside : {false, true}) {
        SCOPED_TRACE(inside);
        Scrolling f;
        QLineEdit editor;
        const forms::WindowHandle h = forms::handleOf(&editor);
        // A non-negative result is the entry index in the subclass table; the last test compares
        // these indices.
        ASSERT_GE(f.messages().SubclassWindow(h), 0);
        f.messages().AddSubclassMsg(h, forms::WindowMessageId::KillFocus, GridMessages::CallAfterProc);
        // bMouseInside is set directly instead of moving the mouse, to pick the branch under test.
        f.messages().bMouseInside = inside;
        const int commits = f.g().requests().updateCell;
        QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(&editor, &out);
        // Only with the mouse outside does the editor's focus loss request one updateCell.
        EXPECT_EQ(f.g().requests().updateCell, commits + (inside ? 0 : 1));
        // Once unsubclassed, the editor's focus loss no longer reaches the grid, so the count
        // stays where it was.
        f.messages().UnsubclassWindow(h);
        QCoreApplication::sendEvent(&editor, &out);
        EXPECT_EQ(f.g().requests().updateCell, commits + (inside ? 0 : 1));
    }
}

TEST(GridWindowMessages, AThemeChangeRepaintsAndTellsTheHost)
{
    Scrolling f;
    const int frames = f.painter().framesPainted();
    QEvent change(QEvent::ThemeChange);
    // One theme change both repaints once and raises ThemeChanged once.
    QCoreApplication::sendEvent(f.client(), &change);
    EXPECT_EQ(f.painter().framesPainted(), frames + 1);
    EXPECT_EQ(f.count(Events::ThemeChanged), 1);
}

TEST(GridWindowMessages, AHostCallingTheProcedureGetsTheSameHandling)
{
    Scrolling f;
    // The last four arguments carry the grid window's handle as a 32-bit value, the SetFocus
    // message id and two zero parameters.
    platform::com::Arguments args{platform::Variant(false),
                                  platform::Variant(false),
                                  platform::Variant(qint32(0)),
                                  platform::Variant(qint32(forms::handleOf(f.g().window()))),
                                  platform::Variant(qint32(forms::WindowMessageId::SetFocus)),
                                  platform::Variant(qint32(0)),
                                  platform::Variant(qint32(0))};
    // The member with this id is called as a host would call it, and must leave the same focus
    // state a real focus event does.
    f.g().call(0x60030054, args);
    EXPECT_TRUE(f.painter().bHasFocus);
}

TEST(GridSubclassTable, ListsTakeMessagesOnceAndReuseEmptiedSlots)
{
    // AddMsgToTable keeps a list of message ids and a count; adding 7 a second time leaves the
    // count at 2.
    std::vector<qint32> list;
    qint32 count = 0;
    GridMessages::AddMsgToTable(7, list, count);
    GridMessages::AddMsgToTable(8, list, count);
    GridMessages::AddMsgToTable(7, list, count);
    EXPECT_EQ(count, 2);
    // Zeroing slot 0 marks it empty, so the next new message fills it instead of growing the list,
    // giving {0x200, 8}.
    list[0] = 0; // an emptied slot
    GridMessages::AddMsgToTable(0x200, list, count);
    EXPECT_EQ(list, (std::vector<qint32>{0x200, 8}));
    // Adding AnyMessage sets the count to -1.
    GridMessages::AddMsgToTable(GridMessages::AnyMessage, list, count);
    EXPECT_EQ(count, -1);

    Scrolling f;
    QLineEdit a, b;
    const auto ha = forms::handleOf(&a);
    const auto hb = forms::handleOf(&b);
    const qint32 first = f.messages().SubclassWindow(ha);
    f.messages().UnsubclassWindow(ha);
    // Unsubclassing empties the entry, so the next window subclassed takes the same index.
    EXPECT_EQ(f.messages().SubclassWindow(hb), first); // the emptied entry is reused
    EXPECT_EQ(f.messages().FindSubclassEntry(hb, false), first);
    // The old handle is no longer found once its entry was reused.
    EXPECT_EQ(f.messages().FindSubclassEntry(ha, false), -1);
    // Unsubclassing a handle with no entry must do nothing and not fail.
    f.messages().UnsubclassWindow(ha); // no entry: nothing
}

} // namespace
