#pragma once

#include "platform/forms/WindowHandles.h"
#include "platform/forms/WindowHook.h"

#include <memory>
#include <vector>

namespace kpcontrols {

class FernGrid3;
class GridPainter;
class GridScrollBars;

// One window the grid hooks, with the messages it takes before and after
// the window's own handling. A count of -1 takes every message; a 0 in a
// list is an emptied slot.
struct udtSubclass {
    platform::forms::WindowHandle hWndTarget = 0;
    std::vector<qint32> aBefore;
    std::vector<qint32> aAfter;
    qint32 nBeforeCount = 0;
    qint32 nAfterCount = 0;
    // Stands for the forwarding procedure: it reads the lists afresh for
    // every message.
    std::shared_ptr<platform::forms::WindowHook> hook;
};

// The grid's window messages: focus, the scroll bars and the wheel, the
// cursor entering and leaving, theme changes, and a bound editor's loss of
// focus, each handled after the window's own handling.
class GridMessages {
public:
    static constexpr qint32 CallAfterProc = 1;
    static constexpr qint32 CallBeforeProc = 2;
    static constexpr qint32 AnyMessage = -1;

    GridMessages(FernGrid3& grid, GridPainter& painter, GridScrollBars& bars);
    ~GridMessages();

    std::vector<udtSubclass> SubclassTable;
    bool bMouseInside = false;
    // A mouse-leave request function always exists here.
    bool bTrackMouse = true;

    qint32 SubclassWindow(platform::forms::WindowHandle hWnd);
    void UnsubclassWindow(platform::forms::WindowHandle hWnd);
    void AddSubclassMsg(platform::forms::WindowHandle hWnd, qint32 uMsg, qint32 when);
    qint32 FindSubclassEntry(platform::forms::WindowHandle hWnd, bool bAdd) const;
    static void AddMsgToTable(qint32 uMsg, std::vector<qint32>& list, qint32& count);
    void TrackMouseLeave(platform::forms::WindowHandle hWnd);

    // Public member of the grid: what the forwarding calls for each listed
    // message; a host calling it gets the same handling.
    void zSubclass_Proc(bool bBefore, bool& bHandled, qint32& lReturn, qint32& lng_hWnd, qint32& uMsg,
                        qint32& wParam, qint32& lParam);

    // A live instance: its own window hooked for the grid's messages and its
    // scroll bars set up.
    void goLive();
    bool isLive() const { return m_ownWindow != 0; }
    // Every hooked window let go, the bars detached.
    void terminate();

private:
    void scrollSteps(quint32 uMsg, qint32 wParam);
    bool listed(platform::forms::WindowHandle hWnd, quint32 id, bool before) const;

    FernGrid3& m_grid;
    GridPainter& m_painter;
    GridScrollBars& m_bars;
    platform::forms::WindowHandle m_ownWindow = 0;
    std::vector<std::shared_ptr<platform::forms::WindowHook>> m_retired;
};

} // namespace kpcontrols
