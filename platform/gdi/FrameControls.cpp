#include "platform/gdi/DeviceContext.h"

#include "platform/core/OleColor.h"

#include <QPainter>

namespace platform::gdi {

namespace {

QColor system(SystemColor index)
{
    return toQColor(systemOleColor(index));
}

// A raised or sunken edge two pixels deep: the outer colours first, then the
// inner ones, each as top-left and bottom-right.
struct Edge {
    SystemColor outerTopLeft;
    SystemColor outerBottomRight;
    SystemColor innerTopLeft;
    SystemColor innerBottomRight;
};

constexpr Edge kRaised{SystemColor::ButtonHighlight, SystemColor::DarkShadow3D, SystemColor::Light3D,
                       SystemColor::ButtonShadow};
constexpr Edge kSunken{SystemColor::ButtonShadow, SystemColor::ButtonHighlight, SystemColor::DarkShadow3D,
                       SystemColor::Light3D};

void drawBevel(DeviceContext& dc, const Rect& r, SystemColor topLeft, SystemColor bottomRight)
{
    dc.fillRect({r.left, r.top, r.right - 1, r.top + 1}, system(topLeft));
    dc.fillRect({r.left, r.top + 1, r.left + 1, r.bottom - 1}, system(topLeft));
    dc.fillRect({r.left, r.bottom - 1, r.right, r.bottom}, system(bottomRight));
    dc.fillRect({r.right - 1, r.top, r.right, r.bottom - 1}, system(bottomRight));
}

void drawEdge(DeviceContext& dc, const Rect& r, const Edge& edge)
{
    drawBevel(dc, r, edge.outerTopLeft, edge.outerBottomRight);
    drawBevel(dc, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, edge.innerTopLeft, edge.innerBottomRight);
}

// Push buttons: raised in the normal and hot states, a flat one-pixel frame
// with DFCS_FLAT (raised again while hot, the hover look of flat buttons),
// a dark double frame while pushed. The face is always filled.
void drawPushButton(DeviceContext& dc, const Rect& r, unsigned state)
{
    dc.fillRect(r, system(SystemColor::ButtonFace));
    if (state & FrameControl::Pushed) {
        dc.frameRect(r, system(SystemColor::DarkShadow3D));
        dc.frameRect({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, system(SystemColor::ButtonShadow));
    } else if ((state & FrameControl::Flat) && !(state & FrameControl::Hot)) {
        dc.frameRect(r, system(SystemColor::ButtonShadow));
    } else {
        drawEdge(dc, r, kRaised);
    }
}

// The check mark of a box whose inside starts at (x, y) and is n pixels
// wide: a short stroke down to the right, then a long one up to the right,
// three pixels thick.
void drawCheckMark(DeviceContext& dc, int x, int y, int n, const QColor& color)
{
    const int size = qMax(3, n - 2);
    const int left = x + (n - size) / 2;
    const int top = y + (n - size) / 2;
    const int low = top + size * 2 / 3;
    const int turn = left + size / 3;
    for (int thick = 0; thick < 3; ++thick) {
        for (int px = left; px <= left + size - 1; ++px) {
            const int py = px <= turn ? low - (turn - px) : low - (px - turn);
            if (py + thick >= top && py + thick < top + size)
                dc.setPixel(px, py + thick - 1, color);
        }
    }
}

// A check box drawn as a square of the rectangle's smaller side, centred:
// a one-pixel frame with DFCS_FLAT, a sunken edge otherwise.
void drawCheckBox(DeviceContext& dc, const Rect& r, unsigned state)
{
    const int side = qMin(r.width(), r.height());
    if (side <= 0)
        return;
    const int left = r.left + (r.width() - side) / 2;
    const int top = r.top + (r.height() - side) / 2;
    const Rect box{left, top, left + side, top + side};
    const int border = (state & FrameControl::Flat) ? 1 : 2;
    const QColor inside = (state & FrameControl::Pushed) ? system(SystemColor::ButtonFace) : system(SystemColor::Window);
    dc.fillRect({box.left + border, box.top + border, box.right - border, box.bottom - border}, inside);
    if (border == 1)
        dc.frameRect(box, system(SystemColor::ButtonShadow));
    else
        drawEdge(dc, box, kSunken);
    if (state & FrameControl::Checked)
        drawCheckMark(dc, box.left + border, box.top + border, side - 2 * border, system(SystemColor::WindowText));
}

} // namespace

bool DeviceContext::drawFrameControl(const Rect& r, unsigned kind, unsigned state)
{
    // The low five bits name the button; push buttons and check boxes are
    // the ones drawn here.
    const unsigned button = state & 0x1F;
    if (kind != FrameControl::Button || (button != FrameControl::ButtonPush && button != FrameControl::ButtonCheck))
        return false;
    if (r.isEmpty())
        return true;
    if (button == FrameControl::ButtonPush)
        drawPushButton(*this, r, state);
    else
        drawCheckBox(*this, r, state);
    return true;
}

} // namespace platform::gdi
