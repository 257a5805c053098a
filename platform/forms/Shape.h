#pragma once

#include "platform/core/Variant.h"
#include "platform/forms/InnerPart.h"

namespace platform::forms {

// A windowless outline shape. Border styles are the runtime's line styles:
// 0 transparent, 1 solid, 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot,
// 6 inside solid; a border wider than one pixel draws dashed and dotted
// styles solid. It never takes the mouse.
class Shape : public InnerPart {
public:
    enum Kind { Rectangle = 0, Square = 1, Oval = 2, Circle = 3, RoundedRectangle = 4, RoundedSquare = 5 };
    enum FillStyle {
        Solid = 0,
        Transparent = 1,
        HorizontalLine = 2,
        VerticalLine = 3,
        UpwardDiagonal = 4,
        DownwardDiagonal = 5,
        Cross = 6,
        DiagonalCross = 7
    };

    explicit Shape(const QString& name);

    int shape() const { return m_kind; }
    void setShape(int kind);
    OleColor borderColor() const { return m_borderColor; }
    void setBorderColor(OleColor color);
    int borderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);
    int borderWidth() const { return m_borderWidth; }
    void setBorderWidth(int width);
    int backStyle() const { return m_backStyle; }
    void setBackStyle(int style);
    OleColor backColor() const { return m_backColor; }
    void setBackColor(OleColor color);
    int fillStyle() const { return m_fillStyle; }
    void setFillStyle(int style);
    OleColor fillColor() const { return m_fillColor; }
    void setFillColor(OleColor color);

    void paint(gdi::DeviceContext& dc) const override;

private:
    int m_kind = Rectangle;
    OleColor m_borderColor{0x80000008};
    int m_borderStyle = 1;
    int m_borderWidth = 1;
    int m_backStyle = 0;
    OleColor m_backColor{0x80000005};
    int m_fillStyle = Transparent;
    OleColor m_fillColor{0};
};

} // namespace platform::forms
