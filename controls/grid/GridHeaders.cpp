/*
 * Paints the grid's column header strip. DrawHeaders walks the visible columns from the first one
 * shown, records each column's left edge in lX and paints every cell in its normal look.
 * DrawHeaderCell paints one cell: a background fill, then the look the theme style chooses, then a
 * sort arrow for the sort or sub-sort column, then the caption. Redrawing a single cell as hot or
 * pressed relies on the lX values left by the last full DrawHeaders pass. showHeadersNormal and
 * showHeaderCell wrap these in a surface draw and present, and do nothing while m_inFrame is set.
 */
#include "controls/grid/FernGrid3.h"
#include "controls/grid/GridPainter.h"
#include "controls/grid/GridScrollBars.h"
#include "platform/gdi/DrawingDevice.h"

namespace kpcontrols {

using platform::OleColor;
using platform::gdi::DrawingDevice;
namespace FrameControl = platform::gdi::FrameControl;
using platform::gdi::Rect;

namespace {

// Unpacks a colour that keeps red in the low byte, green in the next and blue in the third; higher
// bits are ignored. For example 0x00336699 gives red 0x99, green 0x66 and blue 0x33.
QColor rgbColor(qint32 colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// The three looks a header cell can take. DrawHeaderCell also passes the value on as the theme
// part state, and the XP and Office painters compare against these constants.
constexpr int kNormal = 1;
constexpr int kHot = 2;
constexpr int kPressed = 3;

// The state bits of the button looks, by state.
unsigned buttonState(qint32 style, int state)
{
    // Hot and pressed take precedence over the style, so only the normal look tells flat from 3D.
    if (state == kHot)
        return FrameControl::ButtonPush | FrameControl::Hot;
    if (state == kPressed)
        return FrameControl::ButtonPush | FrameControl::Pushed;
    return style == fgTSWindowsFlat ? FrameControl::ButtonPush | FrameControl::Flat : FrameControl::ButtonPush;
}

} // namespace

// Every cell is repainted normal, so no header is left hot. Returns the total width of the visible
// columns drawn.
qint32 GridPainter::DrawHeaders(DrawingDevice& dc)
{
    lHotHeaderCol = -1;
    qint64 x = 0;
    GridModel& model = m_grid.model();
    // The loop runs through cols() inclusive and starts at 0 even when the scroll value is
    // negative.
    for (qint32 c = qMax(0, firstColumnShown()); c <= model.cols(); ++c) {
        // Hidden columns get no new lX and keep whatever left edge they last had.
        if (!model.Columns[std::size_t(c)].bVisible)
            continue;
        // x grows in 64 bits and is pinned at INT32_MAX when stored, so a very wide grid saturates
        // instead of wrapping.
        model.Columns[std::size_t(c)].lX = static_cast<qint32>(qMin<qint64>(x, INT32_MAX));
        DrawHeaderCell(dc, c, kNormal);
        x += model.Columns[std::size_t(c)].lWidth;
    }
    return static_cast<qint32>(qMin<qint64>(x, INT32_MAX));
}

// A negative column, such as an lHotHeaderCol of -1, draws nothing.
void GridPainter::DrawHeaderCell(DrawingDevice& dc, qint32 column, qint32 state)
{
    if (column < 0)
        return;
    const GridProperties& p = m_grid.properties();
    const GridModel& model = m_grid.model();
    const udtColumn& c = model.column(column);
    dc.setTextColor(rgbColor(TranslateColor(p.ForeColor)));
    dc.selectFont(p.Font);
    dc.setBackgroundMode(platform::gdi::BackgroundMode::Transparent);

    // The rectangle reaches one pixel past the column's right edge, so neighbouring cells overlap
    // by one pixel.
    const Rect r{c.lX, 0, c.lX + c.lWidth + 1, lHeaderHeight};
    // The fill goes down first so that frame and theme drawing lands on top of it; stripe is
    // false, so headers are never striped.
    FillRectColor(dc, r, TranslateColor(p.BackColorFixed), true, false);
    switch (p.ThemeStyle) {
    case fgTSWindows3D:
    case fgTSWindowsFlat:
        dc.drawFrameControl(r, FrameControl::Button, buttonState(p.ThemeStyle, state));
        break;
    case fgTSWindowsXP:
        // When the theme data cannot be opened or the theme draw fails, the hand-drawn XP look is
        // used instead.
        if (!DrawThemeHeader(dc, QStringLiteral("Header"), platform::gdi::HeaderTheme::Item, state, r, true))
            DrawXPHeader(dc, r, state);
        break;
    case fgTSOfficeXP:
        DrawOfficeHeader(dc, r, state);
        break;
    // Any other style keeps only the plain fill.
    default:
        break;
    }

    // The caption normally stops 6 px short of the right edge; with an arrow it stops 13 px short,
    // one pixel left of where the arrow starts.
    qint32 right = c.lX + c.lWidth - 6;
    // Columns 8 px wide or narrower get no arrow. For a sort column at lX 100 and width 80, the
    // arrow starts at x 168 and is 9 px wide over 5 lines, and the text ends at 167.
    if (c.lWidth > 8) {
        if (column == model.lSortCol) {
            DrawSortArrow(dc, c.lX + c.lWidth - 12, 6, 9, 5, c.nSortOrder);
            right = c.lX + c.lWidth - 13;
        } else if (column == model.lSubSortCol) {
            // The sub-sort arrow is smaller, 6 px over 3 lines, but it reserves the same space.
            DrawSortArrow(dc, c.lX + c.lWidth - 12, 6, 6, 3, c.nSortOrder);
            right = c.lX + c.lWidth - 13;
        }
    }
    // The text starts 3 px in; the column's alignment is combined with the grid-wide lTextFlags
    // computed by CalcMetrics.
    DrawCellText(dc, c.sCaption, {c.lX + 3, 0, right, lHeaderHeight}, quint32(c.nAlignment) | lTextFlags);
}

// Opens the theme on every call and returns false if it cannot, which leaves hHeaderTheme at 0.
// When close is false, the open handle stays in hHeaderTheme.
bool GridPainter::DrawThemeHeader(DrawingDevice& dc, const QString& themeClass, int part, int state, const Rect& r,
                                  bool close)
{
    // Themes are drawn on every system this runs on.
    hHeaderTheme = platform::gdi::openThemeData(m_grid.window(), themeClass);
    if (hHeaderTheme == 0)
        return false;
    const bool drawn = platform::gdi::drawThemeBackground(hHeaderTheme, dc, part, state, r, r);
    if (close) {
        platform::gdi::closeThemeData(hHeaderTheme);
        hHeaderTheme = 0;
    }
    return drawn;
}

void GridPainter::DrawXPHeader(DrawingDevice& dc, Rect r, int state)
{
    struct Line {
        int x1, y1, x2, y2;
        qint32 colour;
    };
    // The hot look is a light fill plus three coloured lines along the bottom. It returns early,
    // so none of the lines below are drawn.
    if (state == kHot) {
        FillRectColor(dc, r, 0x00F3F8FA, true, false);
        const Line lines[] = {
            {r.left + 2, r.bottom - 1, r.right - 2, r.bottom - 1, 0x0019B1F9},
            {r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 2, 0x0047C2FC},
            {r.left, r.bottom - 3, r.right, r.bottom - 3, 0x0000A9F8},
        };
        for (const Line& l : lines)
            DrawLine(dc, l.x1, l.y1, l.x2, l.y2, l.colour, 1);
        return;
    }
    const bool pressed = state == kPressed;
    // The pressed look inverts the text colour, shortens the cell by one pixel, fills it with 0
    // and inverts every edge line colour.
    if (pressed) {
        dc.setTextColor(rgbColor(InvertColor(m_grid.properties().ForeColor)));
        r.bottom -= 1;
    }
    FillRectColor(dc, r, pressed ? 0 : TranslateColor(OleColor(0x8000000F)), true, false);
    const Line lines[] = {
        {r.left, r.bottom - 1, r.right, r.bottom - 1, 0x00B2C2C5},
        {r.left, r.bottom - 2, r.right, r.bottom - 2, 0x00BECFD2},
        {r.left, r.bottom - 3, r.right, r.bottom - 3, 0x00C8D8DC},
        {r.right - 2, r.top + 2, r.right - 2, r.bottom - 4, 0x0099A8AC},
        {r.left, r.top + 2, r.left, r.bottom - 4, 0x00FFFFFF},
    };
    for (const Line& l : lines)
        DrawLine(dc, l.x1, l.y1, l.x2, l.y2, pressed ? InvertColor(OleColor(quint32(l.colour))) : l.colour, 1);
}

void GridPainter::DrawOfficeHeader(DrawingDevice& dc, Rect r, int state)
{
    constexpr qint32 kEdge = 0x009C613B;
    if (state == kHot || state == kPressed) {
        r.right -= 1;
        if (state == kHot)
            FillGradient(dc, r, 0x00DCFFFF, 0x005BC0F7, true);
        else
            FillGradient(dc, r, 0x00087FE8, 0x007CDAF7, true);
    } else {
        FillGradient(dc, r, 0x00FCE1CB, 0x00E0A57D, true);
    }
    DrawLine(dc, r.left, r.top, r.right, r.top, kEdge, 1);
    DrawLine(dc, r.left, r.bottom - 1, r.right, r.bottom - 1, kEdge, 1);
    if (state == kNormal)
        DrawLine(dc, r.right - 2, r.top + 2, r.right - 2, r.bottom - 4, 0x00CB8C6A, 1);
    DrawLine(dc, r.left, r.top + 3, r.left, r.bottom - 3, 0x00FFFFFF, 1);
}

// Draws `lines` horizontal strokes, each starting one pixel further in and ending one pixel
// sooner. With width 9 and 5 lines, row 0 spans x to x+9 and row 4 spans x+4 to x+5. An order of 1
// puts the widest row at the bottom; any other order puts it at the top. The previous pen is
// restored afterwards.
void GridPainter::DrawSortArrow(DrawingDevice& dc, int x, int y, int width, int lines, qint32 order)
{
    const platform::gdi::Pen previous =
        dc.selectPen({platform::gdi::PenStyle::Solid, 1, rgbColor(TranslateColor(OleColor(0x80000010)))});
    for (int i = 0; i < lines; ++i) {
        const int lineY = order == 1 ? y + lines - 1 - i : y + i;
        dc.moveTo(x + i, lineY);
        dc.lineTo(x + i + width - 2 * i, lineY);
    }
    dc.selectPen(previous);
}

void GridPainter::FillGradient(DrawingDevice& dc, const Rect& r, qint32 colour1, qint32 colour2, bool vertical)
{
    // Each channel is moved into the high byte of a 16-bit value, so 0xFF becomes 0xFF00.
    // SignedWord and the cast back to quint16 keep that bit pattern.
    auto vertex = [](int x, int y, qint32 colour) {
        platform::gdi::TriVertex v;
        v.x = x;
        v.y = y;
        v.red = quint16(SignedWord((colour & 0xFF) << 8));
        v.green = quint16(SignedWord(((colour >> 8) & 0xFF) << 8));
        v.blue = quint16(SignedWord(((colour >> 16) & 0xFF) << 8));
        v.alpha = 0;
        return v;
    };
    // The two vertices are the top-left and bottom-right corners, joined as the one rectangle {0,
    // 1}.
    dc.gradientFill({vertex(r.left, r.top, colour1), vertex(r.right, r.bottom, colour2)}, {{0, 1}},
                    vertical ? platform::gdi::GradientMode::RectVertical : platform::gdi::GradientMode::RectHorizontal);
}

// Inverts each channel after translation and drops the top byte. For example 0x00336699 becomes
// 0x00CC9966, and a failed translation (-1) becomes 0.
qint32 GridPainter::InvertColor(OleColor colour)
{
    const qint32 c = TranslateColor(colour);
    return (255 - (c & 0xFF)) | (255 - ((c >> 8) & 0xFF)) << 8 | (255 - ((c >> 16) & 0xFF)) << 16;
}

// Maps 0 to 0xFFFF onto the signed 16-bit range with the same bits; for example 0xFF00 becomes
// -256.
qint16 GridPainter::SignedWord(qint32 n)
{
    return static_cast<qint16>(n < 0x8000 ? n : n - 0x10000);
}

void GridPainter::showHeadersNormal()
{
    if (m_inFrame)
        return;
    m_surface->draw(clientWidth(), clientHeight(), [this](DrawingDevice& dc, qint32) { DrawHeaders(dc); });
    m_surface->present();
}

void GridPainter::showHeaderCell(qint32 column, qint32 state)
{
    if (m_inFrame)
        return;
    m_surface->draw(clientWidth(), clientHeight(),
                    [&](DrawingDevice& dc, qint32) { DrawHeaderCell(dc, column, state); });
    m_surface->present();
}

} // namespace kpcontrols
