// Hosts a look-up field on a form over the sample customers, opens its list
// with the drop button as the user does, types a filter, sorts the names
// descending with two header clicks and saves a picture of the form with
// the open list under the field.
//
//     lookup_shot <picture.png>

#include "controls/grid/FernGrid3.h"
#include "controls/grid/frmDataPicker.h"
#include "controls/grid/kpDataPicker.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/DatabaseConnection.h"
#include "platform/controls/TextBox.h"
#include "platform/forms/ModalShow.h"
#include "tests/shots/ShotHost.h"
#include "tests/support/FakeServices.h"
#include "tests/support/SampleDatabase.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

namespace {

using namespace kpcontrols;
namespace shots = testsupport::shots;

// The host form and, over it, the list window where it lies on the screen.
QImage formWithOpenList(QWidget& form, QWidget& list)
{
    // The list is a window of its own, so both rectangles are in screen coordinates and the
    // picture is their union: a form at (40,40) 420x300 and a list at (130,70) 400x300 give
    // 490x330, form drawn at (0,0), list at (90,30).
    const QRect formRect(form.mapToGlobal(QPoint()), form.size());
    const QRect listRect(list.mapToGlobal(QPoint()), list.size());
    const QRect all = formRect.united(listRect);
    QImage shot(all.size(), QImage::Format_ARGB32);
    // Grey marks where neither window lies; the list is painted second so it covers the form.
    shot.fill(QColor(0x60, 0x60, 0x60));
    QPainter painter(&shot);
    painter.drawPixmap(formRect.topLeft() - all.topLeft(), form.grab());
    painter.drawPixmap(listRect.topLeft() - all.topLeft(), list.grab());
    return shot;
}

void headerClick(testsupport::FakeServices& fake, frmDataPicker& window, qint32 col)
{
    // Well apart, so that the two clicks do not make a double-click.
    fake.advance(1000);
    // cellBounds gives the column's left edge and width on the surface; the click lands at its
    // middle, 5 pixels down in the header.
    const auto [left, width] = window.listEntries().entryPoints().cellBounds(col);
    QTest::mouseClick(window.listEntries().surface(), Qt::LeftButton, {}, QPoint(left + width / 2, 5));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: lookup_shot <picture.png>\n");
        return 2;
    }
    QApplication app(argc, argv);
    testsupport::FakeServices fake;
    // The sample SQLite file is made in a temporary folder that lives until main returns.
    QTemporaryDir folder;
    auto connection = std::make_shared<platform::DatabaseConnection>();
    if (!connection->open({QStringLiteral("QSQLITE"), testsupport::createSampleSqliteFile(folder.path())})) {
        std::fprintf(stderr, "lookup_shot: %s\n", qPrintable(connection->lastError()));
        return 1;
    }

    platform::forms::Form form;
    form.setWindowTitle(QStringLiteral("lookup_shot"));
    form.setGeometry(40, 40, 420, 300);
    std::vector<std::unique_ptr<platform::forms::Label>> labels;
    shots::caption(form, labels, QStringLiteral("Customer:"), QPoint(16, 26));
    auto* field = shots::site<kpDataPicker>(form, QStringLiteral("kpCustomer"), QRect(90, 20, 290, 27));
    field->setDropDBCon(connection);
    field->setSQLFields(QStringLiteral("id, name, city"));
    field->setSQLTable(QStringLiteral("customers"));
    field->setSQLWhereFields(QStringLiteral("name"));
    field->setSQLWhereSeparator(QStringLiteral(","));
    // Indexes count in the SQLFields list: 0 is id, the bound value, and 1 is name, the one
    // displayed.
    field->setBoundFieldIndex(0);
    field->setDisplayFieldIndex(1);
    field->setDropCaption(QStringLiteral("Select Customer"));
    field->AddColumn(QStringLiteral("Id"), 56, fgAlignLeftCenter, fgString, {});
    field->AddColumn(QStringLiteral("Name"), 180, fgAlignLeftCenter, fgString, {});
    field->AddColumn(QStringLiteral("City"), 110, fgAlignLeftCenter, fgString, {});
    // A current value before opening, so the field shows a customer under the open list.
    field->setDisplayData(QStringLiteral("Customer 12"));
    field->setBoundData(QStringLiteral("12"));
    form.show();
    QApplication::processEvents();

    QImage shot;
    // The hook receives the form the drop button shows modally; every step on the open list runs
    // inside it, and it closes the window once the picture is taken.
    platform::forms::ScopedModalHook hook([&](platform::forms::Form& shown) {
        // A reference dynamic_cast throws std::bad_cast if the shown form is not the picker.
        auto& window = dynamic_cast<frmDataPicker&>(shown);
        QApplication::setActiveWindow(&window);
        fake.advance(1); // the first load
        window.txtFilter().setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(&window.txtFilter(), QStringLiteral("Customer 1"));
        // Advancing by kFilterWait lets the picker's wait after typing run out before the headers
        // are clicked.
        fake.advance(frmDataPicker::kFilterWait);
        // Column 1 is Name, counted from 0 in AddColumn order.
        headerClick(fake, window, 1);
        headerClick(fake, window, 1);
        window.listEntries().surface()->setFocus();
        // Two Down keys move the current row two rows down the filtered list.
        for (int i = 0; i < 2; ++i)
            QTest::keyClick(window.listEntries().surface(), Qt::Key_Down);
        QApplication::processEvents();
        shot = formWithOpenList(form, window);
        window.close();
    });
    // The click on the drop button opens the list and so runs the hook.
    QTest::mouseClick(&field->cmdPicker(), Qt::LeftButton);

    // The picture stays null if the hook never ran.
    if (shot.isNull()) {
        std::fprintf(stderr, "lookup_shot: the list did not open\n");
        return 1;
    }
    if (!shot.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "lookup_shot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
