/*
 * Routes the grid's window messages. SubclassTable holds one entry per hooked window, each with
 * before and after message lists that the hook consults through listed() for every message. goLive
 * hooks the grid's own window for eight messages, taken after the window's handling, and sets up
 * the scroll bars; terminate undoes both. Each listed message reaches zSubclass_Proc, which
 * repaints on focus changes, commits the cell when another hooked window loses focus outside the
 * grid, tracks the pointer entering and leaving, and hands scrolling to scrollSteps. Freed entries
 * are reused by later SubclassWindow calls, and their hooks wait in m_retired until then.
 */
#include "controls/grid/GridMessages.h"

#include "controls/grid/FernGrid3.h"
#include "controls/grid/GridPainter.h"
#include "controls/grid/GridScrollBars.h"
#include "platform/forms/ScrollBars.h"

#include <algorithm>

namespace kpcontrols {

namespace forms = platform::forms;
using forms::WindowHandle;
namespace Msg = forms::WindowMessageId;
namespace Code = forms::ScrollCode;

GridMessages::GridMessages(FernGrid3& grid, GridPainter& painter, GridScrollBars& bars)
    : m_grid(grid), m_painter(painter), m_bars(bars)
{
}

GridMessages::~GridMessages()
{
    // Lets go of every hooked window and detaches the bars when the object goes away.
    terminate();
}

// Scans from the last entry down. With bAdd it looks for a free slot (hWndTarget 0), otherwise for
// hWnd's entry; it returns -1 if nothing matches. With duplicates, the highest index wins.
qint32 GridMessages::FindSubclassEntry(WindowHandle hWnd, bool bAdd) const
{
    for (qint32 i = static_cast<qint32>(SubclassTable.size()) - 1; i >= 0; --i) {
        const WindowHandle target = SubclassTable[std::size_t(i)].hWndTarget;
        if (bAdd ? target == 0 : target == hWnd)
            return i;
    }
    return -1;
}

bool GridMessages::listed(WindowHandle hWnd, quint32 id, bool before) const
{
    const qint32 i = FindSubclassEntry(hWnd, false);
    if (i < 0)
        return false;
    const udtSubclass& entry = SubclassTable[std::size_t(i)];
    const qint32 count = before ? entry.nBeforeCount : entry.nAfterCount;
    const std::vector<qint32>& list = before ? entry.aBefore : entry.aAfter;
    // A count of AnyMessage accepts every id.
    if (count == AnyMessage)
        return true;
    // Only the first `count` slots are searched; the bound is clamped to 0 for other negative
    // counts and to the list's size.
    return std::find(list.begin(), list.begin() + qMin<std::size_t>(std::size_t(qMax(0, count)), list.size()),
                     qint32(id)) != list.begin() + qMin<std::size_t>(std::size_t(qMax(0, count)), list.size());
}

qint32 GridMessages::SubclassWindow(WindowHandle hWnd)
{
    QWidget* window = forms::windowOf(hWnd);
    // A handle that names no widget cannot be hooked and gives -1.
    if (!window)
        return -1;
    // Hooks retired by UnsubclassWindow are released here, before the new hook is made.
    m_retired.clear();
    qint32 index = FindSubclassEntry(0, true);
    if (index < 0) {
        SubclassTable.emplace_back();
        index = static_cast<qint32>(SubclassTable.size()) - 1;
    }
    udtSubclass& entry = SubclassTable[std::size_t(index)];
    // The reused slot is reset so that no lists or counts from an earlier window carry over.
    entry = udtSubclass{};
    entry.hWndTarget = hWnd;
    // The hook is complete before any message can reach it.
    entry.hook = std::make_shared<forms::WindowHook>(
        window,
        [this, hWnd](bool before, bool& handled, qint32& result, QWidget*, forms::WindowMessage& m) {
            // zSubclass_Proc takes references, so the values go through locals. wParam and lParam
            // are copied back into the message; changes to the handle or id are not.
            qint32 handle = static_cast<qint32>(hWnd);
            qint32 id = static_cast<qint32>(m.id);
            qint32 wParam = static_cast<qint32>(m.wParam);
            qint32 lParam = m.lParam;
            zSubclass_Proc(before, handled, result, handle, id, wParam, lParam);
            m.wParam = static_cast<quint32>(wParam);
            m.lParam = lParam;
        },
        [this, hWnd](quint32 id, bool before) { return listed(hWnd, id, before); });
    return index;
}

void GridMessages::UnsubclassWindow(WindowHandle hWnd)
{
    const qint32 i = FindSubclassEntry(hWnd, false);
    // An unknown or zero handle is ignored.
    if (i < 0 || hWnd == 0)
        return;
    udtSubclass& entry = SubclassTable[std::size_t(i)];
    // With both counts at 0, listed() accepts nothing for this window from here on.
    entry.nBeforeCount = 0;
    entry.nAfterCount = 0;
    // The hook may be the one running this very call; it hands nothing over
    // from now on and goes when the next window is hooked.
    m_retired.push_back(std::move(entry.hook));
    // A zero target marks the slot free for FindSubclassEntry(..., true).
    entry.hWndTarget = 0;
    entry.aBefore.clear();
    entry.aAfter.clear();
}

void GridMessages::AddSubclassMsg(WindowHandle hWnd, qint32 uMsg, qint32 when)
{
    const qint32 i = FindSubclassEntry(hWnd, false);
    if (i < 0 || hWnd == 0)
        return;
    udtSubclass& entry = SubclassTable[std::size_t(i)];
    // `when` is a bit mask; passing both bits adds the message to both lists.
    if (when & CallBeforeProc)
        AddMsgToTable(uMsg, entry.aBefore, entry.nBeforeCount);
    if (when & CallAfterProc)
        AddMsgToTable(uMsg, entry.aAfter, entry.nAfterCount);
}

void GridMessages::AddMsgToTable(qint32 uMsg, std::vector<qint32>& list, qint32& count)
{
    // After AnyMessage, nothing more is stored for that list.
    if (uMsg == AnyMessage) {
        count = AnyMessage;
        return;
    }
    // Within the first `count` slots, the first emptied slot (0) is filled and an equal entry ends
    // the call; otherwise the id is appended. For example, adding 7 to {5, 0, 9} with count 3
    // gives {5, 7, 9}.
    for (qint32 i = 0; i < count && std::size_t(i) < list.size(); ++i) {
        if (list[std::size_t(i)] == 0) {
            list[std::size_t(i)] = uMsg;
            return;
        }
        if (list[std::size_t(i)] == uMsg)
            return;
    }
    // With a count of AnyMessage the loop above does not run, and without this check -1 would be
    // incremented to 0.
    if (count == AnyMessage)
        return;
    ++count;
    list.resize(std::size_t(count));
    list.back() = uMsg;
}

void GridMessages::TrackMouseLeave(WindowHandle hWnd)
{
    if (bTrackMouse)
        forms::trackMouseLeave(forms::windowOf(hWnd));
}

// Only the handle, the message id and wParam are used; the other parameters go unread.
void GridMessages::zSubclass_Proc(bool, bool&, qint32&, qint32& lng_hWnd, qint32& uMsg, qint32& wParam, qint32&)
{
    const WindowHandle hWnd = static_cast<WindowHandle>(lng_hWnd);
    switch (static_cast<quint32>(uMsg)) {
    case Msg::SetFocus:
        // A focus gain repaints only when the grid is enabled.
        if (m_grid.EnabledSetting()) {
            m_painter.bHasFocus = true;
            m_painter.DrawGrid(true);
        }
        break;
    case Msg::KillFocus:
        // The grid's own window losing focus clears bHasFocus; any other hooked window losing
        // focus commits the cell.
        if (hWnd == m_ownWindow) {
            if (m_grid.EnabledSetting()) {
                m_painter.bHasFocus = false;
                m_painter.DrawGrid(true);
            }
        } else if (!bMouseInside) {
            // A bound editor lost the focus to something outside the grid;
            // a click into the grid is the grid's own mouse handling's.
            m_grid.UpdateCell();
        }
        break;
    case Msg::HScroll:
    case Msg::VScroll:
    case Msg::MouseWheel:
        scrollSteps(static_cast<quint32>(uMsg), wParam);
        break;
    case Msg::MouseMove:
        // Only the first move after entering raises MouseEnter and asks for a leave notice;
        // MouseLeave resets the flag.
        if (!bMouseInside) {
            bMouseInside = true;
            TrackMouseLeave(hWnd);
            m_grid.raiseEvent(FernGrid3::Events::MouseEnter);
        }
        break;
    case Msg::MouseLeave:
        bMouseInside = false;
        // Headers are redrawn normal so that no cell stays hot after the pointer leaves.
        m_painter.showHeadersNormal();
        m_grid.raiseEvent(FernGrid3::Events::MouseLeave);
        break;
    case Msg::ThemeChanged:
        m_painter.DrawGrid(true);
        m_grid.raiseEvent(FernGrid3::Events::ThemeChanged);
        break;
    default:
        break;
    }
}

void GridMessages::scrollSteps(quint32 uMsg, qint32 wParam)
{
    // A snapshot of both bar positions; the work at the end happens only if one of them moved.
    const qint32 before[2] = {m_bars.GetScrollValue(GridScrollBars::Horizontal),
                              m_bars.GetScrollValue(GridScrollBars::Vertical)};
    int bar;
    int code;
    if (uMsg == Msg::MouseWheel) {
        // Holding Control while turning the wheel scrolls the horizontal bar instead of the
        // vertical one.
        const bool control = (forms::lowWord(quint32(wParam)) & forms::MouseKeyState::Control) != 0;
        bar = control ? GridScrollBars::Horizontal : GridScrollBars::Vertical;
        // One step per message, whatever the size of the turn.
        code = wParam < 0 ? Code::LineDown : Code::LineUp;
    } else {
        bar = uMsg == Msg::HScroll ? GridScrollBars::Horizontal : GridScrollBars::Vertical;
        code = forms::lowWord(quint32(wParam));
    }

    const qint32 step = m_bars.GetSmallChange(bar);
    const qint32 position = m_bars.GetScrollValue(bar);
    bool repaint = true;
    switch (code) {
    // Line steps move only a visible bar and are clamped to its minimum and maximum. Page, top and
    // bottom moves are not gated by visibility, and page moves are not clamped here.
    case Code::LineUp:
        if (m_bars.GetScrollVisible(bar))
            m_bars.SetScrollValue(bar, qMax(m_bars.GetScrollMin(bar), position - step));
        break;
    case Code::LineDown:
        if (m_bars.GetScrollVisible(bar))
            m_bars.SetScrollValue(bar, qMin(m_bars.GetScrollMax(bar), position + step));
        break;
    case Code::PageUp:
        m_bars.SetScrollValue(bar, position - m_bars.GetScrollPage(bar));
        break;
    case Code::PageDown:
        m_bars.SetScrollValue(bar, position + m_bars.GetScrollPage(bar));
        break;
    // The bar takes the thumb's track position, and ScrollTrack's result decides whether the grid
    // repaints.
    case Code::ThumbTrack: {
        forms::ScrollInfo info;
        m_bars.GetScrollInfoOf(bar, info, forms::ScrollInfoMask::TrackPos);
        m_bars.SetScrollValue(bar, info.nTrackPos);
        repaint = m_grid.ScrollTrack();
        break;
    }
    case Code::Top:
        m_bars.SetScrollValue(bar, m_bars.GetScrollMin(bar));
        break;
    case Code::Bottom:
        m_bars.SetScrollValue(bar, m_bars.GetScrollMax(bar));
        break;
    case Code::EndScroll:
        // At the end of a scroll, the grid repaints only when ScrollTrack is false.
        if (!m_grid.ScrollTrack())
            m_painter.DrawGrid(true);
        break;
    default:
        break;
    }

    // If neither bar moved, for example a LineDown at position 10 with maximum 10, nothing is
    // committed, repainted or raised.
    if (m_bars.GetScrollValue(GridScrollBars::Horizontal) == before[0] &&
        m_bars.GetScrollValue(GridScrollBars::Vertical) == before[1])
        return;
    // The cell is committed, the grid is repainted unless thumb tracking turned that off, and
    // Scroll is raised.
    m_grid.UpdateCell();
    if (repaint)
        m_painter.DrawGrid(true);
    m_grid.raiseEvent(FernGrid3::Events::Scroll);
}

void GridMessages::goLive()
{
    // Calling it again once live does nothing.
    if (m_ownWindow != 0)
        return;
    bTrackMouse = true;
    const WindowHandle own = forms::handleOf(m_grid.window());
    // If the grid's window cannot be hooked, the instance stays not live and m_ownWindow stays 0.
    if (SubclassWindow(own) < 0)
        return;
    m_ownWindow = own;
    // Each of these messages goes into the after list of the grid's own window.
    for (quint32 id : {Msg::KillFocus, Msg::SetFocus, Msg::MouseWheel, Msg::MouseMove, Msg::MouseLeave, Msg::HScroll,
                       Msg::VScroll, Msg::ThemeChanged})
        AddSubclassMsg(own, qint32(id), CallAfterProc);
    m_bars.setUp(own);
}

void GridMessages::terminate()
{
    // The bars are detached first, then the grid's own window is released, then any other window
    // still hooked; a second call finds nothing left to release.
    m_bars.DetachScrollBars();
    if (m_ownWindow != 0)
        UnsubclassWindow(m_ownWindow);
    m_ownWindow = 0;
    for (udtSubclass& entry : SubclassTable)
        if (entry.hWndTarget != 0)
            UnsubclassWindow(entry.hWndTarget);
}

} // namespace kpcontrols
