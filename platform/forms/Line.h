#pragma once

#include "platform/core/Variant.h"
#include "platform/forms/InnerPart.h"

namespace platform::forms {

// A windowless line from (X1, Y1) up to, but not including, (X2, Y2), in
// pixels of its surface. It never takes the mouse.
class Line : public InnerPart {
public:
    explicit Line(const QString& name);

    int x1() const { return m_x1; }
    int y1() const { return m_y1; }
    int x2() const { return m_x2; }
    int y2() const { return m_y2; }
    void setEnds(int x1, int y1, int x2, int y2);
    void setX1(int v) { setEnds(v, m_y1, m_x2, m_y2); }
    void setY1(int v) { setEnds(m_x1, v, m_x2, m_y2); }
    void setX2(int v) { setEnds(m_x1, m_y1, v, m_y2); }
    void setY2(int v) { setEnds(m_x1, m_y1, m_x2, v); }

    OleColor borderColor() const { return m_borderColor; }
    void setBorderColor(OleColor color);
    int borderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);
    int borderWidth() const { return m_borderWidth; }
    void setBorderWidth(int width);

    void paint(gdi::DeviceContext& dc) const override;
    // The line's pen and its one stroke, on any line-drawing device.
    void drawLines(gdi::LineDevice& device) const override;

private:
    int m_x1 = 0;
    int m_y1 = 0;
    int m_x2 = 0;
    int m_y2 = 0;
    OleColor m_borderColor{0x80000008};
    int m_borderStyle = 1;
    int m_borderWidth = 1;
};

} // namespace platform::forms
