/*
 * Turns the host's mouse events into grid actions: header states, column resizing, check-box
 * toggles, selection, the current cell, editing and sorting. A press records lMouseDownRow and
 * bMouseDownInGrid. The moves that follow act on that state and on lResizeCol, which chooseCursor
 * sets during button-free moves. The release, HitTest and resetPointerState clear this state
 * again. A drag past the top or bottom enters AutoScrollLoop, which pumps events between turns, so
 * later moves and the release reach this same object while the loop is still running and steer or
 * stop it by writing nAutoScroll.
 */
#include "controls/grid/GridMouse.h"

#include "controls/grid/FernGrid3.h"
#include "controls/grid/GridEditor.h"
#include "controls/grid/GridPainter.h"
#include "controls/grid/GridScrollBars.h"
#include "platform/core/Rounding.h"
#include "platform/core/ScaleMode.h"
#include "platform/core/VariantConvert.h"
#include "platform/forms/MousePointer.h"
#include "platform/services/Services.h"

#include <algorithm>

namespace kpcontrols {

namespace {

using platform::Variant;
using platform::com::Arguments;
using Events = FernGrid3::Events;

constexpr int kLeft = 1;
// These are the bits of the host's Shift argument that this code tests.
constexpr int kShiftBit = 1;
constexpr int kCtrlBit = 2;
// These are the states passed to GridPainter::showHeaderCell.
constexpr qint32 kHeaderNormal = 1;
constexpr qint32 kHeaderHot = 2;
constexpr qint32 kHeaderPressed = 3;
// A press this far from the left edge hits the row check box.
constexpr float kRowCheckBoxEdge = 15;
// The cursor turns into the resize pointer this close to a column's edge.
constexpr qint32 kResizeReach = 4;
// The narrowest width, in pixels, that a resize drag accepts.
constexpr qint32 kNarrowestColumn = 2;
constexpr int kVertical = GridScrollBars::Vertical;

} // namespace

GridMouse::GridMouse(FernGrid3& grid, GridPainter& painter, GridScrollBars& bars)
    : m_grid(grid), m_painter(painter), m_bars(bars)
{
}

GridMouse::~GridMouse()
{
    // Stops a running auto-scroll loop at its next check.
    terminate();
}

void GridMouse::resetPointerState()
{
    m_painter.lPressedHeaderCol = -1;
    m_painter.lHotHeaderCol = -1;
    lResizeCol = -1;
    lMouseDownRow = -1;
    nAutoScroll = 0;
}

void GridMouse::terminate()
{
    m_terminated = true;
    nAutoScroll = 0;
}

void GridMouse::raiseMouse(qint32 event, int button, int shift, float x, float y)
{
    // The arguments are button, shift, x and y; button and shift are sent as 16-bit values.
    Arguments args{Variant(qint16(button)), Variant(qint16(shift)), Variant(x), Variant(y)};
    m_grid.raiseEvent(event, args);
}

// ---- Press ------------------------------------------------------------------------

void GridMouse::MouseDown(int Button, int Shift, float X, float Y)
{
    // No MouseDown event is raised from here. An empty grid ignores presses entirely.
    if (Button == 0 || m_grid.Locked() || m_grid.model().LastRow < 0)
        return;
    // A new press ends any pending auto-scroll direction.
    nAutoScroll = 0;
    const qint32 c = m_painter.ColumnAtX(X);
    // RowAtY gives -1 on the header row and less than -1 outside the rows, as MouseUp's branches
    // use it. The value is kept for the drag that may follow.
    lMouseDownRow = m_painter.RowAtY(Y);
    bool selectionChanged = false;
    if (Button == kLeft)
        leftPress(Shift, X, Y, c, selectionChanged);
    else if (lMouseDownRow >= 0)
        otherPress(c, selectionChanged);
    if (selectionChanged)
        m_grid.raiseEvent(Events::SelectionChanged);
}

void GridMouse::leftPress(int shift, float x, float y, qint32 col, bool& selectionChanged)
{
    // Capture keeps moves arriving once the pointer leaves the client area; dragSelection relies
    // on this to auto-scroll when y is above 0 or below the bottom.
    m_grid.surface()->setCapture();
    bMouseDownInGrid = true;
    if (y < m_painter.lHeaderHeight) {
        headerPress(col);
        return;
    }
    // When UpdateCell returns false, the press changes neither selection nor the current cell.
    if (lMouseDownRow == -1 || !m_grid.UpdateCell())
        return;
    // The row check box sits left of column 0: only while that column is
    // the first one shown.
    if (x <= kRowCheckBoxEdge && m_grid.CheckBoxes() && m_painter.firstColumnShown() == 0) {
        // A row check-box press is not a drag, so later moves neither select nor auto-scroll.
        bMouseDownInGrid = false;
        qint16& flags = m_grid.model().rowAt(lMouseDownRow).nFlags;
        GridModel::SetFlag(flags, kFlagChecked, !GridModel::HasFlag(flags, kFlagChecked));
        Arguments args{Variant(lMouseDownRow)};
        m_grid.raiseEvent(Events::ItemChecked, args);
        m_grid.DrawGrid(false);
        return;
    }
    // Each step reports whether a repaint is due, so the grid is drawn once at most.
    const bool checkBoxToggled = pressCellCheckBox(col, x, y);
    selectionChanged = selectByPress(shift);
    const bool moved = m_grid.SetCurrentCell(lMouseDownRow, col, false);
    if (checkBoxToggled || moved || selectionChanged)
        m_grid.DrawGrid(false);
}

void GridMouse::headerPress(qint32 col)
{
    // A column edge under the cursor: the moves drag it.
    if (m_grid.mousePointer() == platform::forms::PointerKind::SizeWE)
        return;
    m_painter.lPressedHeaderCol = col;
    // The column pressed, not the one the last move left in MouseCol.
    if (col != -1)
        m_painter.showHeaderCell(col, kHeaderPressed);
}

// True when the press fell on a check-box cell's box (a repaint is due,
// whether or not the host let it toggle).
bool GridMouse::pressCellCheckBox(qint32 col, float x, float y)
{
    if (col == -1 || m_grid.model().column(col).nType != fgBoolean)
        return false;
    // CheckBoxRect takes the stored index, while RowTop and cellAt take the display position.
    const qint32 stored = m_grid.model().storedIndex(lMouseDownRow);
    const qint32 top = m_painter.RowTop(lMouseDownRow);
    const qint32 left = m_painter.CheckBoxRect(stored, col, top).left;
    const qint32 size = m_painter.lCheckSize;
    // The box is a square of lCheckSize pixels, with its edges included.
    if (x < left || x > left + size || y < top || y > top + size)
        return false;
    Arguments args{Variant(lMouseDownRow), Variant(col), Variant(false)};
    m_grid.raiseEvent(Events::RequestEdit, args);
    // The host sets the third argument to true to keep the box as it is; it is read back after the
    // event.
    if (!platform::toBoolean(args[2])) {
        qint16& flags = m_grid.model().cellAt(lMouseDownRow, col).nFlags;
        GridModel::SetFlag(flags, kFlagChecked, !GridModel::HasFlag(flags, kFlagChecked));
    }
    return true;
}

bool GridMouse::selectByPress(int shift)
{
    GridModel& model = m_grid.model();
    const qint32 pressed = lMouseDownRow;
    // Every row is cleared, then the range from the current row (0 when there is none) to the
    // pressed row is selected, in either direction. Example: current row 7 and a press on 3 select
    // 3 to 7. Both calls always run.
    if ((shift & kShiftBit) && m_grid.MultiSelect()) {
        const bool cleared = model.SelectRange(false, -1, -1);
        return model.SelectRange(true, std::max(model.Row, 0), pressed) || cleared;
    }
    // Shift without MultiSelect falls through to here or to the plain press. Ctrl toggles only the
    // pressed row, clears the others first when MultiSelect is off, and always reports a change.
    if (shift & kCtrlBit) {
        if (!m_grid.MultiSelect())
            model.SelectRange(false, -1, -1);
        qint16& flags = model.rowAt(pressed).nFlags;
        GridModel::SetFlag(flags, kFlagSelected, !GridModel::HasFlag(flags, kFlagSelected));
        return true;
    }
    // A plain press on a row that is already selected keeps the whole selection, so a multi-row
    // selection survives it.
    if (GridModel::HasFlag(model.rowAt(pressed).nFlags, kFlagSelected))
        return false;
    model.SelectRange(false, -1, -1);
    GridModel::SetFlag(model.rowAt(pressed).nFlags, kFlagSelected, true);
    return true;
}

void GridMouse::otherPress(qint32 col, bool& selectionChanged)
{
    if (!m_grid.UpdateCell())
        return;
    GridModel& model = m_grid.model();
    m_grid.SetCurrentCell(lMouseDownRow, col, false);
    // The flag is read before the clear, which would hide it.
    const bool wasSelected = GridModel::HasFlag(model.rowAt(lMouseDownRow).nFlags, kFlagSelected);
    const bool cleared = model.SelectRange(false, -1, -1);
    GridModel::SetFlag(model.rowAt(lMouseDownRow).nFlags, kFlagSelected, true);
    selectionChanged = cleared || !wasSelected;
    m_grid.DrawGrid(false);
}

// ---- Move ---------------------------------------------------------------------------

void GridMouse::MouseMove(int Button, int Shift, float X, float Y)
{
    if (m_grid.Locked() || m_grid.model().LastRow < 0)
        return;
    // MouseRow and MouseCol are updated before the host's MouseMove, so the host sees the cell
    // under the pointer.
    m_grid.setMouseCell(m_painter.RowAtY(Y), m_painter.ColumnAtX(X));
    raiseMouse(Events::MouseMove, Button, Shift, X, Y);
    followHeaders(Button, Y);
    if (Button == 0) {
        chooseCursor(X);
        return;
    }
    if (Button != kLeft)
        return;
    if (lResizeCol >= 0)
        resizeColumn(X);
    else
        dragSelection(Shift, Y);
}

void GridMouse::followHeaders(int button, float y)
{
    const qint32 pressed = m_painter.lPressedHeaderCol;
    if (pressed != -1) {
        // The pressed header shows as pressed only while the pointer is over that same header
        // cell.
        const bool over = m_grid.MouseRow() == -1 && m_grid.MouseCol() == pressed;
        m_painter.showHeaderCell(pressed, over ? kHeaderPressed : kHeaderNormal);
    }
    if (button != 0 || !m_grid.HotHeaderTracking())
        return;
    // The hot header changes only when the pointer moves to another header cell. Every header is
    // redrawn normal first, then the new one is marked hot; lHotHeaderCol may become -1.
    if (y < m_painter.lHeaderHeight && m_grid.MouseCol() != m_painter.lHotHeaderCol) {
        m_painter.showHeadersNormal();
        if (m_grid.MouseCol() != -1)
            m_painter.showHeaderCell(m_grid.MouseCol(), kHeaderHot);
        m_painter.lHotHeaderCol = m_grid.MouseCol();
    } else if (y >= m_painter.lHeaderHeight && m_painter.lHotHeaderCol != -1) {
        m_painter.showHeadersNormal();
    }
}

void GridMouse::chooseCursor(float x)
{
    int pointer = platform::forms::PointerKind::Default;
    lResizeCol = -1;
    const qint32 mode = m_grid.AllowUserResizing();
    // Edges are looked for only on the header row, and only when the resize mode allows columns.
    if (m_grid.MouseRow() == -1 && (mode == fgResizeCol || mode == fgResizeBoth)) {
        lResizeLeft = 0;
        const GridModel& model = m_grid.model();
        // Left edges add up from 0, starting at the first shown column and skipping hidden ones.
        // Example: widths 50 and 80 put edges at 50 and 130, so x = 128 picks column 1 with
        // lResizeLeft 50.
        for (qint32 c = std::max(0, m_painter.firstColumnShown()); c <= model.cols(); ++c) {
            const udtColumn& column = model.column(c);
            if (!column.bVisible)
                continue;
            const qint32 edge = lResizeLeft + column.lWidth;
            // Both bounds are strict: an edge at 130 reacts to x strictly between 126 and 134.
            if (edge - kResizeReach < x && x < edge + kResizeReach) {
                pointer = platform::forms::PointerKind::SizeWE;
                lResizeCol = c;
                break;
            }
            lResizeLeft = edge;
        }
    }
    if (m_grid.mousePointer() != pointer)
        m_grid.setMousePointer(pointer);
}

void GridMouse::resizeColumn(float x)
{
    // The width runs from the column's left edge to the pointer, rounded half to even. Example:
    // lResizeLeft 50 and x = 92.5 give 42.5, which rounds to 42.
    const qint32 width = static_cast<qint32>(platform::roundHalfEven(double(x) - lResizeLeft));
    // A narrower drag keeps the last accepted width.
    if (width < kNarrowestColumn)
        return;
    udtColumn& column = m_grid.model().column(lResizeCol);
    column.lWidth = width;
    // The pixel width is also kept in the grid's scale units.
    column.dCustomWidth = static_cast<float>(platform::pixelsToScaleX(width, m_grid.ScaleUnits()));
    m_grid.DrawGrid(false);
    Arguments args{Variant(lResizeCol), Variant(qint32(column.MoveControl))};
    m_grid.raiseEvent(Events::ColumnSizeChanged, args);
    // An open editor follows the column's new width.
    if (m_grid.editor().bEditing)
        m_grid.editor().PlaceEditor();
}

void GridMouse::dragSelection(int shift, float y)
{
    if (lMouseDownRow < 0)
        return;
    // Only a drag that began in the grid auto-scrolls. While no loop is running, this call returns
    // only when the loop ends; otherwise it just sets the direction.
    if (y < 0 && bMouseDownInGrid) {
        AutoScrollLoop(kUp);
        return;
    }
    if (y > m_grid.scaleHeight() && bMouseDownInGrid) {
        AutoScrollLoop(kDown);
        return;
    }
    const qint32 row = m_grid.MouseRow();
    // A drag with Shift held does not change the selection.
    if (shift != 0 || !bMouseDownInGrid || row < 0)
        return;
    // Back over the rows: a running auto-scroll ends here.
    if (nAutoScroll != 0) {
        nAutoScroll = 0;
        return;
    }
    GridModel& model = m_grid.model();
    model.SelectRange(false, -1, -1);
    // With MultiSelect, the range runs from the pressed row to the row under the pointer;
    // otherwise only the row under the pointer is selected.
    model.SelectRange(true, m_grid.MultiSelect() ? lMouseDownRow : row, row);
    // The event and the redraw follow only when the current cell moved.
    if (m_grid.SetCurrentCell(row, m_grid.MouseCol(), false)) {
        m_grid.raiseEvent(Events::SelectionChanged);
        m_grid.DrawGrid(false);
    }
}

// ---- Drag auto-scroll ---------------------------------------------------------------
// One loop at a time: a move on the side already scrolling is absorbed, a
// move on the other side turns the running loop, and a move back over the
// rows, the release, HitTest or the end of the instance stop it.

void GridMouse::AutoScrollLoop(qint16 direction)
{
    // The direction is written first, so a call made while a loop is already running only turns
    // that loop.
    nAutoScroll = direction;
    if (m_loopRunning)
        return;
    // m_loopRunning makes calls that arrive through doEvents return at once instead of starting a
    // second loop.
    m_loopRunning = true;
    try {
        while (nAutoScroll != 0 && !m_terminated && autoScrollTurn(static_cast<qint16>(nAutoScroll))) {
            // Between turns, the pause and the event pump let moves, the release or HitTest change
            // nAutoScroll.
            platform::busySpin(kAutoScrollPause);
            platform::doEvents();
        }
    } catch (...) {
        // The flags are cleared on an exception too, so a later drag can start a new loop.
        m_loopRunning = false;
        nAutoScroll = 0;
        throw;
    }
    m_loopRunning = false;
    nAutoScroll = 0;
}

// The top position that shows the last row at the bottom; the range's
// maximum itself is never reached.
qint32 GridMouse::highestTop() const
{
    // Example: min 0, max 99 and page 20 give 80. max() keeps the result at least min when the
    // page is larger than the range.
    return std::max(m_bars.GetScrollMin(kVertical), m_bars.GetScrollMax(kVertical) - m_bars.GetScrollPage(kVertical) + 1);
}

// False when the bar is at its end and the loop stops.
bool GridMouse::autoScrollTurn(qint16 direction)
{
    GridModel& model = m_grid.model();
    const qint32 position = m_bars.GetScrollValue(kVertical);
    if (direction == kUp) {
        if (position <= m_bars.GetScrollMin(kVertical))
            return false;
        m_bars.SetScrollValue(kVertical, position - 1);
        const qint32 top = m_bars.GetScrollValue(kVertical);
        // A scroll value that did not move means the bar is clamped, and the loop stops.
        if (top == position)
            return false;
        if (m_grid.MultiSelect()) {
            // With MultiSelect, the row that scrolled in on top is added and every other row stays
            // selected. model.Row is left unchanged.
            GridModel::SetFlag(model.rowAt(top).nFlags, kFlagSelected, true);
        } else {
            model.Row = top;
            model.SelectRange(false, -1, -1);
            GridModel::SetFlag(model.rowAt(top).nFlags, kFlagSelected, true);
        }
    } else {
        if (position >= highestTop())
            return false;
        // The row count is read before scrolling and is used for the rows shown after it.
        const qint32 visible = m_painter.ItemsVisible();
        m_bars.SetScrollValue(kVertical, position + 1);
        const qint32 top = m_bars.GetScrollValue(kVertical);
        if (top == position)
            return false;
        if (m_grid.MultiSelect()) {
            // Example: top 5, visible 10 and LastRow 40 select rows 5 to 15.
            model.SelectRange(true, top, std::min(top + visible, model.LastRow));
        } else {
            // The last fully shown row becomes current: top 5 with 10 visible gives 14, capped at
            // LastRow.
            model.Row = std::min(top + visible - 1, model.LastRow);
            model.SelectRange(false, -1, -1);
            GridModel::SetFlag(model.rowAt(model.Row).nFlags, kFlagSelected, true);
        }
    }
    m_grid.raiseEvent(Events::RowColChanged);
    m_grid.raiseEvent(Events::SelectionChanged);
    m_grid.DrawGrid(false);
    m_grid.raiseEvent(Events::Scroll);
    return true;
}

// ---- Release, clicks, HitTest -----------------------------------------------------

void GridMouse::MouseUp(int Button, int Shift, float X, float Y)
{
    // Only a left release on an unlocked grid acts on its position. The state below is cleared for
    // every release.
    if (Button == kLeft && !m_grid.Locked()) {
        m_grid.surface()->releaseCapture();
        const qint32 r = m_painter.RowAtY(Y);
        // lMouseDownRow now holds the release row, not the pressed one.
        lMouseDownRow = r;
        if (lResizeCol >= 0) {
            // A finished resize changes the total column width, so the scroll bars are laid out
            // again before the redraw.
            m_bars.LayoutScrollBars();
            m_grid.DrawGrid(false);
            m_grid.setMousePointer(platform::forms::PointerKind::Default);
        } else if (r == -1) {
            const qint32 h = m_painter.ColumnAtX(X);
            // A header click counts only when the release falls on the same header that was
            // pressed.
            if (h == m_painter.lPressedHeaderCol && h != -1) {
                if (m_grid.ColumnSort()) {
                    // Ctrl is passed to HeaderClick as a flag.
                    m_grid.HeaderClick(h, (Shift & kCtrlBit) != 0);
                } else {
                    m_painter.showHeadersNormal();
                    Arguments args{Variant(h)};
                    m_grid.raiseEvent(Events::ColumnClick, args);
                }
            }
        } else if (r < -1) {
            // A release outside both the header and the rows only resets the header states.
            m_painter.showHeadersNormal();
        } else {
            // The row under the release itself: a release with no move
            // since the press found a stale MouseRow (none at first).
            m_grid.setMouseCell(r, m_painter.ColumnAtX(X));
            if (m_grid.SetCurrentCell(m_grid.MouseRow(), m_grid.MouseCol(), false))
                m_grid.DrawGrid(false);
        }
    }
    // The press and drag state ends with every release, whatever the button.
    bMouseDownInGrid = false;
    nAutoScroll = 0;
    m_painter.lPressedHeaderCol = -1;
    lResizeCol = -1;
    // The host's MouseUp comes after the state is cleared.
    raiseMouse(Events::MouseUp, Button, Shift, X, Y);
}

void GridMouse::Click()
{
    if (m_grid.EditTrigger() & fgMouseClick)
        m_grid.editor().ToggleEdit();
    m_grid.raiseEvent(Events::Click);
}

void GridMouse::DblClick()
{
    // A double click starts or stops editing only when the pointer is over a row.
    if ((m_grid.EditTrigger() & fgMouseDblClick) && m_grid.MouseRow() >= 0)
        m_grid.editor().ToggleEdit();
    m_grid.raiseEvent(Events::DblClick);
}

QString GridMouse::HitTest(float X, float Y, Variant& lCol, Variant& lRow)
{
    // Both outputs start at -1 as 16-bit values. A hit replaces them with 32-bit positions.
    lCol = Variant(qint16(-1));
    lRow = Variant(qint16(-1));
    m_grid.surface()->releaseCapture();
    QString text;
    if (!m_grid.Locked()) {
        const qint32 c = m_painter.ColumnAtX(X);
        const qint32 r = m_painter.RowAtY(Y);
        // Only a point on a cell returns text. Header or outside hits leave both outputs at -1 and
        // return an empty string.
        if (c >= 0 && r >= 0) {
            lCol = Variant(c);
            lRow = Variant(r);
            text = m_grid.CellText(r, c);
        }
    }
    // A host calling this from its MouseMove ends a drag or a resize.
    lResizeCol = -1;
    bMouseDownInGrid = false;
    nAutoScroll = 0;
    return text;
}

} // namespace kpcontrols
