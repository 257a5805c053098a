#include "platform/forms/PartSurface.h"

#include "platform/core/OleColor.h"
#include "platform/forms/EventDispatch.h"
#include "platform/forms/InnerPart.h"
#include "platform/gdi/DeviceContext.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace platform::forms {

PartSurface::PartSurface(QWidget* parent) : QWidget(parent)
{
    // Moves without a button held are what hover looks are made of.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

PartSurface::~PartSurface()
{
    for (InnerPart* part : m_parts)
        part->m_surface = nullptr;
}

void PartSurface::addPart(InnerPart* part)
{
    if (part->m_surface)
        part->m_surface->removePart(part);
    part->m_surface = this;
    m_parts.push_back(part);
    update();
}

void PartSurface::removePart(InnerPart* part)
{
    auto it = std::find(m_parts.begin(), m_parts.end(), part);
    if (it == m_parts.end())
        return;
    m_parts.erase(it);
    part->m_surface = nullptr;
    if (m_capture == part) {
        m_capture = nullptr;
        m_captured = false;
    }
    update();
}

void PartSurface::bringToFront(InnerPart* part)
{
    auto it = std::find(m_parts.begin(), m_parts.end(), part);
    if (it == m_parts.end())
        return;
    std::rotate(m_parts.begin(), it, it + 1);
    update();
}

void PartSurface::showPointerOf(const InnerPart* part)
{
    std::optional<QCursor> cursor = part ? part->pointer().cursor() : std::nullopt;
    if (!cursor)
        cursor = m_pointer.cursor();
    if (cursor)
        setCursor(*cursor);
    else
        unsetCursor();
}

InnerPart* PartSurface::partAt(const QPoint& point) const
{
    for (InnerPart* part : m_parts)
        if (part->hitTest(point))
            return part;
    return nullptr;
}

void PartSurface::setBackColor(OleColor color)
{
    m_backColor = color;
    update();
}

void PartSurface::setInputEnabled(bool enabled)
{
    m_inputEnabled = enabled;
    if (!enabled) {
        // Releases no longer arrive, so a press in progress is forgotten.
        m_buttonsDown = 0;
        m_captured = false;
        m_capture = nullptr;
    }
}

void PartSurface::setBackOpaque(bool opaque)
{
    m_backOpaque = opaque;
    // Qt paints what lies behind a child window only when it is told that
    // the window does not cover all of itself.
    setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    update();
}

void PartSurface::refresh()
{
    repaint();
}

void PartSurface::partChanged(InnerPart*)
{
    update();
}

void PartSurface::paintSurface(gdi::DeviceContext&) {}

void PartSurface::drawLines(gdi::LineDevice& device) const
{
    for (auto it = m_parts.rbegin(); it != m_parts.rend(); ++it)
        if ((*it)->isVisible())
            (*it)->drawLines(device);
}

void PartSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    gdi::DeviceContext dc(painter);
    if (m_backOpaque)
        dc.fillRect(gdi::Rect{0, 0, width(), height()}, toQColor(m_backColor));
    paintSurface(dc);
    for (auto it = m_parts.rbegin(); it != m_parts.rend(); ++it)
        if ((*it)->isVisible())
            (*it)->paint(dc);
}

PartSurface::Target PartSurface::targetFor(InnerPart* part)
{
    if (part)
        return {part, &part->handlers(), &part->sequencer(), part->bounds()};
    return {nullptr, &m_handlers, &m_sequencer, rect()};
}

void PartSurface::setCapture()
{
    m_explicitCapture = true;
    m_captured = true;
    m_capture = nullptr;
    if (isVisible())
        grabMouse();
}

void PartSurface::releaseCapture()
{
    if (!m_explicitCapture)
        return;
    m_explicitCapture = false;
    // What lies under the pointer takes the mouse again.
    m_captured = false;
    m_capture = nullptr;
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
}

MouseArgs PartSurface::argsFor(const Target& target, int button, const QMouseEvent& event) const
{
    const QPoint at = event.position().toPoint() - target.bounds.topLeft();
    return {button, shiftOf(event), at.x(), at.y()};
}

void PartSurface::press(QMouseEvent* event)
{
    const int button = buttonOf(*event);
    if (!m_captured) {
        m_captured = true;
        m_capture = partAt(event->position().toPoint());
    }
    m_buttonsDown |= button;
    Target target = targetFor(m_capture);
    const MouseArgs args = argsFor(target, button, *event);
    runEventHandler(this, [&] { target.sequencer->press(*target.handlers, args); });
}

void PartSurface::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_inputEnabled)
        return;
    press(event);
}

void PartSurface::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_inputEnabled)
        return;
    // Depending on the platform the second press of a double click arrives as
    // a press, as a double click, or as both; the sequencer tells double
    // clicks apart itself, so only a press not yet seen counts.
    if (m_buttonsDown & buttonOf(*event))
        return;
    press(event);
}

void PartSurface::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_inputEnabled)
        return;
    Target target = targetFor(m_captured ? m_capture : partAt(event->position().toPoint()));
    showPointerOf(target.part);
    const MouseArgs args = argsFor(target, buttonsOf(*event), *event);
    runEventHandler(this, [&] { target.sequencer->move(*target.handlers, args); });
}

void PartSurface::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_inputEnabled)
        return;
    // A release whose press this surface did not see still reports MouseUp
    // (never Click) to what lies under the pointer, as the window system
    // delivers it.
    const int button = buttonOf(*event);
    Target target = targetFor(m_captured ? m_capture : partAt(event->position().toPoint()));
    m_buttonsDown &= ~button;
    if (m_buttonsDown == 0) {
        m_captured = false;
        m_capture = nullptr;
        releaseCapture();
    }
    const bool inside = target.bounds.contains(event->position().toPoint());
    const MouseArgs args = argsFor(target, button, *event);
    runEventHandler(this, [&] { target.sequencer->release(*target.handlers, args, inside); });
}

} // namespace platform::forms
