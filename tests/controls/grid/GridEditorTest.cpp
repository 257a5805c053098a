/*
 * Tests the grid's in-cell editor. EditGrid sites a FernGrid3 on a form with a FakeGridLayout,
 * records every event id and forwards it to onEvent when set. Edits are opened with EditCell,
 * Enter or ToggleEdit, committed through UpdateCell, row keys or Validate, and closed with Escape
 * or by removing the cell. RequestEdit lets the host cancel or move an edit before it opens, and
 * RequestUpdate lets it replace, refuse or move the committed value. The later tests bind a host
 * control with BindControl and check its placement in form coordinates, its reparenting and commit
 * when it loses focus.
 */
#include "controls/grid/GridEditor.h"
#include "controls/grid/GridNavigation.h"
#include "platform/controls/TextBox.h"
#include "platform/core/OleColor.h"
#include "platform/forms/ExtenderObject.h"
#include "platform/forms/Form.h"
#include "platform/forms/UserControl.h"
#include "platform/forms/WindowHandles.h"
#include "platform/forms/WindowHook.h"

#include "tests/controls/grid/FakeGridLayout.h"
#include "tests/controls/grid/GridFixture.h"
#include "tests/support/FakeServices.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using gridtest::FakeGridLayout;
using kpcontrols::FernGrid3;
using platform::Variant;
using platform::com::Arguments;
using platform::com::MemberId;
using Events = FernGrid3::Events;

// Virtual-key codes for Enter, Escape, Left and Down, passed to the grid's KeyDown.
constexpr qint16 kEnter = 13;
constexpr qint16 kEscape = 27;
constexpr qint16 kLeft = 37;
constexpr qint16 kDown = 40;

// A control of the host that can hold others.
class HostFrame final : public platform::forms::UserControl {
public:
    // Being a container lets this control site the host text box in the last binding test, giving
    // it a parent other than the grid's.
    HostFrame() { setContainer(true); }
};

// A grid sited on a form at (300, 150) twips, i.e. (20, 10) pixels, with
// columns A (left-aligned text), B (right-aligned text) and C (check
// boxes), five rows "aN bN", editable.
struct EditGrid {
    // Declared first, so the services are constructed before the form and grid and destroyed after
    // them.
    testsupport::FakeServices services;
    platform::forms::Form form;
    platform::com::Ref<FernGrid3> grid{new FernGrid3};
    platform::forms::Extender* site = nullptr;
    // Built after siting, from the grid itself; the editor tests rely on its cell geometry (header
    // 20, rows 16, columns 50 pixels).
    std::unique_ptr<FakeGridLayout> layout;
    std::vector<MemberId> events;
    std::function<void(MemberId, Arguments&)> onEvent;

    EditGrid()
    {
        form.resize(600, 400);
        site = form.siteControl(platform::com::ObjectRef(grid), "grid1");
        // At 15 twips per pixel this places the grid at (20, 10) pixels with a size of 200 x 100.
        site->move(300, 150, 3000, 1500);
        layout = std::make_unique<FakeGridLayout>(*grid);
        grid->connectEvents(FernGrid3::kEventInterfaceId, [this](MemberId id, Arguments& args) {
            events.push_back(id);
            if (onEvent)
                onEvent(id, args);
        });
        g().AddColumn("A", 50, kpcontrols::fgAlignLeftCenter);
        g().AddColumn("B", 50, kpcontrols::fgAlignRightCenter);
        g().AddColumn("C", 50, kpcontrols::fgAlignLeftCenter, kpcontrols::fgBoolean);
        for (int i = 0; i < 5; ++i)
            g().AddItem(QString("a%1\tb%1").arg(i));
        g().setEditable(true);
        g().setRow(1);
        g().setCol(1);
        // Setup raises events of its own; clearing them makes each test count only what it
        // triggers.
        events.clear();
    }
    FernGrid3& g() { return *grid; }
    kpcontrols::GridEditor& ed() { return grid->editor(); }
    platform::TextBox& box() { return *ed().txtEdit; }
    int count(MemberId id) const { return int(std::count(events.begin(), events.end(), id)); }
    // KeyDown can rewrite the code it is given, so the return value tells the test whether the
    // grid consumed the key (0) or let it pass.
    qint16 key(qint16 code, qint16 shift = 0)
    {
        grid->navigation().KeyDown(code, shift);
        return code;
    }
    // RequestUpdate's arguments as the handler saw them.
    QString lastNewValue;
    // Replaces onEvent with a handler for RequestUpdate alone; the proposed new value is recorded
    // before the test's answer can rewrite it.
    void answerUpdates(std::function<void(Arguments&)> answer)
    {
        onEvent = [this, answer](MemberId id, Arguments& args) {
            if (id != Events::RequestUpdate)
                return;
            lastNewValue = args[2].toString();
            answer(args);
        };
    }
};

// One refused-edit case: setUp alters the grid before EditCell(row, col) is tried.
struct RefusedCase {
    const char* what;
    std::function<void(EditGrid&)> setUp;
    qint32 row, col;
};

TEST(GridEditing, EditCellOpensNothingWhereNoEditIsAllowed)
{
    // Column 2 holds check boxes; the grid has rows 0-4 and columns 0-2, so 5, 3 and -1 are out of
    // range.
    const RefusedCase cases[] = {
        {"a check-box column", [](EditGrid&) {}, 1, 2},
        {"not editable", [](EditGrid& e) { e.g().setEditable(false); }, 1, 1},
        {"an empty grid", [](EditGrid& e) { e.g().Clear(); }, 0, 0},
        {"a row past the rows", [](EditGrid&) {}, 5, 1},
        {"a column past the columns", [](EditGrid&) {}, 1, 3},
        {"a negative row", [](EditGrid&) {}, -1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EditGrid e;
        c.setUp(e);
        e.events.clear();
        e.ed().EditCell(c.row, c.col);
        EXPECT_FALSE(e.ed().bEditing);
        EXPECT_FALSE(e.box().isVisibleTo(&e.form));
        EXPECT_EQ(e.count(Events::RequestEdit), 0);
    }
}

TEST(GridEditing, LockedGridOpensNoEdit)
{
    testsupport::FakeServices services;
    gridtest::GridFixture f;
    platform::PropertyBag bag;
    // Locked is read through the property bag; even with Editable also set, neither EditCell nor
    // ToggleEdit opens an edit.
    bag.writeProperty("Locked", Variant(true));
    bag.writeProperty("Editable", Variant(true));
    f.g().runReadProperties(bag);
    f.g().AddColumn("A");
    f.g().AddItem("x");
    f.g().editor().EditCell(0, 0);
    EXPECT_FALSE(f.g().editor().bEditing);
    EXPECT_EQ(f.count(Events::RequestEdit), 0);
    EXPECT_FALSE(f.g().editor().ToggleEdit());
}

struct RedirectCase {
    const char* what;
    std::function<void(Arguments&)> handler;
    bool opens;
    qint32 row, col;
};

TEST(GridEditing, RequestEditMayRefuseOrMoveTheEdit)
{
    // RequestEdit carries row in args[0], column in args[1] and a cancel flag in args[2]; a moved
    // target outside the 5 rows or 3 columns opens nothing.
    const RedirectCase cases[] = {
        {"as asked", [](Arguments&) {}, true, 1, 1},
        {"cancelled", [](Arguments& a) { a[2] = Variant(true); }, false, -1, -1},
        {"moved to another cell", [](Arguments& a) { a[0] = Variant(3), a[1] = Variant(0); }, true, 3, 0},
        {"moved off the rows", [](Arguments& a) { a[0] = Variant(9); }, false, -1, -1},
        {"moved off the columns", [](Arguments& a) { a[1] = Variant(7); }, false, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EditGrid e;
        std::vector<qint32> asked;
        e.onEvent = [&](MemberId id, Arguments& args) {
            if (id != Events::RequestEdit)
                return;
            asked = {args[0].toInt(), args[1].toInt(), args[2].toBool()};
            c.handler(args);
        };
        e.ed().EditCell(1, 1);
        EXPECT_EQ(asked, (std::vector<qint32>{1, 1, 0}));
        EXPECT_EQ(e.ed().bEditing, c.opens);
        if (c.opens) {
            EXPECT_EQ(e.ed().lEditRow, c.row);
            EXPECT_EQ(e.ed().lEditCol, c.col);
            // The box opens holding the target cell's text, e.g. "a3" after the move to (3, 0).
            EXPECT_EQ(e.box().text(), QString(c.col == 0 ? "a%1" : "b%1").arg(c.row));
        }
    }
}

TEST(GridEditing, TextBoxOpensOverTheCellWithItsLook)
{
    EditGrid e;
    e.g().setCellFontBold(1, 1, true);
    e.g().setBackColorEdit(platform::OleColor(0x00FF00));
    e.ed().EditCell(1, 1);
    ASSERT_TRUE(e.ed().bEditing);
    // Column 1 starts at x 50, row 1 at y 36 (header 20, rows 16); the grid
    // line of 1 pixel stays visible.
    EXPECT_EQ(e.box().geometry(), QRect(51, 37, 49, 15));
    // Right alignment comes from column B, the bold font from the cell, and the whole text "b1" is
    // selected on opening.
    EXPECT_TRUE(e.box().alignment() & Qt::AlignRight);
    EXPECT_EQ(e.box().selectedText(), "b1");
    EXPECT_TRUE(e.box().font().bold());
    EXPECT_FALSE(e.box().font().italic());
    EXPECT_EQ(e.box().palette().color(QPalette::Base), QColor(0, 255, 0));
    EXPECT_FALSE(e.box().hasFrame());
    EXPECT_TRUE(e.box().isVisibleTo(e.g().surface()));

    struct AlignCase {
        qint32 alignment;
        Qt::Alignment horizontal;
    };
    const AlignCase aligns[] = {
        {kpcontrols::fgAlignCenterTop, Qt::AlignHCenter}, {kpcontrols::fgAlignCenterBottom, Qt::AlignHCenter},
        {kpcontrols::fgAlignLeftBottom, Qt::AlignLeft},   {kpcontrols::fgAlignLeftTop, Qt::AlignLeft},
        {kpcontrols::fgAlignRightTop, Qt::AlignRight},
    };
    for (const auto& a : aligns) {
        SCOPED_TRACE(a.alignment);
        // A cell's alignment overrides column A's left alignment; only the horizontal part is
        // compared.
        e.g().setCellAlignment(2, 0, a.alignment);
        e.ed().EditCell(2, 0);
        EXPECT_EQ(e.box().alignment() & Qt::AlignHorizontal_Mask, a.horizontal);
    }
}

// requests is the expected RequestUpdate count, taken the result of UpdateCell, and stored the
// text of cell (1, 1) afterwards.
struct CommitCase {
    const char* what;
    QString typed;
    std::function<void(Arguments&)> answer;
    int requests;
    bool taken;
    QString stored;
};

TEST(GridEditing, CommitAsksTheHostOnlyForAChange)
{
    // The host answers through args[0] (row), args[2] (new value) and args[3] (cancel). An
    // unchanged text asks nothing, while a change of letter case alone still counts as a change.
    // Moving the value to row 40, past the rows, refuses it and keeps the edit open.
    const CommitCase cases[] = {
        {"unchanged", "b1", [](Arguments&) {}, 0, true, "b1"},
        {"letter case alone", "B1", [](Arguments&) {}, 1, true, "B1"},
        {"a new text", "new", [](Arguments&) {}, 1, true, "new"},
        {"the host replaces it", "new", [](Arguments& a) { a[2] = Variant(QString("host")); }, 1, true, "host"},
        {"the host refuses", "new", [](Arguments& a) { a[3] = Variant(true); }, 1, false, "b1"},
        {"the host moves it off the rows", "new", [](Arguments& a) { a[0] = Variant(40); }, 1, false, "b1"},
        {"the host moves it to another cell", "new", [](Arguments& a) { a[0] = Variant(3); }, 1, true, "b1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EditGrid e;
        e.ed().EditCell(1, 1);
        e.answerUpdates(c.answer);
        e.box().setText(c.typed);
        EXPECT_EQ(e.g().UpdateCell(), c.taken);
        EXPECT_EQ(e.count(Events::RequestUpdate), c.requests);
        EXPECT_EQ(e.ed().bEditing, !c.taken);
        EXPECT_EQ(e.box().isVisibleTo(e.g().surface()), !c.taken);
        EXPECT_EQ(e.g().CellText(1, 1), c.stored);
        if (c.requests)
            EXPECT_EQ(e.lastNewValue, c.typed);
        // Redraw is on again after every commit, taken or refused.
        EXPECT_TRUE(e.g().Redraw());
    }
    // A commit moved to row 3 leaves (1, 1) as it was and stores the typed text in row 3.
    EditGrid moved;
    moved.ed().EditCell(1, 1);
    moved.answerUpdates([](Arguments& a) { a[0] = Variant(3); });
    moved.box().setText("new");
    moved.g().UpdateCell();
    EXPECT_EQ(moved.g().CellText(3, 1), "new") << "stored where the host put it";
}

// A refused commit swallows the Down key's move; once the host accepts, the key is consumed (0)
// and the row advances to 2.
TEST(GridEditing, ARefusedCommitStopsTheRowKey)
{
    EditGrid e;
    e.ed().EditCell(1, 1);
    e.box().setText("new");
    e.answerUpdates([](Arguments& a) { a[3] = Variant(true); });
    e.key(kDown);
    EXPECT_EQ(e.g().Row(), 1);
    EXPECT_TRUE(e.ed().bEditing);
    e.answerUpdates([](Arguments&) {});
    EXPECT_EQ(e.key(kDown), 0);
    EXPECT_EQ(e.g().Row(), 2) << "a taken commit lets the key move";
    EXPECT_EQ(e.g().CellText(1, 1), "new");
}

TEST(GridEditing, EnterOpensAndCommitsEscapeCancels)
{
    EditGrid e;
    // Enter on the current cell (1, 1) opens an edit and is consumed; Enter again commits "typed".
    EXPECT_EQ(e.key(kEnter), 0);
    ASSERT_TRUE(e.ed().bEditing);
    e.box().setText("typed");
    EXPECT_EQ(e.key(kEnter), 0);
    EXPECT_FALSE(e.ed().bEditing);
    EXPECT_EQ(e.g().CellText(1, 1), "typed");

    e.key(kEnter);
    e.box().setText("dropped");
    e.events.clear();
    // Escape drops the typed text without asking the host, so KeyDown is the only event raised.
    EXPECT_EQ(e.key(kEscape), kEscape) << "Escape still reaches the host";
    EXPECT_FALSE(e.ed().bEditing);
    EXPECT_FALSE(e.box().isVisibleTo(e.g().surface()));
    EXPECT_EQ(e.g().CellText(1, 1), "typed");
    EXPECT_EQ(e.events, std::vector<MemberId>{Events::KeyDown});
}

TEST(GridEditing, AnOpenEditKeepsItsKeysAndSearchesNothing)
{
    EditGrid e;
    e.ed().EditCell(1, 1);
    // Left is returned unchanged so the text box can move its caret, and the grid's column stays
    // 1.
    EXPECT_EQ(e.key(kLeft), kLeft) << "left stays with the editor";
    EXPECT_EQ(e.g().Col(), 1);
    qint16 character = 'a';
    // Typing during an edit neither alters the character nor starts the grid's search text, and
    // the row stays put.
    e.g().navigation().KeyPress(character);
    EXPECT_EQ(character, 'a');
    EXPECT_TRUE(e.g().navigation().sSearchText.isEmpty());
    EXPECT_EQ(e.g().Row(), 1);
}

TEST(GridEditing, TheEditorsKeysPassThroughTheGridFirst)
{
    EditGrid e;
    // The form is shown so QTest's key events reach the real box; each character raises KeyPress,
    // and Down commits "xy" and moves to row 2.
    e.form.show();
    e.ed().EditCell(1, 1);
    QTest::keyClicks(&e.box(), "xy");
    EXPECT_EQ(e.box().text(), "xy") << "letters edit the text";
    EXPECT_EQ(e.count(Events::KeyPress), 2);
    QTest::keyClick(&e.box(), Qt::Key_Down);
    EXPECT_FALSE(e.ed().bEditing);
    EXPECT_EQ(e.g().CellText(1, 1), "xy");
    EXPECT_EQ(e.g().Row(), 2);
    EXPECT_GE(e.count(Events::KeyUp), 3);

    e.ed().EditCell(2, 1);
    // Zeroing args[0] in KeyPress swallows each character, so the edit on (2, 1) keeps its text
    // "b2".
    e.onEvent = [](MemberId id, Arguments& args) {
        if (id == Events::KeyPress)
            args[0] = Variant(qint16(0)); // the host swallows every character
    };
    QTest::keyClicks(&e.box(), "zz");
    EXPECT_EQ(e.box().text(), "b2");
}

TEST(GridEditing, ValidateCommitsButLetsTheFocusGo)
{
    EditGrid e;
    e.ed().EditCell(1, 1);
    e.box().setText("new");
    bool cancel = true;
    // Entered with Cancel already true, Validate commits nothing.
    e.box().Validate(cancel);
    EXPECT_TRUE(e.ed().bEditing) << "an earlier handler's Cancel stands";
    e.answerUpdates([](Arguments& a) { a[3] = Variant(true); });
    cancel = false;
    // A refused commit keeps the edit open but leaves Cancel false, so focus may still move.
    e.box().Validate(cancel);
    EXPECT_FALSE(cancel) << "a refusal keeps the edit, not the focus";
    EXPECT_TRUE(e.ed().bEditing);
    e.answerUpdates([](Arguments&) {});
    e.box().Validate(cancel);
    EXPECT_FALSE(e.ed().bEditing);
    EXPECT_EQ(e.g().CellText(1, 1), "new");
}

TEST(GridEditing, AnEditWhoseCellIsGoneClosesWithoutStoring)
{
    // Each action removes the cell being edited in row 4, the last row. In the third case a row 4
    // still exists afterwards, yet the edit closes, so it tracks the row itself and not its index.
    const std::pair<const char*, std::function<void(FernGrid3&)>> cases[] = {
        {"Clear", [](FernGrid3& g) { g.Clear(); }},
        {"RemoveItem", [](FernGrid3& g) { g.RemoveItem(4); }},
        {"RemoveItem of the row while others follow", [](FernGrid3& g) {
             g.AddItem("a5\tb5");
             g.RemoveItem(4);
         }},
        {"Cols", [](FernGrid3& g) { g.setCols(0); }},
    };
    for (const auto& [what, takeAway] : cases) {
        SCOPED_TRACE(what);
        EditGrid e;
        e.ed().EditCell(4, 1);
        e.box().setText("new");
        takeAway(e.g());
        // The commit succeeds without a RequestUpdate and stores nothing.
        EXPECT_TRUE(e.g().UpdateCell());
        EXPECT_FALSE(e.ed().bEditing);
        EXPECT_EQ(e.count(Events::RequestUpdate), 0);
    }
}

TEST(GridEditing, AnEditFollowsItsRowWhenARowAboveGoes)
{
    EditGrid e;
    e.ed().EditCell(3, 1);
    e.box().setText("new");
    // Removing row 0 shifts the edit from row 3 to row 2, and "new" lands there; row 3 now holds
    // the former row 4, "b4".
    e.g().RemoveItem(0);
    EXPECT_TRUE(e.g().UpdateCell());
    EXPECT_EQ(e.g().CellText(2, 1), "new");
    EXPECT_EQ(e.g().CellText(3, 1), "b4");
}

// ToggleEdit returns false only when it cannot open; on an open edit it commits and returns true
// even when the host refuses and the edit stays open.
TEST(GridEditing, ToggleEditCommitsEvenWhenRefused)
{
    EditGrid e;
    e.g().setEditable(false);
    EXPECT_FALSE(e.ed().ToggleEdit());
    e.g().setEditable(true);
    EXPECT_TRUE(e.ed().ToggleEdit());
    EXPECT_TRUE(e.ed().bEditing);
    e.box().setText("new");
    e.answerUpdates([](Arguments& a) { a[3] = Variant(true); });
    EXPECT_TRUE(e.ed().ToggleEdit());
    EXPECT_TRUE(e.ed().bEditing);
}

// ---- Bound host controls -------------------------------------------------------

struct BoundGrid : EditGrid {
    // A plain text box sited on the form, or in the given container, at (4500, 3000) twips, 900 x
    // 300, and hidden until an edit shows it; it is bound to column 1 with the given move flags.
    QLineEdit* hostBox = new QLineEdit;
    platform::forms::Extender* hostSite = nullptr;

    explicit BoundGrid(qint32 moveControl, platform::forms::Extender* container = nullptr)
    {
        hostSite = form.siteWidget(hostBox, "Text1", -1, container);
        hostSite->move(4500, 3000, 900, 300);
        hostSite->setVisible(false);
        ed().BindControl(1, platform::com::ObjectRef(platform::forms::extenderObject(*hostSite)), moveControl);
    }
};

// Expected position and size of the host control's site afterwards, in twips.
struct PlaceCase {
    const char* what;
    qint32 moveControl;
    qint32 border;
    double left, top, width, height;
};

TEST(GridEditing, ABoundControlCoversTheCellInTheFormsCoordinates)
{
    // Grid at (20, 10) pixels; cell (1, 1) at (50, 36) inside it, 50 x 16,
    // grid line 1; a single border moves it 2 pixels more.
    const PlaceCase cases[] = {
        {"not moved", kpcontrols::fgBCNone, kpcontrols::fgSingle, 4500, 3000, 900, 300},
        {"all sides, single border", 15, kpcontrols::fgSingle, 73 * 15, 49 * 15, 49 * 15, 15 * 15},
        {"all sides, no border", 15, kpcontrols::fgBorderNone, 71 * 15, 47 * 15, 49 * 15, 15 * 15},
        {"left and top only", kpcontrols::fgBCLeft | kpcontrols::fgBCTop, kpcontrols::fgSingle, 73 * 15, 49 * 15,
         900, 300},
        {"height and width only", kpcontrols::fgBCHeight | kpcontrols::fgBCWidth, kpcontrols::fgSingle, 4500,
         3000, 49 * 15, 15 * 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BoundGrid e(c.moveControl);
        e.g().setBorderStyle(c.border);
        e.ed().EditCell(1, 1);
        ASSERT_TRUE(e.ed().bEditing);
        EXPECT_FALSE(e.box().isVisibleTo(e.g().surface())) << "the inner box stays hidden";
        EXPECT_DOUBLE_EQ(e.hostSite->left(), c.left);
        EXPECT_DOUBLE_EQ(e.hostSite->top(), c.top);
        EXPECT_DOUBLE_EQ(e.hostSite->width(), c.width);
        EXPECT_DOUBLE_EQ(e.hostSite->height(), c.height);
        EXPECT_TRUE(e.hostSite->isVisible());
        EXPECT_TRUE(e.hostBox->isEnabled());
        // The host control already shares the grid's parent, so no reparenting handle is recorded.
        EXPECT_EQ(e.ed().hWndEditParent, 0u) << "already in the grid's container";
    }
}

TEST(GridEditing, ABoundControlsCommitAlwaysAsksAndKeepsTheCellWithoutAnAnswer)
{
    // A bound control's commit raises RequestUpdate even without any typing; with no answer the
    // cell keeps "b1" and the control is hidden again.
    BoundGrid quiet(15);
    quiet.ed().EditCell(1, 1);
    EXPECT_TRUE(quiet.g().UpdateCell());
    EXPECT_EQ(quiet.count(Events::RequestUpdate), 1);
    EXPECT_EQ(quiet.g().CellText(1, 1), "b1");
    EXPECT_FALSE(quiet.hostSite->isVisible());

    BoundGrid answered(15);
    answered.ed().EditCell(1, 1);
    // The handler copies the host box's text into NewValue, which arrives holding "b1", the cell's
    // text.
    answered.answerUpdates([&](Arguments& a) { a[2] = Variant(answered.hostBox->text()); });
    answered.hostBox->setText("from the host");
    EXPECT_TRUE(answered.g().UpdateCell());
    EXPECT_EQ(answered.lastNewValue, "b1") << "NewValue starts with the cell's text";
    EXPECT_EQ(answered.g().CellText(1, 1), "from the host");
}

TEST(GridEditing, ABoundControlLosingTheFocusCommits)
{
    BoundGrid e(15);
    e.ed().EditCell(1, 1);
    ASSERT_TRUE(e.ed().bEditing);
    // A KillFocus message on the bound box commits once; the second message raises nothing more
    // because the box is watched only while the edit lasts.
    platform::forms::sendWindowMessage(e.hostBox, {platform::forms::WindowMessageId::KillFocus, 0, 0});
    EXPECT_FALSE(e.ed().bEditing);
    EXPECT_EQ(e.count(Events::RequestUpdate), 1);
    platform::forms::sendWindowMessage(e.hostBox, {platform::forms::WindowMessageId::KillFocus, 0, 0});
    EXPECT_EQ(e.count(Events::RequestUpdate), 1) << "no longer watched once the edit ended";
}

TEST(GridEditing, EscapeHidesABoundControlToo)
{
    BoundGrid e(15);
    e.key(kEnter);
    ASSERT_TRUE(e.ed().bEditing);
    ASSERT_TRUE(e.hostSite->isVisible());
    e.key(kEscape);
    EXPECT_FALSE(e.ed().bEditing);
    EXPECT_FALSE(e.hostSite->isVisible());
    EXPECT_EQ(e.count(Events::RequestUpdate), 0);
    // Escape ends the edit without asking the host, and boundControl() then reports none.
    EXPECT_FALSE(e.ed().boundControl());
}

TEST(GridEditing, ABoundControlFromAnotherContainerGoesHomeAfterTheEdit)
{
    platform::com::Ref<HostFrame> frame(new HostFrame);
    EditGrid e;
    auto* frameSite = e.form.siteControl(platform::com::ObjectRef(frame), "Frame1");
    frameSite->move(0, 3000, 3000, 1500);
    auto* hostBox = new QLineEdit;
    auto* hostSite = e.form.siteWidget(hostBox, "Text1", -1, frameSite);
    e.ed().BindControl(1, platform::com::ObjectRef(platform::forms::extenderObject(*hostSite)), 15);
    QWidget* home = hostBox->parentWidget();
    // Sited inside Frame1, the box starts with a parent other than the grid's.
    ASSERT_NE(home, e.g().window()->parentWidget());

    e.ed().EditCell(1, 1);
    // During the edit the box is moved under the grid's parent, whose handle hWndEditParent
    // records; committing returns it to Frame1 and resets the handle to 0.
    EXPECT_EQ(hostBox->parentWidget(), e.g().window()->parentWidget()) << "moved over the grid";
    EXPECT_EQ(e.ed().hWndEditParent, platform::forms::handleOf(e.g().window()->parentWidget()));
    e.g().UpdateCell();
    EXPECT_EQ(hostBox->parentWidget(), home);
    EXPECT_EQ(e.ed().hWndEditParent, 0u);
}

TEST(GridEditing, AControlWithoutTheMembersIsUsedAsFarAsItGoes)
{
    // Exposes an empty DispatchMap, so the bound object has no members at all; the edit still
    // opens and commits without throwing.
    class Bare final : public platform::com::Dispatch {
    public:
        Variant invoke(MemberId id, platform::com::InvokeKind kind, Arguments& args) override
        {
            return m_members.invoke(id, kind, args);
        }
        std::optional<MemberId> memberId(QStringView name) const override { return m_members.memberId(name); }
        const platform::com::InterfaceInfo* typeInfo() const override { return &m_members.info(); }
        void* queryInterface(const platform::com::Guid& iid) noexcept override
        {
            if (auto* p = platform::com::interfaceCast<platform::com::Dispatch>(this, iid))
                return p;
            return platform::com::Object::queryInterface(iid);
        }

    private:
        platform::com::DispatchMap m_members;
    };
    EditGrid e;
    e.ed().BindControl(1, platform::com::ObjectRef(platform::com::adopt<platform::com::Dispatch>(new Bare)), 15);
    EXPECT_NO_THROW(e.ed().EditCell(1, 1));
    EXPECT_TRUE(e.ed().bEditing);
    EXPECT_TRUE(e.g().UpdateCell());
    EXPECT_FALSE(e.ed().bEditing);
}

TEST(GridEditing, BindControlChecksItsArguments)
{
    EditGrid e;
    // Column 4 is past the three columns (code 9) and 70000 is too large for the move flags (code
    // 6); a null object with valid arguments raises no error.
    EXPECT_EQ(gridtest::errorOf([&] { e.ed().BindControl(4, {}, 15); }), 9);
    EXPECT_EQ(gridtest::errorOf([&] { e.ed().BindControl(1, {}, 70000); }), 6);
    EXPECT_EQ(gridtest::errorOf([&] { e.ed().BindControl(1, {}, 15); }), 0);
}

} // namespace
