/*
 * Stands in for a drawing device by storing every call as a Call in m_calls, in call order, and
 * drawing nothing. It keeps the device state a real one would (pen, pen position, font, text
 * colour, background mode). Each select or set call returns the previous value through
 * std::exchange, so a painter that restores what it replaced behaves as it would on a screen.
 * LineTo and Text records copy that state at the moment of the call. Tests read calls() or
 * callsOf(), and clear() drops the records between steps while keeping the state.
 */
#pragma once

#include "platform/gdi/DrawingDevice.h"

#include <QFontMetrics>
#include <QSize>

#include <utility>
#include <vector>

namespace testsupport {

// A drawing device that draws nothing and records every call, so that a test
// compares what a painter drew, with which colours and in which order, with
// what is expected.
class RecordingDevice : public platform::gdi::DrawingDevice {
public:
    // One value for each overridden drawing call, stored as the kind of its record.
    enum class Kind {
        SelectPen,
        MoveTo,
        LineTo,
        FillRect,
        FrameRect,
        FocusRect,
        SelectFont,
        TextColor,
        BackgroundMode,
        Text,
        Clip,
        ClearClip,
        Image,
        FrameControl,
        Gradient,
        Theme,
    };
    // Only the fields noted for a kind are filled; every other field keeps its default, so a test
    // compares just the fields its kind uses.
    struct Call {
        Kind kind;
        platform::gdi::Rect rect{};          // fills, frames, text, clip bounds, frame controls, themes
        QColor color{};                      // fills, frames, text colour; LineTo: the pen's colour
        QPoint point{};                      // MoveTo, LineTo (the end), Image
        QPoint from{};                       // LineTo: the pen position before
        platform::gdi::Pen pen{};            // SelectPen; LineTo: the pen drawn with
        QString text{};                      // Text; Theme: the class
        unsigned flags = 0;                  // Text: format; FrameControl: state; Theme: state
        unsigned kindOrPart = 0;             // FrameControl: kind; Theme: part; Gradient: mode
        QFont font{};                        // SelectFont; Text: the font drawn with
        QSize imageSize{};                   // Image
        std::vector<platform::gdi::TriVertex> vertices{}; // Gradient
    };

    // Starts as the device's pen, so a test can compare currentPen() with it to see whether the
    // painter put the original pen back.
    static platform::gdi::Pen originalPen() { return {platform::gdi::PenStyle::Solid, 1, QColor(1, 2, 3)}; }

    platform::gdi::Pen selectPen(const platform::gdi::Pen& pen) override
    {
        // Aggregate order is kind, rect, color, point, from, pen; the pen's colour also goes into
        // color so that colour checks work on pen records too.
        record({Kind::SelectPen, {}, pen.color, {}, {}, pen});
        return std::exchange(m_pen, pen);
    }
    QPoint moveTo(int x, int y) override
    {
        record({Kind::MoveTo, {}, {}, QPoint(x, y)});
        return std::exchange(m_position, QPoint(x, y));
    }
    void lineTo(int x, int y) override
    {
        // from is the position before this call, then the position moves to the end, so lines
        // chain: moveTo(0,0), lineTo(5,0), lineTo(5,5) records the second line from (5,0).
        record({Kind::LineTo, {}, m_pen.color, QPoint(x, y), m_position, m_pen});
        m_position = QPoint(x, y);
    }
    void fillRect(const platform::gdi::Rect& r, const QColor& color) override { record({Kind::FillRect, r, color}); }
    void frameRect(const platform::gdi::Rect& r, const QColor& color) override { record({Kind::FrameRect, r, color}); }
    void drawFocusRect(const platform::gdi::Rect& r) override { record({Kind::FocusRect, r}); }
    QFont selectFont(const QFont& font) override
    {
        Call c{Kind::SelectFont};
        c.font = font;
        record(c);
        return std::exchange(m_font, font);
    }
    QColor setTextColor(const QColor& color) override
    {
        record({Kind::TextColor, {}, color});
        return std::exchange(m_textColor, color);
    }
    platform::gdi::BackgroundMode setBackgroundMode(platform::gdi::BackgroundMode mode) override
    {
        // Only the fact of the call is recorded, not the mode; the mode is still stored and the
        // previous one returned.
        record({Kind::BackgroundMode});
        return std::exchange(m_backgroundMode, mode);
    }
    int drawText(const QString& text, platform::gdi::Rect& r, unsigned flags) override
    {
        // The text colour and font are those current at this call, so a setTextColor or selectFont
        // after drawText does not change the record.
        Call c{Kind::Text, r, m_textColor};
        c.text = text;
        c.flags = flags;
        c.font = m_font;
        record(c);
        // Returns one line height of the current font, whatever the text or rectangle; r is left
        // unchanged.
        return QFontMetrics(m_font).height();
    }
    void selectClipRegion(const QRegion& region) override
    {
        // Only the region's bounding rectangle is kept, so an L-shaped region is recorded as the
        // rectangle that encloses it.
        record({Kind::Clip, platform::gdi::Rect::fromQRect(region.boundingRect())});
    }
    void clearClip() override { record({Kind::ClearClip}); }
    void drawImage(int x, int y, const QImage& image) override
    {
        // The pixels are not kept; only the position and the image size are.
        Call c{Kind::Image, {}, {}, QPoint(x, y)};
        c.imageSize = image.size();
        record(c);
    }
    bool drawFrameControl(const platform::gdi::Rect& r, unsigned kind, unsigned state) override
    {
        Call c{Kind::FrameControl, r};
        c.kindOrPart = kind;
        c.flags = state;
        record(c);
        // Reports success every time, so painters take their normal path.
        return true;
    }
    bool gradientFill(const std::vector<platform::gdi::TriVertex>& vertices,
                      const std::vector<platform::gdi::GradientRectIndex>& rects,
                      platform::gdi::GradientMode mode) override
    {
        Call c{Kind::Gradient};
        c.vertices = vertices;
        c.kindOrPart = static_cast<unsigned>(mode);
        // The rectangle comes from the first gradient rectangle's two vertices: vertices (0,0) and
        // (10,20) with indices {0,1} give {0,0,10,20}. With no rectangles or an index out of range
        // it stays the default.
        if (!rects.empty() && rects[0].upperLeft < vertices.size() && rects[0].lowerRight < vertices.size()) {
            const auto& a = vertices[rects[0].upperLeft];
            const auto& b = vertices[rects[0].lowerRight];
            c.rect = {a.x, a.y, b.x, b.y};
        }
        record(c);
        return true;
    }
    bool drawThemeBackground(const QString& themeClass, int part, int state, const platform::gdi::Rect& r,
                             const platform::gdi::Rect&) override
    {
        Call c{Kind::Theme, r};
        c.text = themeClass;
        c.kindOrPart = static_cast<unsigned>(part);
        c.flags = static_cast<unsigned>(state);
        record(c);
        return true;
    }

    const std::vector<Call>& calls() const { return m_calls; }
    // The calls of one kind, in order.
    std::vector<Call> callsOf(Kind kind) const
    {
        // A copy is returned, so it stays valid after later calls or clear().
        std::vector<Call> out;
        for (const Call& c : m_calls)
            if (c.kind == kind)
                out.push_back(c);
        return out;
    }
    // The device state (pen, position, font, colours) stays as it is; only the record list
    // empties.
    void clear() { m_calls.clear(); }
    const QFont& font() const { return m_font; }
    const QColor& textColor() const { return m_textColor; }
    const platform::gdi::Pen& currentPen() const { return m_pen; }

private:
    void record(const Call& call) { m_calls.push_back(call); }

    platform::gdi::Pen m_pen = originalPen();
    // Starts at (0,0) until moveTo is called.
    QPoint m_position;
    QFont m_font;
    // Black text on an opaque background until the painter sets otherwise.
    QColor m_textColor = Qt::black;
    platform::gdi::BackgroundMode m_backgroundMode = platform::gdi::BackgroundMode::Opaque;
    std::vector<Call> m_calls;
};

} // namespace testsupport
