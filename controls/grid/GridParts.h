#pragma once

#include "controls/grid/GridMessages.h"
#include "controls/grid/GridMouse.h"
#include "controls/grid/GridPainter.h"
#include "controls/grid/GridScrollBars.h"

namespace kpcontrols {

class FernGrid3;

// Painting, scroll bars, window messages and the mouse of one grid, wired
// into the grid's entry points and its window's mouse handlers.
class GridParts {
public:
    explicit GridParts(FernGrid3& grid);
    ~GridParts();

    GridScrollBars bars;
    GridPainter painter;
    GridMessages messages;
    GridMouse mouse;

private:
    void install(FernGrid3& grid);
    void installMouse(FernGrid3& grid);
};

} // namespace kpcontrols
