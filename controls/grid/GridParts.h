#pragma once

#include "controls/grid/GridMessages.h"
#include "controls/grid/GridPainter.h"
#include "controls/grid/GridScrollBars.h"

namespace kpcontrols {

class FernGrid3;

// Painting, scroll bars and window messages of one grid, wired into the
// grid's entry points.
class GridParts {
public:
    explicit GridParts(FernGrid3& grid);
    ~GridParts();

    GridScrollBars bars;
    GridPainter painter;
    GridMessages messages;

private:
    void install(FernGrid3& grid);
};

} // namespace kpcontrols
