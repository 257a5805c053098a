/*
 * Routes the system scroll-bar calls to the WindowFrame that holds a window's bars, found by
 * frameOf; the flat variants take the same path, and one flag shared by all windows decides
 * whether flat bars can be initialised.
 */
#include "platform/forms/ScrollBars.h"

#include "platform/core/RuntimeError.h"

namespace platform::forms {

namespace {

bool g_flatAvailable = true;

WindowFrame* frameOf(QWidget* window)
{
    // A window has bars only as a frame itself or as a frame's client; any other child, a deeper
    // descendant or a null window has none.
    if (auto* frame = qobject_cast<WindowFrame*>(window))
        return frame;
    if (window) {
        auto* parent = qobject_cast<WindowFrame*>(window->parentWidget());
        if (parent && parent->client() == window)
            return parent;
    }
    return nullptr;
}

bool validBar(int bar)
{
    // Both is left out here and allowed only by showScrollBar.
    return bar == ScrollBarId::Horizontal || bar == ScrollBarId::Vertical;
}

} // namespace

bool getScrollInfo(QWidget* window, int bar, ScrollInfo& info)
{
    WindowFrame* frame = frameOf(window);
    if (!frame || !validBar(bar))
        return false;
    const ScrollInfo held = frame->scrollInfo(bar);
    // Only the fields selected in fMask are copied; a mask of Pos alone writes nPos and leaves the
    // rest of info as the caller set it.
    if (info.fMask & ScrollInfoMask::Range) {
        info.nMin = held.nMin;
        info.nMax = held.nMax;
    }
    if (info.fMask & ScrollInfoMask::Page)
        info.nPage = held.nPage;
    if (info.fMask & ScrollInfoMask::Pos)
        info.nPos = held.nPos;
    if (info.fMask & ScrollInfoMask::TrackPos)
        info.nTrackPos = held.nTrackPos;
    return true;
}

// The redraw flag is not used; the position the frame returns is passed back.
int setScrollInfo(QWidget* window, int bar, const ScrollInfo& info, bool)
{
    WindowFrame* frame = frameOf(window);
    if (!frame || !validBar(bar))
        return 0;
    return frame->setScrollInfo(bar, info);
}

bool showScrollBar(QWidget* window, int bar, bool show)
{
    WindowFrame* frame = frameOf(window);
    if (!frame || (!validBar(bar) && bar != ScrollBarId::Both))
        return false;
    frame->showScrollBar(bar, show);
    return true;
}

bool initializeFlatScrollBars(QWidget* window)
{
    // The availability check comes first, so the call raises even for a window without a frame;
    // uninitializing never checks it.
    if (!g_flatAvailable)
        throw RuntimeError(453, QStringLiteral("The flat scroll bars are not available"));
    WindowFrame* frame = frameOf(window);
    if (!frame)
        return false;
    frame->setFlatScrollBars(true);
    return true;
}

bool uninitializeFlatScrollBars(QWidget* window)
{
    WindowFrame* frame = frameOf(window);
    if (!frame)
        return false;
    frame->setFlatScrollBars(false);
    return true;
}

bool flatGetScrollInfo(QWidget* window, int bar, ScrollInfo& info)
{
    return getScrollInfo(window, bar, info);
}

int flatSetScrollInfo(QWidget* window, int bar, const ScrollInfo& info, bool redraw)
{
    return setScrollInfo(window, bar, info, redraw);
}

bool flatShowScrollBar(QWidget* window, int bar, bool show)
{
    return showScrollBar(window, bar, show);
}

bool flatSetScrollProp(QWidget* window, int property, int value, bool)
{
    WindowFrame* frame = frameOf(window);
    if (!frame)
        return false;
    // Only the two style properties are known; any other gives false, and the style value reaches
    // the frame unchecked.
    if (property == FlatScrollProperty::HorizontalStyle)
        frame->setFlatStyle(ScrollBarId::Horizontal, value);
    else if (property == FlatScrollProperty::VerticalStyle)
        frame->setFlatStyle(ScrollBarId::Vertical, value);
    else
        return false;
    return true;
}

bool flatScrollBarsAvailable()
{
    return g_flatAvailable;
}

void setFlatScrollBarsAvailable(bool available)
{
    g_flatAvailable = available;
}

} // namespace platform::forms
