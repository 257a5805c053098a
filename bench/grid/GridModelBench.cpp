// The grid's data model at 100,000 rows of five columns: adding the rows,
// sorting them by each column type, and the memory a row takes.
#include "bench/BenchTiming.h"
#include "controls/grid/FernGrid3.h"

#include <QApplication>

#include <malloc.h>

#include <random>

namespace {

using kpcontrols::FernGrid3;

const int kRows = bench::sized(100000, 1000);
constexpr int kRuns = 5;

// Columns: text, number, date, check box, the host's own order.
platform::com::Ref<FernGrid3> makeGrid()
{
    auto grid = platform::com::Ref<FernGrid3>(new FernGrid3);
    grid->runInitProperties();
    grid->AddColumn("Name", 100, kpcontrols::fgAlignLeftCenter, kpcontrols::fgString);
    grid->AddColumn("Amount", 60, kpcontrols::fgAlignRightCenter, kpcontrols::fgNumeric);
    grid->AddColumn("Due", 80, kpcontrols::fgAlignLeftCenter, kpcontrols::fgDate);
    grid->AddColumn("Done", 20, kpcontrols::fgAlignCenterCenter, kpcontrols::fgBoolean);
    grid->AddColumn("Code", 60, kpcontrols::fgAlignLeftCenter, kpcontrols::fgCustom);
    return grid;
}

// The same pseudo-random rows every run.
std::vector<QString> rowTexts()
{
    std::mt19937 random(19);
    std::vector<QString> items;
    items.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        const auto r = random();
        items.push_back(QStringLiteral("Item %1\t%2\t%3/%4/%5\t\tC%6")
                            .arg(r % 99991)
                            .arg(double(r % 100000) / 100.0)
                            .arg(1 + r % 12)
                            .arg(1 + (r >> 4) % 28)
                            .arg(1990 + (r >> 9) % 40)
                            .arg(r % 997));
    }
    return items;
}

// As a host adds rows in bulk: painting held back until the last row.
void fill(FernGrid3& grid, const std::vector<QString>& items)
{
    grid.setRedraw(false);
    for (int i = 0; i < kRows; ++i)
        grid.AddItem(items[static_cast<std::size_t>(i)], 0, i % 3 == 0);
    grid.setRedraw(true);
}

void sortFigure(const char* name, int col, const std::vector<QString>& items)
{
    const double ms = bench::medianMs(kRuns, [&](bench::Stopwatch& watch) {
        auto grid = makeGrid();
        fill(*grid, items);
        watch.start();
        grid->Sort(col, 1);
        watch.stop();
    });
    bench::printFigure(name, ms, "ms");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const std::vector<QString> items = rowTexts();

    const double addMs = bench::medianMs(kRuns, [&](bench::Stopwatch& watch) {
        auto grid = makeGrid();
        watch.start();
        fill(*grid, items);
        watch.stop();
    });
    bench::printFigure("grid_add_100k_ms", addMs, "ms");

    sortFigure("grid_sort_100k_text_ms", 0, items);
    sortFigure("grid_sort_100k_number_ms", 1, items);
    sortFigure("grid_sort_100k_date_ms", 2, items);
    sortFigure("grid_sort_100k_checked_ms", 3, items);
    // The host's comparison: a handler that compares the two texts.
    const double customMs = bench::medianMs(1, [&](bench::Stopwatch& watch) {
        auto grid = makeGrid();
        fill(*grid, items);
        grid->connectEvents(FernGrid3::kEventInterfaceId, [](platform::com::MemberId id, platform::com::Arguments& a) {
            if (id == FernGrid3::Events::CustomSort)
                a[4] = a[2].toString() < a[3].toString();
        });
        watch.start();
        grid->Sort(4, 1);
        watch.stop();
    });
    bench::printFigure("grid_sort_100k_custom_ms", customMs, "ms");

    // Heap bytes the rows take, the grid's own fixed part left out.
    auto grid = makeGrid();
    const std::size_t before = mallinfo2().uordblks;
    fill(*grid, items);
    const std::size_t after = mallinfo2().uordblks;
    bench::printFigure("grid_bytes_per_row", double(after - before) / kRows, "bytes");
    return 0;
}
