#pragma once

#include "platform/forms/WindowFrame.h"
#include "platform/forms/WindowHandles.h"

namespace kpcontrols {

class FernGrid3;
class GridPainter;

// Type-library enumerations of the scroll-bar layer; no member takes them.
enum ScrollBarOrienationEnum : qint32 { Scroll_Horizontal = 0, Scroll_Vertical = 1, Scroll_Both = 2 };
enum ScrollBarStyleEnum : qint32 { Style_Regular = 1, Style_Flat = 0 };
enum EFSScrollBarConstants : qint32 { efsHorizontal = 0, efsVertical = 1 };

// The grid's scroll bars: its window's own bars, flat ones when the common
// controls offer them and plain ones for good when they do not. The
// horizontal position is the first column shown, the vertical one the top
// row. Detached (no window) until a live instance attaches them.
class GridScrollBars {
public:
    static constexpr int Horizontal = 0;
    static constexpr int Vertical = 1;

    GridScrollBars(FernGrid3& grid);
    void setPainter(GridPainter* painter) { m_painter = painter; }

    platform::forms::WindowHandle hWndBars = 0;
    bool bPlainBars = false;
    qint32 lBarStyle = 0;
    qint32 lSmallChangeH = 0;
    qint32 lSmallChangeV = 0;
    bool bVisibleH = false;
    bool bVisibleV = false;

    void AttachScrollBars(platform::forms::WindowHandle hWnd);
    void DetachScrollBars();
    void InitFlatScrollBars();
    void GetScrollInfoOf(int bar, platform::forms::ScrollInfo& info, quint32 mask) const;
    void SetScrollInfoOf(int bar, platform::forms::ScrollInfo& info, quint32 mask);
    qint32 GetScrollValue(int bar) const;
    void SetScrollValue(int bar, qint32 value);
    qint32 GetScrollMin(int bar) const;
    qint32 GetScrollMax(int bar) const;
    void SetScrollMax(int bar, qint32 value);
    qint32 GetScrollPage(int bar) const;
    void SetScrollPage(int bar, qint32 page);
    void SetSmallChange(int bar, qint32 value);
    qint32 GetSmallChange(int bar) const { return bar == Horizontal ? lSmallChangeH : lSmallChangeV; }
    bool GetScrollVisible(int bar) const;
    void SetScrollVisible(int bar, bool visible);
    void SetScrollStyle(qint32 style);
    void LayoutScrollBars();

    // The set-up at load: attach, the horizontal style, pages of 5 and
    // steps of 1.
    void setUp(platform::forms::WindowHandle hWnd);

private:
    QWidget* barsWindow() const;

    FernGrid3& m_grid;
    GridPainter* m_painter = nullptr;
};

} // namespace kpcontrols
