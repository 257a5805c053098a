#pragma once

#include "platform/gdi/LineDevice.h"

#include <QColor>
#include <QPoint>

#include <utility>
#include <vector>

namespace testsupport {

// A device context that draws nothing and records every line-drawing call,
// so that a test can compare a painter's lines, pens and their order with
// what is expected.
class RecordingLineDevice : public platform::gdi::LineDevice {
public:
    enum class Kind { MoveTo, SelectPen, LineTo };
    struct Call {
        Kind kind;
        QPoint point;           // MoveTo, LineTo
        platform::gdi::Pen pen; // SelectPen: the pen selected
    };
    // One LineTo with the pen position before it and the pen it drew with.
    struct Line {
        QPoint from;
        QPoint to;
        platform::gdi::Pen pen;
    };

    // The pen the device holds before anyone selects one.
    static platform::gdi::Pen originalPen() { return {platform::gdi::PenStyle::Solid, 1, QColor(1, 2, 3)}; }

    platform::gdi::Pen selectPen(const platform::gdi::Pen& pen) override
    {
        m_calls.push_back({Kind::SelectPen, {}, pen});
        return std::exchange(m_pen, pen);
    }
    QPoint moveTo(int x, int y) override
    {
        m_calls.push_back({Kind::MoveTo, QPoint(x, y), {}});
        return std::exchange(m_position, QPoint(x, y));
    }
    void lineTo(int x, int y) override
    {
        m_calls.push_back({Kind::LineTo, QPoint(x, y), {}});
        m_lines.push_back({m_position, QPoint(x, y), m_pen});
        m_position = QPoint(x, y);
    }

    const std::vector<Call>& calls() const { return m_calls; }
    const std::vector<Line>& lines() const { return m_lines; }
    const platform::gdi::Pen& currentPen() const { return m_pen; }

private:
    platform::gdi::Pen m_pen = originalPen();
    QPoint m_position;
    std::vector<Call> m_calls;
    std::vector<Line> m_lines;
};

} // namespace testsupport
