#pragma once

#include "controls/grid/FernGrid3.h"

#include <algorithm>

namespace gridtest {

// The grid's metrics and scroll bars as a small fixed layout, installed in
// the grid's entry points: rows of rowHeight pixels under a header of
// headerHeight, every column colWidth wide, itemsVisible rows and
// columnsVisible columns shown at a time. Positions are clamped as the
// scroll bars clamp them.
struct FakeGridLayout {
    qint32 rowHeight = 16;
    qint32 headerHeight = 20;
    qint32 colWidth = 50;
    qint32 itemsVisible = 3;
    qint32 columnsVisible = 2;
    qint32 position[2] = {0, 0};
    int layouts = 0;

    explicit FakeGridLayout(kpcontrols::FernGrid3& grid) : m_grid(grid)
    {
        auto& e = grid.entryPoints();
        e.scrollValue = [this](int bar) { return position[bar]; };
        e.setScrollValue = [this](int bar, qint32 v) { position[bar] = std::clamp(v, 0, maximum(bar)); };
        e.scrollMin = [](int) { return 0; };
        e.scrollMax = [this](int bar) { return maximum(bar); };
        e.cellBounds = [this](qint32 col) {
            if (col < position[0])
                return std::pair<qint32, qint32>(-1, colWidth);
            return std::pair<qint32, qint32>((col - position[0]) * colWidth, colWidth);
        };
        // A little wider than the columns shown: the last one fits whole.
        e.clientWidth = [this] { return columnsVisible * colWidth + 10; };
        e.itemsVisible = [this] { return itemsVisible; };
        e.rowTop = [this](qint32 index) { return headerHeight + (index - position[1]) * rowHeight; };
        e.layoutScrollBars = [this] { ++layouts; };
        // Frames and refreshes are asked for (the grid counts the requests)
        // but not painted: the painter measures the real bars, not this layout.
        e.drawGrid = [](bool) {};
        e.refresh = [] {};
        e.refreshOrDefer = [] {};
    }

    qint32 maximum(int bar) const
    {
        if (bar == 0)
            return std::max(0, m_grid.Cols() + 1 - columnsVisible);
        return std::max(0, m_grid.ItemCount() - itemsVisible);
    }
    qint32 top() const { return position[1]; }
    qint32 firstColumn() const { return position[0]; }

private:
    kpcontrols::FernGrid3& m_grid;
};

} // namespace gridtest
