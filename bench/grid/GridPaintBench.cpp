// The cost of one forced frame of the list grid: a page of rows of a grid
// holding 100,000 rows in five columns, painted into the grid's surface
// with stripes, check boxes and a formatted column.
//
//     grid_paint_bench    (prints grid_paint_page_ms)

#include "bench/BenchTiming.h"
#include "controls/grid/FernGrid3.h"
#include "controls/grid/GridParts.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::com::Ref<kpcontrols::FernGrid3> grid(new kpcontrols::FernGrid3);
    grid->runInitProperties();
    grid->setExtent(800 * 15.0, 600 * 15.0);
    grid->setRedraw(false);
    grid->setCheckBoxes(true);
    grid->setStriped(true);
    grid->AddColumn(QStringLiteral("Name"), 200);
    grid->AddColumn(QStringLiteral("Amount"), 120, kpcontrols::fgAlignRightCenter, kpcontrols::fgNumeric,
                    QStringLiteral("#,##0.00"));
    grid->AddColumn(QStringLiteral("Code"), 120);
    grid->AddColumn(QStringLiteral("Done"), 80, kpcontrols::fgAlignCenterCenter, kpcontrols::fgBoolean);
    grid->AddColumn(QStringLiteral("Note"), 200);
    const int rows = bench::sized(100000, 1000);
    for (int i = 0; i < rows; ++i)
        grid->AddItem(QStringLiteral("Row %1\t%2\tC%3\t\tnote %1").arg(i).arg(i * 1.25).arg(i % 97));
    grid->setRedraw(true);
    grid->parts().bars.SetScrollValue(kpcontrols::GridScrollBars::Vertical, rows / 2);

    const double ms = bench::medianMs(21, [&](bench::Stopwatch& watch) {
        watch.start();
        grid->DrawGrid(true);
        watch.stop();
    });
    bench::printFigure("grid_paint_page_ms", ms, "ms");
    return 0;
}
