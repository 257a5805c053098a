// Hosts the list grid on a form and saves a picture of it in use: rows
// selected by dragging the mouse over them and the in-cell editor open on a
// cell with a changed text.
//
//     grid_edit_shot <picture.png>

#include "controls/grid/FernGrid3.h"
#include "controls/grid/GridEditor.h"
#include "controls/grid/GridMouse.h"
#include "controls/grid/GridParts.h"
#include "platform/controls/TextBox.h"
#include "platform/forms/Form.h"
#include "tests/support/FakeServices.h"

#include <QApplication>
#include <QImage>

#include <cstdio>

namespace {

namespace forms = platform::forms;
using namespace kpcontrols;

constexpr double kTwips = 15;

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: grid_edit_shot <picture.png>\n");
        return 2;
    }
    QApplication app(argc, argv);
    testsupport::FakeServices fake;

    forms::Form form;
    form.setWindowTitle(QStringLiteral("grid_edit_shot"));
    form.resize(470, 230);
    form.setUserMode(true);
    platform::PropertyBag stored;
    stored.writeProperty(QStringLiteral("MultiSelect"), true, false);
    stored.writeProperty(QStringLiteral("Editable"), true, false);
    form.setStoredSettings(QStringLiteral("listParts"), -1, stored);
    forms::Extender* ext = form.siteControl(FernGrid3::create(), QStringLiteral("listParts"));
    ext->move(10 * kTwips, 10 * kTwips, 450 * kTwips, 210 * kTwips);
    auto* grid = dynamic_cast<FernGrid3*>(ext->sited());
    if (!grid) {
        std::fprintf(stderr, "grid_edit_shot: the grid could not be sited\n");
        return 1;
    }

    grid->AddColumn(QStringLiteral("Part"), 150, fgAlignLeftCenter, fgString);
    grid->AddColumn(QStringLiteral("Port"), 80, fgAlignCenterCenter, fgString);
    grid->AddColumn(QStringLiteral("Value"), 90, fgAlignRightCenter, fgNumeric);
    grid->AddColumn(QStringLiteral("Note"), 120, fgAlignLeftCenter, fgString);
    const char* rows[] = {
        "Left motor\tA\t255\tforward",  "Right motor\tB\t250\tforward", "Line sensor\t1\t512\tbottom row",
        "Light sensor\t2\t180\t",        "Buzzer\tC\t440\ttune",         "Switch\t3\t1\tpressed",
        "Infrared\t4\t36\tremote",       "LCD\tD\t16\ttwo lines",
    };
    for (const char* row : rows)
        grid->AddItem(QString::fromUtf8(row));

    form.show();
    app.processEvents();

    // Drag from the second row to the fourth, as a user selects rows.
    GridMouse& mouse = grid->parts().mouse;
    GridPainter& painter = grid->parts().painter;
    const float x = float(painter.CellBounds(0).left + 40);
    mouse.MouseDown(1, 0, x, float(painter.RowTop(1) + 4));
    mouse.MouseMove(1, 0, x, float(painter.RowTop(2) + 4));
    mouse.MouseMove(1, 0, x, float(painter.RowTop(3) + 4));
    mouse.MouseUp(1, 0, x, float(painter.RowTop(3) + 4));
    // Then open the editor on a cell of the row below and type into it.
    grid->editor().EditCell(5, 3);
    grid->editor().txtEdit->setText(QStringLiteral("held down"));
    app.processEvents();

    const QImage shot = form.grab().toImage();
    if (!shot.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "grid_edit_shot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
