#pragma once

#include "platform/gdi/GdiTypes.h"

#include <QPoint>

#include <utility>

namespace platform::gdi {

class DeviceContext;

// The line-drawing calls of a device context: a current pen and a pen
// position, lines that leave out their end point. Painters that draw only
// lines (the gradient painter) take this, so that a test can record their
// calls instead of reading pixels.
class LineDevice {
public:
    virtual ~LineDevice() = default;

    // Selects a pen and returns the one selected before, so that the caller
    // can put it back.
    virtual Pen selectPen(const Pen& pen) = 0;
    // Makes (x, y) the pen position and returns the previous one.
    virtual QPoint moveTo(int x, int y) = 0;
    // Draws from the pen position up to, but not including, (x, y) and
    // makes (x, y) the pen position.
    virtual void lineTo(int x, int y) = 0;
};

// A device context seen through its line-drawing calls.
class DeviceContextLines final : public LineDevice {
public:
    explicit DeviceContextLines(DeviceContext& dc) : m_dc(dc) {}

    Pen selectPen(const Pen& pen) override;
    QPoint moveTo(int x, int y) override;
    void lineTo(int x, int y) override;

private:
    DeviceContext& m_dc;
};

// Line drawing that goes nowhere: what a late-bound caller draws into when
// its device handle names no device (the system's drawing calls fail and
// draw nothing on an invalid handle).
class NullLineDevice final : public LineDevice {
public:
    Pen selectPen(const Pen& pen) override { return std::exchange(m_pen, pen); }
    QPoint moveTo(int x, int y) override { return std::exchange(m_position, QPoint(x, y)); }
    void lineTo(int x, int y) override { m_position = QPoint(x, y); }

private:
    Pen m_pen;
    QPoint m_position;
};

} // namespace platform::gdi
