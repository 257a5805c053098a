/*
 * Builds one grid's scroll bars, painter, message handler and mouse handler, and hands them to the
 * grid as callbacks. The members are built in declaration order, bars first, because the painter
 * and the handlers take the bars, and the bars get the painter only once it exists. install points
 * the grid's painting, metrics, scroll and lifecycle entry points at these parts. installMouse
 * adds editor watching, hit testing and the surface's mouse handlers. Every callback captures
 * this, so the object must outlive any call through them.
 */
#include "controls/grid/GridParts.h"

#include "controls/grid/FernGrid3.h"
#include "platform/core/VariantConvert.h"

namespace kpcontrols {

GridParts::GridParts(FernGrid3& grid) : bars(grid), painter(grid, bars), messages(grid, painter, bars), mouse(grid, painter, bars)
{
    // The bars are built before the painter, so they cannot take it in their constructor.
    bars.setPainter(&painter);
    install(grid);
    installMouse(grid);
}

GridParts::~GridParts() = default;

void GridParts::install(FernGrid3& grid)
{
    FernGrid3::EntryPoints& entry = grid.entryPoints();
    entry.drawGrid = [this](bool force) { painter.DrawGrid(force); };
    entry.refreshOrDefer = [this] { painter.RefreshOrDefer(); };
    entry.refresh = [this] { painter.Refresh(); };
    entry.redrawSet = [this](bool redraw) { painter.redrawSet(redraw); };
    entry.calcMetrics = [this] { painter.CalcMetrics(); };
    entry.drawHeadersNormal = [this] { painter.showHeadersNormal(); };
    entry.colLeft = [this](qint32 col) { return painter.CellBounds(col).left; };
    entry.itemsVisible = [this] { return painter.ItemsVisible(); };
    entry.rowTop = [this](qint32 index) { return painter.RowTop(index); };
    entry.layoutScrollBars = [this] { bars.LayoutScrollBars(); };
    entry.scrollValue = [this](int bar) { return bars.GetScrollValue(bar); };
    entry.setScrollValue = [this](int bar, qint32 value) { bars.SetScrollValue(bar, value); };
    entry.scrollMin = [this](int bar) { return bars.GetScrollMin(bar); };
    entry.scrollMax = [this](int bar) { return bars.GetScrollMax(bar); };
    entry.cellBounds = [this, &grid](qint32 col) {
        const GridPainter::CellSpan span = painter.CellBounds(col);
        // Uses the painter's width when it has one, otherwise the column's stored lWidth.
        return std::pair<qint32, qint32>(span.left, span.hasWidth ? span.width : grid.model().column(col).lWidth);
    };
    entry.clientWidth = [&grid] { return qint32(grid.scaleWidth()); };
    entry.goLive = [this] { messages.goLive(); };
    // The mouse handler ends before the message handler.
    entry.terminate = [this] {
        mouse.terminate();
        messages.terminate();
    };
    entry.subclassProc = [this](bool before, platform::com::Arguments& args) {
        // bHandled, lReturn, lng_hWnd, uMsg, wParam, lParam, by reference.
        if (args.size() < 6)
            return;
        bool handled = platform::toBoolean(args[0]);
        qint32 result = platform::toLong(args[1]);
        qint32 hWnd = platform::toLong(args[2]);
        qint32 message = platform::toLong(args[3]);
        qint32 wParam = platform::toLong(args[4]);
        qint32 lParam = platform::toLong(args[5]);
        messages.zSubclass_Proc(before, handled, result, hWnd, message, wParam, lParam);
        // The window handle, message and both parameters are written back into the by-reference
        // arguments.
        args[2] = platform::Variant(hWnd);
        args[3] = platform::Variant(message);
        args[4] = platform::Variant(wParam);
        args[5] = platform::Variant(lParam);
    };
}

void GridParts::installMouse(FernGrid3& grid)
{
    FernGrid3::EntryPoints& entry = grid.entryPoints();
    entry.resetPointerState = [this] { mouse.resetPointerState(); };
    entry.watchEditor = [this](platform::forms::WindowHandle hWnd) {
        messages.SubclassWindow(hWnd);
        // Subclasses the editor's window and asks for its KillFocus message after the window's own
        // procedure has run.
        messages.AddSubclassMsg(hWnd, qint32(platform::forms::WindowMessageId::KillFocus), GridMessages::CallAfterProc);
    };
    entry.unwatchEditor = [this](platform::forms::WindowHandle hWnd) { messages.UnsubclassWindow(hWnd); };
    entry.hitTest = [this](float x, float y, platform::Variant& col, platform::Variant& row) {
        return mouse.HitTest(x, y, col, row);
    };
    platform::forms::MouseHandlers& handlers = grid.surfaceHandlers();
    using platform::forms::MouseArgs;
    // Mouse coordinates reach the handler as floats.
    handlers.mouseDown = [this](const MouseArgs& a) { mouse.MouseDown(a.button, a.shift, float(a.x), float(a.y)); };
    handlers.mouseMove = [this](const MouseArgs& a) { mouse.MouseMove(a.button, a.shift, float(a.x), float(a.y)); };
    handlers.mouseUp = [this](const MouseArgs& a) { mouse.MouseUp(a.button, a.shift, float(a.x), float(a.y)); };
    handlers.click = [this] { mouse.Click(); };
    handlers.dblClick = [this] { mouse.DblClick(); };
}

} // namespace kpcontrols
