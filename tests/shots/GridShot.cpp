// Hosts the list grid on a form as a running program would and saves a
// picture of it: a column of every data type, row check boxes and images,
// stripes, a sorted header, a selected row and the focus frame.
//
//     grid_shot <picture.png>

#include "controls/grid/FernGrid3.h"
#include "controls/grid/GridParts.h"
#include "platform/controls/ImageListObject.h"
#include "platform/forms/Form.h"
#include "platform/forms/WindowHook.h"
#include "tests/support/FakeServices.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

namespace forms = platform::forms;
using namespace kpcontrols;

// Twips per pixel, the unit the extender's move takes, the same factor ShotHost calls
// kTwipsPerPixel: a 10-pixel edge becomes 150 twips.
constexpr double kTwips = 15;

// Small row pictures: a filled circle, a square and a triangle.
QImage picture(int kind, QColor colour)
{
    // Transparent ARGB so only the shape covers the row; 16 by 16 matches the size the image list
    // is created with.
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(colour.darker(150));
    // Kind 0 draws the circle, 1 the square and any other value the triangle.
    if (kind == 0)
        p.drawEllipse(2, 2, 11, 11);
    else if (kind == 1)
        p.drawRect(2, 2, 11, 11);
    else
        p.drawPolygon(QPolygon({QPoint(8, 1), QPoint(14, 14), QPoint(2, 14)}));
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: grid_shot <picture.png>\n");
        return 2;
    }
    QApplication app(argc, argv);
    testsupport::FakeServices fake;

    forms::Form form;
    form.setWindowTitle(QStringLiteral("grid_shot"));
    form.resize(620, 230);
    form.setUserMode(true);
    // Restored from stored settings, as a designed form sites it.
    platform::PropertyBag stored;
    // The bag is stored under the control's name before siteControl runs, so the grid reads these
    // settings when sited; ShotHost::site keeps the same order.
    stored.writeProperty(QStringLiteral("Checkboxes"), true, false);
    stored.writeProperty(QStringLiteral("Striped"), true, false);
    stored.writeProperty(QStringLiteral("ColumnSort"), true, false);
    form.setStoredSettings(QStringLiteral("listEntries"), -1, stored);
    forms::Extender* ext = form.siteControl(FernGrid3::create(), QStringLiteral("listEntries"));
    ext->move(10 * kTwips, 10 * kTwips, 600 * kTwips, 210 * kTwips);
    // dynamic_cast gives null when the sited object is not a FernGrid3, and the program then stops
    // with 1.
    auto* grid = dynamic_cast<FernGrid3*>(ext->sited());
    if (!grid) {
        std::fprintf(stderr, "grid_shot: the grid could not be sited\n");
        return 1;
    }

    auto images = platform::ImageListObject::create(QSize(16, 16));
    images->setParent(platform::com::Ref<platform::com::Dispatch>(form.hostObject()));
    images->add(picture(0, QColor(0x3C, 0xB3, 0x71)));
    images->add(picture(1, QColor(0x41, 0x69, 0xE1)));
    images->add(picture(2, QColor(0xFF, 0x8C, 0x00)));
    grid->setImageList(platform::com::ObjectRef(images.get()));

    // Arguments are caption, width, alignment, cell type and, for some, a format; each of the six
    // columns has a different type.
    grid->AddColumn(QStringLiteral("Name"), 130, fgAlignLeftCenter, fgString);
    grid->AddColumn(QStringLiteral("Amount"), 90, fgAlignRightCenter, fgNumeric, QStringLiteral("#,##0.00"));
    grid->AddColumn(QStringLiteral("Due"), 100, fgAlignCenterCenter, fgDate, QStringLiteral("dd mmm yyyy"));
    grid->AddColumn(QStringLiteral("Done"), 50, fgAlignCenterCenter, fgBoolean);
    grid->AddColumn(QStringLiteral("Progress"), 110, fgAlignLeftCenter, fgProgressBar);
    grid->AddColumn(QStringLiteral("Note"), 140, fgAlignLeftCenter, fgCustom);

    // One tab-separated text per row, a cell per column; Done and Progress stay empty because the
    // loop sets them, and Due is written in several date forms.
    const char* rows[] = {
        "Motor check\t1234.5\t2023-03-15\t\t\tleft and right",
        "LCD banner\t87\t3/18/2023\t\t\ttwo lines",
        "Line sensors\t2500\t25 Mar 2023\t\t\tbottom row",
        "Buzzer tune\t12.25\t2023-03-27\t\t\t",
        "Switch test\t0\tApr 4, 2023\t\t\tall three",
        "Serial echo\t640\t2023-04-15\t\t\t57600 baud",
        "IR remote\t99.9\t2023-04-24\t\t\t",
    };
    const qint16 progress[] = {100, 80, 65, 40, 20, 5, 0};
    for (int i = 0; i < 7; ++i) {
        grid->AddItem(QString::fromUtf8(rows[i]));
        // Index i % 3 + 1 cycles 1, 2, 3, 1, ... over the three pictures added above.
        grid->setItemImage(i, platform::Variant(qint32(i % 3 + 1)));
        // Even rows 0, 2, 4 and 6 get their row check box ticked.
        grid->setItemChecked(i, i % 2 == 0);
        // Column 3 is Done: rows 0 to 2 ticked, the rest clear.
        grid->setCellChecked(i, 3, i < 3);
        qint16 value = progress[i];
        grid->setCellProgressValue(i, 4, value);
    }
    grid->setCellFontBold(0, 0, true);
    grid->setCellForeColor(3, 1, platform::OleColor(0x0000C0));
    grid->setCellBackColor(5, 5, platform::OleColor(0xC0FFFF));
    // Sorts on column 0, Name, the header the picture shows sorted.
    grid->ColSort(0, true);
    // Row 2 becomes current and selected, where the selection and focus frame are drawn.
    grid->setRow(2);
    grid->setItemSelected(2, true);

    form.show();
    // Events are processed so the form is shown and laid out before the focus message reaches the
    // grid's window.
    app.processEvents();
    // The grid's window takes the keyboard focus.
    forms::sendWindowMessage(grid->window(), {forms::WindowMessageId::SetFocus, 0, 0});
    app.processEvents();

    const QImage shot = form.grab().toImage();
    if (!shot.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "grid_shot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
