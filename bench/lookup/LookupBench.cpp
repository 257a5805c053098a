// The look-up field over 100,000 SQLite records, timed through the steps its
// drop window runs: the statement and its count, one placeholder row per
// record, and the first frame, whose cells are read from the records as the
// grid draws them; then one filter keystroke's re-query once its wait has
// ended, for a filter that keeps about 1% and one that keeps about 50%.
//
//     lookup_bench    (prints lookup_100k_first_rows_ms,
//                      lookup_100k_keystroke_1pct_ms, lookup_100k_keystroke_50pct_ms)

#include "bench/BenchTiming.h"
#include "controls/grid/FernGrid3.h"
#include "controls/grid/kpDataPicker.h"
#include "platform/controls/DatabaseConnection.h"
#include "platform/controls/RecordCursor.h"
#include "platform/core/VariantConvert.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

using kpcontrols::FernGrid3;
using kpcontrols::kpDataPicker;

namespace {

constexpr int kRecords = 100000;

// Every record's name holds "even" or "odd"; one in a hundred also "rare".
bool writeTable(const QString& path)
{
    platform::DatabaseConnection connection;
    if (!connection.open({QStringLiteral("QSQLITE"), path}))
        return false;
    QSqlDatabase db = connection.database();
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT, city TEXT)")))
        return false;
    db.transaction();
    q.prepare(QStringLiteral("INSERT INTO items VALUES (?, ?, ?)"));
    for (int id = 1; id <= kRecords; ++id) {
        q.bindValue(0, id);
        q.bindValue(1, QStringLiteral("Item %1 %2%3")
                           .arg(id, 6, 10, QLatin1Char('0'))
                           .arg(id % 2 == 0 ? QStringLiteral("even") : QStringLiteral("odd"))
                           .arg(id % 100 == 0 ? QStringLiteral(" rare") : QString()));
        q.bindValue(2, QStringLiteral("City %1").arg(id % 37));
        if (!q.exec())
            return false;
    }
    return db.commit();
}

// A grid as the drop window lays out its list at the default size.
platform::com::Ref<FernGrid3> newListGrid(kpDataPicker& field)
{
    platform::com::Ref<FernGrid3> grid(new FernGrid3);
    grid->runInitProperties();
    grid->setExtent(445 * 15.0, 181 * 15.0);
    grid->setRowHeightMin(21);
    grid->connectEvents(FernGrid3::kEventInterfaceId, [&field](platform::com::MemberId id, platform::com::Arguments& args) {
        if (id != FernGrid3::Events::BeforeDrawText)
            return;
        QString text = platform::toText(args[2]);
        field.GetCellTextToDisplay(platform::toLong(args[0]), platform::toLong(args[1]), text);
        args[2] = text;
    });
    field.attachDropWindow(grid.get(), {});
    return grid;
}

// One placeholder row per record, the display column in dark blue; turning
// Redraw on draws the first frame.
void fillPlaceholderRows(FernGrid3& grid, const kpDataPicker& field)
{
    grid.setRedraw(false);
    grid.Clear();
    for (qint32 i = 0; i < field.GetCurRecCount(); ++i) {
        grid.AddItem(QStringLiteral("Loading..."));
        grid.setCellForeColor(i, field.DisplayFieldIndex(), platform::OleColor(0xC00000));
    }
    grid.setRedraw(true);
}

// As the drop window unloads: the grid goes, the records are let go.
void closeDropWindow(kpDataPicker& field)
{
    field.detachDropWindow();
    field.DropRS()->close();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("items.sqlite"));
    if (!folder.isValid() || !writeTable(path)) {
        std::fprintf(stderr, "lookup_bench: cannot write the table\n");
        return 1;
    }
    auto connection = std::make_shared<platform::DatabaseConnection>();
    connection->open({QStringLiteral("QSQLITE"), path});

    platform::com::Ref<platform::com::Object> object = kpDataPicker::create();
    kpDataPicker& field = *dynamic_cast<kpDataPicker*>(object.query<platform::com::Control>().get());
    field.setDropDBCon(connection);
    field.setSQLFields(QStringLiteral("id, name, city"));
    field.setSQLTable(QStringLiteral("items"));
    field.setSQLWhereFields(QStringLiteral("name,city"));
    field.setSQLWhereSeparator(QStringLiteral(","));
    field.setSQLOrderBy(QStringLiteral("id"));
    field.setDisplayFieldIndex(1);
    field.AddColumn(QStringLiteral("Id"), 60, kpcontrols::fgAlignLeftCenter, kpcontrols::fgString, {});
    field.AddColumn(QStringLiteral("Name"), 220, kpcontrols::fgAlignLeftCenter, kpcontrols::fgString, {});
    field.AddColumn(QStringLiteral("City"), 120, kpcontrols::fgAlignLeftCenter, kpcontrols::fgString, {});

    // Each drop builds a new window, so each run a new grid.
    const double firstRows = bench::medianMs(5, [&](bench::Stopwatch& watch) {
        field.setSQLFilterString({});
        auto grid = newListGrid(field);
        watch.start();
        field.LoadData();
        field.LoadColumnHeaders();
        fillPlaceholderRows(*grid, field);
        watch.stop();
        closeDropWindow(field);
    });
    bench::printFigure("lookup_100k_first_rows_ms", firstRows, "ms");

    const struct {
        const char* figure;
        const char* filter;
    } keystrokes[] = {
        {"lookup_100k_keystroke_1pct_ms", "rare"},
        {"lookup_100k_keystroke_50pct_ms", "even"},
    };
    for (const auto& k : keystrokes) {
        const double ms = bench::medianMs(7, [&](bench::Stopwatch& watch) {
            field.setSQLFilterString({});
            auto grid = newListGrid(field);
            field.LoadData();
            field.LoadColumnHeaders();
            fillPlaceholderRows(*grid, field);
            watch.start();
            field.setSQLFilterString(QString::fromLatin1(k.filter));
            field.LoadData();
            fillPlaceholderRows(*grid, field);
            watch.stop();
            closeDropWindow(field);
        });
        bench::printFigure(k.figure, ms, "ms");
    }
    return 0;
}
