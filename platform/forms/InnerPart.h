#pragma once

#include "platform/forms/MouseInput.h"

#include <QRect>
#include <QString>

namespace platform::gdi {
class DeviceContext;
}

namespace platform::forms {

class PartSurface;

// A windowless part drawn on the surface of the window that holds it (a
// label, picture, shape or line). Positions and sizes are pixels of that
// surface. A hidden part is neither drawn nor hit.
class InnerPart {
public:
    explicit InnerPart(const QString& name);
    virtual ~InnerPart();

    InnerPart(const InnerPart&) = delete;
    InnerPart& operator=(const InnerPart&) = delete;

    const QString& name() const { return m_name; }

    int left() const { return m_bounds.left(); }
    int top() const { return m_bounds.top(); }
    int width() const { return m_bounds.width(); }
    int height() const { return m_bounds.height(); }
    QRect bounds() const { return m_bounds; }
    void move(int left, int top);
    void move(int left, int top, int width, int height);
    void setLeft(int left) { move(left, top()); }
    void setTop(int top) { move(left(), top); }

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);

    // Whether the part reports presses, moves and releases; shapes and
    // lines let the mouse through to whatever lies below them.
    virtual bool takesMouse() const { return false; }
    virtual bool hitTest(const QPoint& point) const;
    virtual void paint(gdi::DeviceContext& dc) const = 0;

    MouseHandlers& handlers() { return m_handlers; }
    ClickSequencer& sequencer() { return m_sequencer; }
    PartSurface* surface() const { return m_surface; }

protected:
    // Geometry and looks changed: the surface repaints.
    void changed();
    virtual void boundsChanged() {}

private:
    friend class PartSurface;

    QString m_name;
    QRect m_bounds;
    bool m_visible = true;
    PartSurface* m_surface = nullptr;
    MouseHandlers m_handlers;
    ClickSequencer m_sequencer;
};

} // namespace platform::forms
