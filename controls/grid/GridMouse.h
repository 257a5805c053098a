#pragma once

#include "platform/core/Variant.h"

#include <QString>
#include <QtGlobal>

namespace kpcontrols {

class FernGrid3;
class GridPainter;
class GridScrollBars;

// The mouse over the grid: pressed and hot headers, column resizing by a
// header edge, row and cell check boxes, selection by press and by drag
// with automatic scrolling, the current cell, edit and sort clicks, and the
// host's mouse events. Coordinates are pixels of the client area.
class GridMouse {
public:
    // Turns of a drag auto-scroll are this many milliseconds apart.
    static constexpr quint32 kAutoScrollPause = 25;
    static constexpr qint16 kUp = 1;
    static constexpr qint16 kDown = 2;

    GridMouse(FernGrid3& grid, GridPainter& painter, GridScrollBars& bars);
    ~GridMouse();

    qint32 lMouseDownRow = -1;
    bool bMouseDownInGrid = false;
    qint32 lResizeCol = -1;
    qint32 lResizeLeft = 0;
    qint32 nAutoScroll = 0;

    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseMove(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);
    void Click();
    void DblClick();
    QString HitTest(float X, float Y, platform::Variant& lCol, platform::Variant& lRow);

    void AutoScrollLoop(qint16 direction);
    bool autoScrollRunning() const { return m_loopRunning; }

    // Part of every reset of the rows: no pointer state refers to a row.
    void resetPointerState();
    // The instance ends: a running auto-scroll stops at its next turn.
    void terminate();

private:
    void leftPress(int shift, float x, float y, qint32 col, bool& selectionChanged);
    void headerPress(qint32 col);
    bool pressCellCheckBox(qint32 col, float x, float y);
    bool selectByPress(int shift);
    void otherPress(qint32 col, bool& selectionChanged);
    void followHeaders(int button, float y);
    void chooseCursor(float x);
    void resizeColumn(float x);
    void dragSelection(int shift, float y);
    bool autoScrollTurn(qint16 direction);
    qint32 highestTop() const;
    void raiseMouse(qint32 event, int button, int shift, float x, float y);

    FernGrid3& m_grid;
    GridPainter& m_painter;
    GridScrollBars& m_bars;
    bool m_loopRunning = false;
    bool m_terminated = false;
};

} // namespace kpcontrols
