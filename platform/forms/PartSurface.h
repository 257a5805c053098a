#pragma once

#include "platform/core/Variant.h"
#include "platform/forms/MouseInput.h"
#include "platform/forms/MousePointer.h"

#include <QWidget>
#include <vector>

namespace platform::gdi {
class DeviceContext;
class LineDevice;
}

namespace platform::forms {

class InnerPart;

// A window whose windowless parts are drawn on its surface and get the mouse
// through it. Parts are kept top first: the first part added is drawn last,
// over the others, and is hit first. A press captures the mouse for the part
// (or the bare surface) that took it until every button is released.
class PartSurface : public QWidget {
    Q_OBJECT
public:
    explicit PartSurface(QWidget* parent = nullptr);
    ~PartSurface() override;

    // Adds a part below those added before; the surface does not own it.
    void addPart(InnerPart* part);
    void removePart(InnerPart* part);
    const std::vector<InnerPart*>& parts() const { return m_parts; }
    // Moves a part above all others: drawn last, hit first.
    void bringToFront(InnerPart* part);
    // The topmost visible part that takes the mouse at a point, or null.
    InnerPart* partAt(const QPoint& point) const;

    OleColor backColor() const { return m_backColor; }
    void setBackColor(OleColor color);
    // A transparent surface leaves its back colour out and shows what lies
    // behind it where no part is drawn.
    bool isBackOpaque() const { return m_backOpaque; }
    void setBackOpaque(bool opaque);

    // The input switch: while off, no mouse event reaches the surface or its
    // parts; drawing is not affected.
    bool isInputEnabled() const { return m_inputEnabled; }
    void setInputEnabled(bool enabled);

    // The bare surface's own mouse handlers.
    MouseHandlers& surfaceHandlers() { return m_handlers; }

    // The pointer over the bare surface, and over parts that have none of
    // their own; the default kind leaves it to the window below.
    MousePointer& surfacePointer() { return m_pointer; }
    const MousePointer& surfacePointer() const { return m_pointer; }
    // The pointer shown over a part (null: the bare surface) right now.
    void showPointerOf(const InnerPart* part);

    // The lines of the visible parts in the order they are painted, on a
    // device that takes only lines.
    void drawLines(gdi::LineDevice& device) const;

    // Explicit capture, as a control asks for it on a press: the bare surface
    // gets every mouse event, over its parts and outside the window, until
    // releaseCapture (a release of every button ends it too).
    void setCapture();
    void releaseCapture();
    bool hasCapture() const { return m_explicitCapture; }

    // Repaints now, without waiting for the event loop.
    void refresh();

    void partChanged(InnerPart* part);

protected:
    // Drawn over the background and under the parts.
    virtual void paintSurface(gdi::DeviceContext& dc);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Target {
        InnerPart* part = nullptr;
        MouseHandlers* handlers = nullptr;
        ClickSequencer* sequencer = nullptr;
        QRect bounds;
    };
    Target targetFor(InnerPart* part);
    MouseArgs argsFor(const Target& target, int button, const QMouseEvent& event) const;
    void press(QMouseEvent* event);

    std::vector<InnerPart*> m_parts;
    OleColor m_backColor{0x8000000F};
    bool m_backOpaque = true;
    bool m_inputEnabled = true;
    MouseHandlers m_handlers;
    ClickSequencer m_sequencer;
    MousePointer m_pointer;
    int m_buttonsDown = 0;
    bool m_captured = false;
    bool m_explicitCapture = false;
    InnerPart* m_capture = nullptr;
};

} // namespace platform::forms
