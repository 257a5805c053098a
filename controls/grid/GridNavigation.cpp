/*
 * Turns key notifications into moves of the grid's current cell and selection, and scrolls a new
 * current cell into view. KeyDown suspends painting, lets handleKey fill a KeyTarget (edit keys,
 * Space, Ctrl+A, then rowKey or columnKey), ends the suspension, and then either passes an untaken
 * key to the host or zeroes it and lets moveToTarget select the target row and make it current.
 * Scroll positions and the visible row count come through the grid's entry points, which fall back
 * to zero or the item count when absent. KeyPress starts a type-ahead search unless Space or
 * Ctrl+A set bKeyHandled in the same keystroke; KeyUp clears that flag again.
 */
#include "controls/grid/GridNavigation.h"

#include "controls/grid/FernGrid3.h"
#include "controls/grid/GridEditor.h"
#include "platform/forms/KeyCodes.h"
#include "platform/services/Services.h"

#include <algorithm>

namespace kpcontrols {

namespace {

namespace Key = platform::forms::KeyCode;
// Bits of the Shift argument that the key handlers test.
constexpr qint16 kShiftBit = 1;
constexpr qint16 kCtrlBit = 2;
// F2 is the code that follows F1.
constexpr qint16 kKeyF2 = Key::F1 + 1;
// Ctrl+A arrives as the key code of the uppercase letter.
constexpr qint16 kKeyA = 'A';

using Events = FernGrid3::Events;

} // namespace

// The grid is held by reference, so it must outlive this object.
GridNavigation::GridNavigation(FernGrid3& grid) : m_grid(grid) {}

// ---- Scroll bars and metrics ----------------------------------------------------
// Without a scroll-bar layer the grid shows everything from the first row
// and column on.

qint32 GridNavigation::scrollValue(int bar) const
{
    const auto& entry = m_grid.entryPoints().scrollValue;
    return entry ? entry(bar) : 0;
}

void GridNavigation::setScrollValue(int bar, qint32 value)
{
    if (const auto& entry = m_grid.entryPoints().setScrollValue)
        entry(bar, value);
}

qint32 GridNavigation::scrollMin(int bar) const
{
    const auto& entry = m_grid.entryPoints().scrollMin;
    return entry ? entry(bar) : 0;
}

qint32 GridNavigation::scrollMax(int bar) const
{
    const auto& entry = m_grid.entryPoints().scrollMax;
    return entry ? entry(bar) : 0;
}

qint32 GridNavigation::itemsVisible() const
{
    const auto& entry = m_grid.entryPoints().itemsVisible;
    // Without a metrics layer every item counts as visible.
    return entry ? entry() : m_grid.ItemCount();
}

bool GridNavigation::editing() const
{
    return m_grid.editor().bEditing;
}

// ---- The current cell -----------------------------------------------------------

void GridNavigation::scrollIntoView()
{
    const auto& entry = m_grid.entryPoints();
    const qint32 col = m_grid.Col();
    // Steps the horizontal bar one position at a time until the cell's bounds fit. Each pass is
    // capped by the number of positions left before the limit, plus one, so a cell that never fits
    // cannot loop forever.
    if (col >= 0 && entry.cellBounds) {
        auto [x, w] = entry.cellBounds(col);
        if (x < 0) {
            const qint32 turns = scrollValue(kHorizontal) - scrollMin(kHorizontal) + 1;
            for (qint32 i = 0; i < turns && x <= 0; ++i) {
                setScrollValue(kHorizontal, scrollValue(kHorizontal) - 1);
                x = entry.cellBounds(col).first;
            }
        } else {
            // Scrolls right while the cell's right edge reaches the client edge. For example, with
            // a client width of 400, x 350 and w 80, the edge is 430, so the view scrolls by one
            // and the bounds are read again.
            const qint32 turns = scrollMax(kHorizontal) - scrollValue(kHorizontal) + 1;
            const qint32 clientWidth = entry.clientWidth ? entry.clientWidth() : m_grid.scaleWidth();
            for (qint32 i = 0; i < turns; ++i) {
                if (clientWidth > x + w)
                    break;
                setScrollValue(kHorizontal, scrollValue(kHorizontal) + 1);
                std::tie(x, w) = entry.cellBounds(col);
            }
        }
    }
    if (scrollValue(kHorizontal) == scrollMin(kHorizontal) && entry.layoutScrollBars)
        entry.layoutScrollBars();

    // The vertical bar moves only one row per call. With top 10 and 20 rows visible, rows 10 to 29
    // are shown, and row 30 sets the top to 11.
    const qint32 top = scrollValue(kVertical);
    const qint32 row = m_grid.Row();
    if (row < top)
        setScrollValue(kVertical, top - 1);
    else if (row > top + itemsVisible() - 1)
        setScrollValue(kVertical, top + 1);
}

qint32 GridNavigation::NextRow() const
{
    const qint32 row = m_grid.Row();
    // Stays on LastRow at the end, so Down on the last row gives the same row.
    return row < m_grid.model().LastRow ? row + 1 : row;
}

qint32 GridNavigation::PrevRow() const
{
    const qint32 row = m_grid.Row();
    return row > 0 ? row - 1 : row;
}

qint32 GridNavigation::NextCol() const
{
    const qint32 col = m_grid.Col();
    // Goes up to Cols() itself, the same column that End targets in columnKey.
    return col < m_grid.Cols() ? col + 1 : col;
}

qint32 GridNavigation::PrevCol() const
{
    const qint32 col = m_grid.Col();
    return col > 0 ? col - 1 : col;
}

// Suspensions do not nest: a second suspend is ignored, so only the first one's saved Redraw value
// is restored.
void GridNavigation::SuspendRedraw(bool bRestore)
{
    if (!bRestore) {
        if (bRedrawSuspended)
            return;
        bRedrawSuspended = true;
        bSavedRedraw = m_grid.Redraw();
        // A snapshot of the grid's RefreshOrDefer request count, compared when the suspension
        // ends.
        m_refreshesAtSuspend = m_grid.requests().refreshOrDefer;
        m_grid.storeRedraw(false);
        return;
    }
    const bool wasSuspended = bRedrawSuspended;
    bRedrawSuspended = false;
    m_grid.storeRedraw(bSavedRedraw);
    // A refresh asked for meanwhile was only marked pending; without this a
    // commit's new text showed at some later frame.
    if (wasSuspended && bSavedRedraw && m_grid.requests().refreshOrDefer != m_refreshesAtSuspend)
        m_grid.RefreshOrDefer();
}

// ---- Keys ---------------------------------------------------------------------------

void GridNavigation::KeyDown(qint16& KeyCode, qint16 Shift)
{
    GridModel& model = m_grid.model();
    // The target starts at the current cell; the key handlers overwrite only what they change.
    KeyTarget target{model.Row, model.Col};
    SuspendRedraw(false);
    try {
        handleKey(KeyCode, Shift, target);
    } catch (...) {
        // The suspension must end whatever failed, or Redraw stayed off.
        SuspendRedraw(true);
        throw;
    }
    SuspendRedraw(true);

    // An untaken key goes to the host, which may change the code through the first argument.
    if (!target.taken) {
        platform::com::Arguments args{platform::Variant(KeyCode), platform::Variant(Shift)};
        m_grid.raiseEvent(Events::KeyDown, args);
        KeyCode = static_cast<qint16>(args[0].toInt());
        return;
    }
    // A taken key becomes 0, and the move happens after the suspension, so moveToTarget's DrawGrid
    // paints at once.
    KeyCode = 0;
    moveToTarget(target);
}

void GridNavigation::handleKey(qint16 keyCode, qint16 shift, KeyTarget& target)
{
    GridEditor& editor = m_grid.editor();
    const qint32 trigger = m_grid.EditTrigger();
    switch (keyCode) {
    case Key::Return:
        // The key counts as taken only when ToggleEdit reports so; otherwise it still reaches the
        // host.
        if (trigger & fgEnterKey)
            target.taken = editor.ToggleEdit();
        target.replace = false;
        return;
    case Key::Escape:
        // Escape never marks the key taken, so the host always sees it.
        if (trigger & fgEnterKey)
            editor.cancelEdit();
        target.replace = false;
        return;
    case kKeyF2:
        if (trigger & fgF2Key)
            target.taken = editor.ToggleEdit();
        target.replace = false;
        return;
    case Key::Space:
        target.replace = false;
        // Without a current row there is no check box to toggle.
        if (m_grid.CheckBoxes() && m_grid.Row() >= 0) {
            bKeyHandled = true;
            qint32 row = m_grid.Row();
            qint16& flags = m_grid.model().rowAt(row).nFlags;
            // Flips only the checked bit of the row's flag word.
            GridModel::SetFlag(flags, kFlagChecked, !GridModel::HasFlag(flags, kFlagChecked));
            // Held back by the suspension and shown when it ends.
            m_grid.RefreshOrDefer();
            platform::com::Arguments args{platform::Variant(row)};
            m_grid.raiseEvent(Events::ItemChecked, args);
            target.taken = true;
        }
        return;
    case kKeyA:
        target.replace = false;
        if ((shift & kCtrlBit) && m_grid.MultiSelect()) {
            bKeyHandled = true;
            // SelectionChanged is raised whenever the grid has items, whether or not SelectRange
            // reported a change.
            if (m_grid.model().SelectRange(true, -1, -1))
                target.selectionChanged = true;
            if (m_grid.ItemCount() > 0)
                m_grid.raiseEvent(Events::SelectionChanged);
            target.taken = true;
        }
        return;
    default:
        break;
    }
    // Column keys are tried only when the key is not a row key.
    if (!rowKey(keyCode, shift, target))
        columnKey(keyCode, target);
}

// The keys that commit an open edit first; true when the key is one of them.
bool GridNavigation::rowKey(qint16 keyCode, qint16 shift, KeyTarget& target)
{
    const bool shiftHeld = (shift & kShiftBit) != 0;
    const bool ctrlHeld = (shift & kCtrlBit) != 0;
    const bool multi = m_grid.MultiSelect();
    const qint32 lastRow = m_grid.model().LastRow;
    const bool homeOrEnd = keyCode == Key::Home || keyCode == Key::End;
    const bool isRowKey = keyCode == Key::Up || keyCode == Key::Down || keyCode == Key::PageUp ||
                          keyCode == Key::PageDown || (homeOrEnd && (shiftHeld || ctrlHeld));
    if (!isRowKey)
        return false;
    // When the open cell cannot be updated, the key counts as handled but not taken: it reaches
    // the host, and columnKey is not tried.
    if (!m_grid.UpdateCell())
        return true;
    target.taken = true;
    // A key with rows but no current row starts at the first row.
    const qint32 row = m_grid.Row() < 0 && lastRow >= 0 ? 0 : m_grid.Row();
    // One page is the visible rows less one, at least 1. With 20 visible rows the page is 19, so
    // PageUp from row 5 gives max(5 − 19, 0) = 0, and PageDown from row 30 with LastRow 40 gives
    // 40. The bar is set to the target, which puts that row at the top.
    const qint32 page = std::max(itemsVisible() - 1, 1);
    switch (keyCode) {
    case Key::Up:
        // With no current row, Up and Down both go to the first row, or stay at the negative row
        // when there are no rows.
        target.row = m_grid.Row() < 0 ? row : PrevRow();
        // Shift with MultiSelect extends the selection; otherwise the move replaces it. PageUp and
        // PageDown keep the default and always replace.
        target.replace = !(shiftHeld && multi);
        break;
    case Key::Down:
        target.row = m_grid.Row() < 0 ? row : NextRow();
        target.replace = !(shiftHeld && multi);
        break;
    case Key::PageUp:
        target.row = row;
        if (row > 0) {
            target.row = std::max(row - page, 0);
            setScrollValue(kVertical, target.row);
        }
        break;
    case Key::PageDown:
        target.row = row;
        if (row < lastRow) {
            target.row = std::min(row + page, lastRow);
            setScrollValue(kVertical, target.row);
        }
        break;
    default:
        if (keyCode == Key::Home && shiftHeld)
            shiftHome(target);
        else if (keyCode == Key::End && shiftHeld)
            shiftEnd(target);
        else if (keyCode == Key::Home) {
            target.row = lastRow >= 0 ? 0 : -1;
            setScrollValue(kVertical, scrollMin(kVertical));
        } else {
            target.row = lastRow;
            setScrollValue(kVertical, scrollMax(kVertical));
        }
        break;
    }
    return true;
}

void GridNavigation::shiftHome(KeyTarget& target)
{
    GridModel& model = m_grid.model();
    target.replace = !m_grid.MultiSelect();
    if (m_grid.MultiSelect() && model.LastRow >= 0) {
        bool changed = model.SelectRange(false, -1, -1);
        // SelectRange is written first so it runs even when changed is already true. Rows 0 up to
        // the current row are selected, and a negative current row counts as 0.
        changed = model.SelectRange(true, 0, std::max(model.Row, 0)) || changed;
        target.selectionChanged = target.selectionChanged || changed;
        m_grid.raiseEvent(Events::SelectionChanged);
    }
    // Without MultiSelect, replace stays true and the key acts like Ctrl+Home.
    target.row = model.LastRow >= 0 ? 0 : -1;
    setScrollValue(kVertical, scrollMin(kVertical));
}

void GridNavigation::shiftEnd(KeyTarget& target)
{
    GridModel& model = m_grid.model();
    target.replace = !m_grid.MultiSelect();
    if (m_grid.MultiSelect() && model.LastRow >= 0) {
        bool changed = model.SelectRange(false, -1, -1);
        // Selects from the current row, or from 0 when there is none, through the last row.
        changed = model.SelectRange(true, std::max(model.Row, 0), model.LastRow) || changed;
        target.selectionChanged = target.selectionChanged || changed;
        m_grid.raiseEvent(Events::SelectionChanged);
    }
    target.row = model.LastRow;
    setScrollValue(kVertical, scrollMax(kVertical));
}

// Left, Right, Home and End alone belong to an open editor.
bool GridNavigation::columnKey(qint16 keyCode, KeyTarget& target)
{
    // While an editor is open, the key is left untaken for the host and the editor.
    if (editing())
        return false;
    switch (keyCode) {
    case Key::Left: target.col = PrevCol(); break;
    case Key::Right: target.col = NextCol(); break;
    case Key::Home:
        target.col = 0;
        setScrollValue(kHorizontal, scrollMin(kHorizontal));
        break;
    case Key::End:
        target.col = m_grid.Cols();
        setScrollValue(kHorizontal, scrollMax(kHorizontal));
        break;
    default: return false;
    }
    target.taken = true;
    // A column key with rows but no current row starts at the first row.
    if (target.row < 0 && m_grid.model().LastRow >= 0)
        target.row = 0;
    return true;
}

void GridNavigation::moveToTarget(KeyTarget& target)
{
    GridModel& model = m_grid.model();
    // An empty grid has no row to select or make current.
    if (target.row < 0 || model.LastRow < 0) {
        if (target.selectionChanged)
            m_grid.DrawGrid(false);
        return;
    }
    // The selection is cleared only when the row changes, so Up on row 0 keeps a multiple
    // selection.
    if (target.replace && target.row != model.Row)
        target.selectionChanged = model.SelectRange(false, -1, -1) || target.selectionChanged;
    // The target row always ends up selected.
    if (!m_grid.ItemSelected(target.row)) {
        GridModel::SetFlag(model.rowAt(target.row).nFlags, kFlagSelected, true);
        target.selectionChanged = true;
        m_grid.raiseEvent(Events::SelectionChanged);
    }
    // A single DrawGrid covers both a move and a selection change.
    const bool moved = m_grid.SetCurrentCell(target.row, target.col, true);
    if (moved || target.selectionChanged)
        m_grid.DrawGrid(false);
}

void GridNavigation::KeyPress(qint16& KeyAscii)
{
    // A disabled grid raises no KeyPress either.
    if (!m_grid.EnabledSetting())
        return;
    // KeyDown already acted on these characters when Enter is an edit trigger, so they are
    // swallowed.
    if ((KeyAscii == Key::Escape || KeyAscii == Key::Return) && (m_grid.EditTrigger() & fgEnterKey)) {
        KeyAscii = 0;
        return;
    }
    // Only the low byte is read, as a Latin-1 character.
    if (!bKeyHandled && !editing() && QChar::fromLatin1(static_cast<char>(KeyAscii & 0xFF)).isLetterOrNumber())
        typeAhead(KeyAscii);
    platform::com::Arguments args{platform::Variant(KeyAscii)};
    m_grid.raiseEvent(Events::KeyPress, args);
    KeyAscii = static_cast<qint16>(args[0].toInt());
}

void GridNavigation::typeAhead(qint16 character)
{
    const QChar typed = QChar::fromLatin1(static_cast<char>(character & 0xFF));
    // The tick counter wraps; only the unsigned difference is meaningful.
    const quint32 now = platform::tickCount();
    // For example, typing "a" at 0 ms and "b" at 400 ms searches "ab", and "c" at 1600 ms starts
    // over with "c". With the unsigned difference, a tick of 5 after 0xFFFFFFF0 still gives 21.
    if (now - lSearchTick >= kSearchPause)
        sSearchText = typed;
    else
        sSearchText += typed;
    lSearchTick = platform::tickCount();
    // A match moves to the found row and makes it current, keeping the column.
    const qint32 found = m_grid.FindItem(sSearchText, m_grid.SearchColumn(), fgSMNavigate, false);
    if (found >= 0)
        setTopRow(found);
}

void GridNavigation::KeyUp(qint16& KeyCode, qint16 Shift)
{
    // Lets the next keystroke start a type-ahead search again.
    bKeyHandled = false;
    platform::com::Arguments args{platform::Variant(KeyCode), platform::Variant(Shift)};
    m_grid.raiseEvent(Events::KeyUp, args);
    KeyCode = static_cast<qint16>(args[0].toInt());
}

// ---- TopRow and EnsureVisible ----------------------------------------------------
// Both keep the row within the rows: a position outside them named no row
// record and failed at the next key.

void GridNavigation::setTopRow(qint32 row)
{
    const qint32 lastRow = m_grid.model().LastRow;
    if (lastRow < 0)
        return;
    row = std::clamp(row, 0, lastRow);
    // The top stops at the bar's maximum while the current row does not. With LastRow 100 and a
    // maximum of 80, row 90 gives top 80 and current row 90.
    setScrollValue(kVertical, std::min(row, scrollMax(kVertical)));
    m_grid.SetCurrentCell(row, m_grid.Col(), true);
    m_grid.DrawGrid(false);
}

void GridNavigation::EnsureVisible(qint32 lNewRow)
{
    const qint32 lastRow = m_grid.model().LastRow;
    if (lastRow < 0)
        return;
    lNewRow = std::clamp(lNewRow, 0, lastRow);
    m_grid.setRow(lNewRow);
    // Setting the bar to the row makes it the top row.
    setScrollValue(kVertical, lNewRow);
    m_grid.DrawGrid(false);
}

} // namespace kpcontrols
