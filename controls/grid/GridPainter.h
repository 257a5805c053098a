#pragma once

#include "controls/grid/GridSurface.h"
#include "platform/core/Variant.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Themes.h"

#include <QString>

#include <memory>

namespace platform::gdi {
class DrawingDevice;
}

namespace kpcontrols {

class FernGrid3;
class GridScrollBars;
struct udtRow;

// The grid's metrics, geometry and painting: a frame of the whole client
// area drawn into the off-screen surface and presented once, and the header
// row in its looks and states. The class is spread over GridMetrics.cpp
// (metrics and geometry), GridFrame.cpp (a frame and its deferral) and
// GridHeaders.cpp (headers, themes and colour helpers).
//
// All coordinates are pixels of the client area.
class GridPainter {
public:
    GridPainter(FernGrid3& grid, GridScrollBars& bars);
    ~GridPainter();

    // Tests draw into a recording surface instead of the window's.
    void setSurface(std::unique_ptr<GridSurface> surface);
    GridSurface& surface() { return *m_surface; }

    // ---- Metrics (CalcMetrics keeps them) ------------------------------------
    qint32 lCheckSize = 0;
    qint32 lImageLeft = 0;
    qint32 lTextLeft = 0;
    qint32 lImageTop = 0;
    qint32 lHeaderHeight = 0;
    quint32 lTextFlags = 0;

    // ---- Painting state -------------------------------------------------------
    bool bRedrawPending = false;
    bool bLayoutPending = false;
    qint32 lPaintRow = 0;
    // Reused as every cell's clip region.
    platform::gdi::Rect hClipRgn{};
    // The grid's window holds the keyboard focus (kept by the window messages).
    bool bHasFocus = false;

    // ---- Header state ---------------------------------------------------------
    qint32 lHotHeaderCol = -1;
    qint32 lPressedHeaderCol = -1;
    platform::gdi::ThemeHandle hHeaderTheme = 0;

    // ---- Metrics and geometry (GridMetrics.cpp) -------------------------------
    void CalcMetrics();
    qint32 RowHeightPixels() const;
    qint32 HeaderHeight() const;
    qint32 RowAtY(float y) const;
    qint32 ColumnAtX(float x) const;
    struct CellSpan {
        qint32 left = -1;
        qint32 width = 0;
        bool hasWidth = false;
    };
    CellSpan CellBounds(qint32 column) const;
    platform::gdi::Rect CheckBoxRect(qint32 storedRow, qint32 column, qint32 top) const;
    qint32 ItemsVisible() const;
    qint32 RowTop(qint32 index) const;
    // The first column shown and the top row: the scroll positions.
    qint32 firstColumnShown() const;
    qint32 topRow() const;

    // ---- Drawing helpers --------------------------------------------------------
    // An OLE colour as 0x00BBGGRR, or -1 when it names no colour.
    static qint32 TranslateColor(platform::OleColor colour);
    void FillRectColor(platform::gdi::DrawingDevice& dc, const platform::gdi::Rect& r, qint32 colour, bool fill,
                       bool stripe);
    static void DrawLine(platform::gdi::DrawingDevice& dc, int x1, int y1, int x2, int y2, qint32 colour,
                         qint32 width);
    static void DrawCellText(platform::gdi::DrawingDevice& dc, const QString& text, platform::gdi::Rect r,
                             quint32 format);

    // ---- Frames (GridFrame.cpp) -------------------------------------------------
    void DrawGrid(bool bForceRedraw);
    void RefreshOrDefer();
    void Refresh();
    // The Redraw property was set (its value is stored already).
    void redrawSet(bool redraw);
    qint32 framesPainted() const { return m_framesPainted; }

    // ---- Headers (GridHeaders.cpp) ----------------------------------------------
    qint32 DrawHeaders(platform::gdi::DrawingDevice& dc);
    void DrawHeaderCell(platform::gdi::DrawingDevice& dc, qint32 column, qint32 state);
    bool DrawThemeHeader(platform::gdi::DrawingDevice& dc, const QString& themeClass, int part, int state,
                         const platform::gdi::Rect& r, bool close);
    void DrawXPHeader(platform::gdi::DrawingDevice& dc, platform::gdi::Rect r, int state);
    void DrawOfficeHeader(platform::gdi::DrawingDevice& dc, platform::gdi::Rect r, int state);
    static void DrawSortArrow(platform::gdi::DrawingDevice& dc, int x, int y, int width, int lines, qint32 order);
    static void FillGradient(platform::gdi::DrawingDevice& dc, const platform::gdi::Rect& r, qint32 colour1,
                             qint32 colour2, bool vertical);
    static qint32 InvertColor(platform::OleColor colour);
    static qint16 SignedWord(qint32 n);
    // Header states outside a frame, drawn into the surface and shown at once.
    void showHeadersNormal();
    void showHeaderCell(qint32 column, qint32 state);

private:
    struct FrameScope;
    // One frame's body; false when a failure ended it early.
    void paintFrame(platform::gdi::DrawingDevice& dc, qint32 hDC);
    void paintRows(platform::gdi::DrawingDevice& dc, qint32 hDC, qint32 firstShown, qint32 last, qint32 total,
                   qint32& y);
    void paintCell(platform::gdi::DrawingDevice& dc, qint32 hDC, const udtRow& row, qint32 storedRow, qint32 column,
                   qint32 x, qint32 y, qint32 h, bool band, double imageX);
    void paintGridLines(platform::gdi::DrawingDevice& dc, qint32 firstShown, qint32 bottom, qint32 colour);
    void paintFocus(platform::gdi::DrawingDevice& dc, qint32 total);
    void drawRowImage(qint32 hDC, const udtRow& row, qint32 y, bool band, double imageX);
    // Presents the surface and restores what a frame changed.
    int clientWidth() const;
    int clientHeight() const;

    FernGrid3& m_grid;
    GridScrollBars& m_bars;
    std::unique_ptr<GridSurface> m_surface;
    bool m_inFrame = false;
    bool m_frameAskedInFrame = false;
    qint32 m_framesPainted = 0;
};

} // namespace kpcontrols
