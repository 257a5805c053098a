/*
 * Wraps a window's own scroll bars for the grid, using flat bars when they can be initialised and
 * plain ones otherwise. Every read and write goes through GetScrollInfoOf and SetScrollInfoOf,
 * which choose the flat or plain call from bPlainBars. The stored maximum includes the page, and
 * SetScrollMax and SetScrollPage keep max minus page equal to the last position the caller asked
 * for. setUp attaches a window and sets pages and steps; LayoutScrollBars later sizes both bars
 * from the grid's column widths and item count and shows or hides each one. No bar is touched on a
 * window until AttachScrollBars has stored its handle.
 */
#include "controls/grid/GridScrollBars.h"

#include "controls/grid/FernGrid3.h"
#include "controls/grid/GridPainter.h"
#include "platform/core/RuntimeError.h"
#include "platform/forms/ScrollBars.h"
#include "platform/gdi/WindowUpdate.h"

namespace kpcontrols {

namespace forms = platform::forms;
using forms::ScrollInfo;
namespace Mask = forms::ScrollInfoMask;

GridScrollBars::GridScrollBars(FernGrid3& grid) : m_grid(grid) {}

QWidget* GridScrollBars::barsWindow() const
{
    return forms::windowOf(hWndBars);
}

void GridScrollBars::AttachScrollBars(forms::WindowHandle hWnd)
{
    // Detaching first undoes the flat bars of any earlier window before the new handle is stored.
    DetachScrollBars();
    hWndBars = hWnd;
    InitFlatScrollBars();
}

void GridScrollBars::DetachScrollBars()
{
    // Plain bars were never made flat, so only flat ones are undone. A failure is ignored because
    // the handle is cleared either way.
    if (hWndBars != 0 && !bPlainBars) {
        try {
            forms::uninitializeFlatScrollBars(barsWindow());
        } catch (const platform::RuntimeError&) {
        }
    }
    hWndBars = 0;
}

void GridScrollBars::InitFlatScrollBars()
{
    try {
        forms::initializeFlatScrollBars(barsWindow());
    } catch (const platform::RuntimeError&) {
        // If flat bars cannot be had, the control falls back to plain bars. The flag is never
        // reset, so later attaches stay plain.
        bPlainBars = true;
        return;
    }
    // Reapplies the stored style to the newly initialised flat bars.
    SetScrollStyle(lBarStyle);
}

void GridScrollBars::GetScrollInfoOf(int bar, ScrollInfo& info, quint32 mask) const
{
    info.cbSize = 28;
    info.fMask = mask;
    if (bPlainBars)
        forms::getScrollInfo(barsWindow(), bar, info);
    else
        forms::flatGetScrollInfo(barsWindow(), bar, info);
}

void GridScrollBars::SetScrollInfoOf(int bar, ScrollInfo& info, quint32 mask)
{
    info.cbSize = 28;
    info.fMask = mask;
    if (bPlainBars)
        forms::setScrollInfo(barsWindow(), bar, info, true);
    else
        forms::flatSetScrollInfo(barsWindow(), bar, info, true);
}

qint32 GridScrollBars::GetScrollValue(int bar) const
{
    ScrollInfo info;
    GetScrollInfoOf(bar, info, Mask::Pos);
    return info.nPos;
}

void GridScrollBars::SetScrollValue(int bar, qint32 value)
{
    // An unchanged value sets nothing, so no redraw is requested.
    if (value == GetScrollValue(bar))
        return;
    ScrollInfo info;
    info.nPos = value;
    SetScrollInfoOf(bar, info, Mask::Pos);
}

qint32 GridScrollBars::GetScrollMin(int bar) const
{
    ScrollInfo info;
    GetScrollInfoOf(bar, info, Mask::Range);
    return info.nMin;
}

qint32 GridScrollBars::GetScrollMax(int bar) const
{
    ScrollInfo info;
    // Returns nMax as stored, which includes the page: after SetScrollMax(bar, 9) with a page of 5
    // it returns 14.
    GetScrollInfoOf(bar, info, Mask::Range | Mask::Page);
    return info.nMax;
}

void GridScrollBars::SetScrollMax(int bar, qint32 value)
{
    ScrollInfo info;
    info.nMin = GetScrollMin(bar);
    // Widened to 64 bits and clamped, so value plus page cannot overflow. Value 9 with page 5
    // gives 14, and INT32_MAX plus 5 stays at INT32_MAX.
    info.nMax = static_cast<qint32>(qBound<qint64>(qint64(INT32_MIN), qint64(value) + GetScrollPage(bar), qint64(INT32_MAX)));
    SetScrollInfoOf(bar, info, Mask::Range);
}

qint32 GridScrollBars::GetScrollPage(int bar) const
{
    ScrollInfo info;
    GetScrollInfoOf(bar, info, Mask::Page);
    return static_cast<qint32>(info.nPage);
}

void GridScrollBars::SetScrollPage(int bar, qint32 page)
{
    ScrollInfo info;
    GetScrollInfoOf(bar, info, Mask::Range | Mask::Page | Mask::Pos | Mask::TrackPos);
    // Keeps max minus page unchanged. A max of 14 with page 5, set to page 8, becomes max 17, so
    // the last position is still 9.
    info.nMax = info.nMax - static_cast<qint32>(info.nPage) + page;
    info.nPage = static_cast<quint32>(page);
    SetScrollInfoOf(bar, info, Mask::Range | Mask::Page);
}

// The step is only stored here; no bar call reads it in this file.
void GridScrollBars::SetSmallChange(int bar, qint32 value)
{
    (bar == Horizontal ? lSmallChangeH : lSmallChangeV) = value;
}

bool GridScrollBars::GetScrollVisible(int bar) const
{
    return bar == Horizontal ? bVisibleH : bVisibleV;
}

void GridScrollBars::SetScrollVisible(int bar, bool visible)
{
    (bar == Horizontal ? bVisibleH : bVisibleV) = visible;
    if (bPlainBars)
        forms::showScrollBar(barsWindow(), bar, visible);
    else
        forms::flatShowScrollBar(barsWindow(), bar, visible);
}

void GridScrollBars::SetScrollStyle(qint32 style)
{
    // Plain bars have no style, so the stored style is left as it was.
    if (bPlainBars)
        return;
    forms::flatSetScrollProp(barsWindow(), forms::FlatScrollProperty::HorizontalStyle, style, true);
    lBarStyle = style;
}

void GridScrollBars::setUp(forms::WindowHandle hWnd)
{
    AttachScrollBars(hWnd);
    SetScrollStyle(Style_Regular);
    SetScrollPage(Horizontal, 5);
    SetSmallChange(Horizontal, 1);
    SetScrollPage(Vertical, 5);
    SetSmallChange(Vertical, 1);
}

void GridScrollBars::LayoutScrollBars()
{
    // Both a window and a painter are needed, since the number of rows that fit comes from the
    // painter.
    if (hWndBars == 0 || !m_painter)
        return;
    QWidget* window = m_grid.window();
    // Window updates stay locked while both bars change and are unlocked at the end.
    platform::gdi::lockWindowUpdate(window);
    const GridModel& model = m_grid.model();
    qint64 total = 0;
    // The sum of visible widths is kept in 64 bits.
    for (const udtColumn& column : model.Columns)
        if (column.bVisible)
            total += column.lWidth;

    bool shownH;
    // If the columns are wider than the view, the bar is shown. Otherwise it stays shown only
    // while scrolled past the first column, so the user can scroll back.
    if (m_grid.scaleWidth() < total) {
        SetScrollMax(Horizontal, model.cols() - 1);
        shownH = true;
    } else {
        SetScrollMax(Horizontal, model.cols());
        shownH = GetScrollValue(Horizontal) > GetScrollMin(Horizontal);
    }

    const qint32 count = m_grid.ItemCount();
    const qint32 fit = m_painter->ItemsVisible();
    bool shownV;
    if (count > fit) {
        // With 30 items and 10 that fit, the last top row is 19.
        SetScrollMax(Vertical, count - 1 - fit);
        shownV = true;
    } else {
        SetScrollMax(Vertical, count - 1);
        shownV = false;
        // A hidden bar goes back to the top, so the top row never lies past
        // rows that can no longer be scrolled to.
        SetScrollValue(Vertical, 0);
    }
    SetScrollVisible(Horizontal, shownH);
    SetScrollVisible(Vertical, shownV);
    platform::gdi::lockWindowUpdate(nullptr);
}

} // namespace kpcontrols
