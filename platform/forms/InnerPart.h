#pragma once

#include "platform/forms/MouseInput.h"
#include "platform/forms/MousePointer.h"

#include <QRect>
#include <QString>

namespace platform::gdi {
class DeviceContext;
class LineDevice;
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
    // What the part draws with lines alone (a line part), on a device that
    // takes only lines; other parts draw nothing there.
    virtual void drawLines(gdi::LineDevice&) const {}

    // The pointer over the part; the default kind leaves it to the surface.
    int mousePointer() const { return m_pointer.kind(); }
    void setMousePointer(int kind) { m_pointer.setKind(kind); }
    QImage mouseIcon() const { return m_pointer.icon(); }
    void setMouseIcon(const QImage& icon) { m_pointer.setIcon(icon); }
    const MousePointer& pointer() const { return m_pointer; }

    // Puts the part above every other part of its surface.
    void bringToFront();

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
    MousePointer m_pointer;
};

} // namespace platform::forms
