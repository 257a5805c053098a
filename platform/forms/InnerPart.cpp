/*
 * Holds a windowless part's box and visibility, and reports each visible change to the surface it
 * sits on, which repaints; a part off any surface only stores its changes.
 */
#include "platform/forms/InnerPart.h"

#include "platform/forms/PartSurface.h"

namespace platform::forms {

InnerPart::InnerPart(const QString& name) : m_name(name) {}

InnerPart::~InnerPart()
{
    // Unregisters the part so the surface keeps no pointer to a destroyed part.
    if (m_surface)
        m_surface->removePart(this);
}

void InnerPart::move(int left, int top)
{
    move(left, top, width(), height());
}

void InnerPart::move(int left, int top, int width, int height)
{
    // A negative size is stored as 0. A box equal to the current one returns early, with neither
    // boundsChanged nor a repaint.
    const QRect bounds(left, top, qMax(0, width), qMax(0, height));
    if (bounds == m_bounds)
        return;
    m_bounds = bounds;
    boundsChanged();
    changed();
}

void InnerPart::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    changed();
}

bool InnerPart::hitTest(const QPoint& point) const
{
    return m_visible && takesMouse() && m_bounds.contains(point);
}

void InnerPart::bringToFront()
{
    if (m_surface)
        m_surface->bringToFront(this);
}

void InnerPart::changed()
{
    if (m_surface)
        m_surface->partChanged(this);
}

} // namespace platform::forms
