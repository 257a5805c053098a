// The look-up field over 100,000 SQLite records with its real drop window,
// driven as a user drives it, in virtual time:
// - drop to the first drawn record texts: the drop button's click until the
//   window's first load (statement and count, one placeholder row per
//   record, the first frame with its cells read from the records) is on
//   screen;
// - one filter keystroke: from the end of the 400 ms wait to the redrawn
//   list, for a filter that keeps about 1% and one that keeps about 50%.
//
//     lookup_bench    (prints lookup_100k_first_rows_ms,
//                      lookup_100k_keystroke_1pct_ms, lookup_100k_keystroke_50pct_ms)

#include "bench/BenchTiming.h"
#include "controls/grid/frmDataPicker.h"
#include "controls/grid/kpDataPicker.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/DatabaseConnection.h"
#include "platform/controls/TextBox.h"
#include "platform/forms/Form.h"
#include "platform/forms/ModalShow.h"
#include "tests/support/FakeServices.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <memory>

using kpcontrols::frmDataPicker;
using kpcontrols::kpDataPicker;

namespace {

const int kRecords = bench::sized(100000, 1000);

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

kpDataPicker& siteField(platform::forms::Form& form, std::shared_ptr<platform::DatabaseConnection> connection)
{
    auto* field = new kpDataPicker;
    platform::forms::Extender* ext = form.siteControl(
        platform::com::Ref<platform::com::Object>(static_cast<platform::com::Control*>(field)), QStringLiteral("kpItem"));
    ext->move(20 * 15, 20 * 15, 290 * 15, 27 * 15);
    field->setDropDBCon(std::move(connection));
    field->setSQLFields(QStringLiteral("id, name, city"));
    field->setSQLTable(QStringLiteral("items"));
    field->setSQLWhereFields(QStringLiteral("name,city"));
    field->setSQLWhereSeparator(QStringLiteral(","));
    field->setSQLOrderBy(QStringLiteral("id"));
    field->setBoundFieldIndex(0);
    field->setDisplayFieldIndex(1);
    field->AddColumn(QStringLiteral("Id"), 60, kpcontrols::fgAlignLeftCenter, kpcontrols::fgString, {});
    field->AddColumn(QStringLiteral("Name"), 220, kpcontrols::fgAlignLeftCenter, kpcontrols::fgString, {});
    field->AddColumn(QStringLiteral("City"), 120, kpcontrols::fgAlignLeftCenter, kpcontrols::fgString, {});
    return *field;
}

// One drop: `inWindow` runs in the shown window before its first load.
void drop(kpDataPicker& field, const std::function<void(frmDataPicker&)>& inWindow)
{
    platform::forms::ScopedModalHook hook([&](platform::forms::Form& shown) {
        auto& window = dynamic_cast<frmDataPicker&>(shown);
        QApplication::setActiveWindow(&window);
        inWindow(window);
        window.cmdCancel().click();
    });
    QTest::mouseClick(&field.cmdPicker(), Qt::LeftButton);
}

} // namespace

// A figure of a run that did not show the records it should is no figure.
void expectRecords(const kpDataPicker& field, qint32 count)
{
    if (field.GetCurRecCount() != count) {
        std::fprintf(stderr, "lookup_bench: %d records listed, %d expected\n", field.GetCurRecCount(), count);
        std::exit(1);
    }
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    testsupport::FakeServices fake;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("items.sqlite"));
    auto connection = std::make_shared<platform::DatabaseConnection>();
    if (!folder.isValid() || !writeTable(path) || !connection->open({QStringLiteral("QSQLITE"), path})) {
        std::fprintf(stderr, "lookup_bench: cannot write the table\n");
        return 1;
    }
    platform::forms::Form form;
    form.setGeometry(40, 40, 420, 300);
    kpDataPicker& field = siteField(form, connection);
    form.show();
    QApplication::processEvents();

    // Each drop builds its window anew: the click and the window's building
    // are part of the figure.
    const double firstRows = bench::medianMs(5, [&](bench::Stopwatch& watch) {
        watch.start();
        drop(field, [&](frmDataPicker&) {
            fake.advance(1);
            QApplication::processEvents();
            watch.stop();
            expectRecords(field, kRecords);
        });
    });
    bench::printFigure("lookup_100k_first_rows_ms", firstRows, "ms");

    const struct {
        const char* figure;
        const char* filter;
        qint32 matches;
    } keystrokes[] = {
        {"lookup_100k_keystroke_1pct_ms", "rare", kRecords / 100},
        {"lookup_100k_keystroke_50pct_ms", "even", kRecords / 2},
    };
    for (const auto& k : keystrokes) {
        const double ms = bench::medianMs(7, [&](bench::Stopwatch& watch) {
            drop(field, [&](frmDataPicker& window) {
                fake.advance(1);
                window.txtFilter().setFocus(Qt::MouseFocusReason);
                QTest::keyClicks(&window.txtFilter(), QString::fromLatin1(k.filter));
                fake.advance(frmDataPicker::kFilterWait - 1);
                watch.start();
                fake.advance(1);
                QApplication::processEvents();
                watch.stop();
                expectRecords(field, k.matches);
            });
        });
        bench::printFigure(k.figure, ms, "ms");
    }
    return 0;
}
