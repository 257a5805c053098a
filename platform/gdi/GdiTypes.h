#pragma once

#include <QColor>
#include <QRect>

namespace platform::gdi {

// A rectangle whose right and bottom edges lie one pixel beyond its last
// column and row, the way every drawing call here takes it.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    constexpr bool isEmpty() const { return right <= left || bottom <= top; }
    QRect toQRect() const { return QRect(left, top, width(), height()); }
    static Rect fromQRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// The drawing layer's pen styles; penStyleForBorderStyle maps the border
// style of a line or shape onto them.
enum class PenStyle {
    Solid,
    Dash,
    Dot,
    DashDot,
    DashDotDot,
    Null,
    InsideFrame,
};

struct Pen {
    PenStyle style = PenStyle::Solid;
    int width = 1;
    QColor color = Qt::black;
};

struct Brush {
    bool hollow = false;
    QColor color = Qt::white;

    static Brush solid(const QColor& c) { return {false, c}; }
    static Brush none() { return {true, QColor()}; }
};

// The border-style values of the forms runtime's lines and shapes:
// 0 transparent, 1 solid, 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot,
// 6 inside solid.
PenStyle penStyleForBorderStyle(int borderStyle);

enum class BackgroundMode { Transparent, Opaque };

// Text layout flags; the values are the ones callers find in the control
// descriptions, so a numeric flag word can be passed through unchanged.
namespace DrawTextFlag {
constexpr unsigned Top = 0x0;
constexpr unsigned Left = 0x0;
constexpr unsigned Center = 0x1;
constexpr unsigned Right = 0x2;
constexpr unsigned VCenter = 0x4;
constexpr unsigned Bottom = 0x8;
constexpr unsigned WordBreak = 0x10;
constexpr unsigned SingleLine = 0x20;
constexpr unsigned ExpandTabs = 0x40;
constexpr unsigned NoClip = 0x100;
constexpr unsigned CalcRect = 0x400;
constexpr unsigned NoPrefix = 0x800;
constexpr unsigned EndEllipsis = 0x8000;
// On one line the same cut as EndEllipsis: the word that runs past the right
// edge is shortened and ends in "...".
constexpr unsigned WordEllipsis = 0x40000;
constexpr unsigned HidePrefix = 0x100000;
} // namespace DrawTextFlag

// Frame controls: the kind and the state bits a caller combines.
namespace FrameControl {
constexpr unsigned Button = 4;         // the kind: DFC_BUTTON
constexpr unsigned ButtonCheck = 0x0;  // a check box
constexpr unsigned ButtonPush = 0x10;  // a push button
constexpr unsigned Pushed = 0x200;
constexpr unsigned Checked = 0x400;
constexpr unsigned Hot = 0x1000;
constexpr unsigned Flat = 0x4000;
} // namespace FrameControl

// One corner of a gradient: a position and 16-bit colour channels, of which
// only the high byte shows.
struct TriVertex {
    int x = 0;
    int y = 0;
    quint16 red = 0;
    quint16 green = 0;
    quint16 blue = 0;
    quint16 alpha = 0;
};

// A rectangle of a gradient by the indexes of its two corner vertices.
struct GradientRectIndex {
    quint32 upperLeft = 0;
    quint32 lowerRight = 1;
};

enum class GradientMode : quint32 { RectHorizontal = 0, RectVertical = 1 };

} // namespace platform::gdi
