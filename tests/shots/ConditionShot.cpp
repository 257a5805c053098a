// Opens the condition dialog from a WHILECNT block of the main window as the
// user does, with two clauses built, opens the operator list of the second
// clause and saves a picture of the dialog with the open list.
//
//     condition_shot <picture.png>

#include "app/editor/frmCondition.h"
#include "app/editor/frmMain.h"
#include "app/model/BlockKey.h"
#include "app/model/ComponentType.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/GridView.h"
#include "platform/forms/ModalShow.h"
#include "platform/gdi/FormFonts.h"
#include "tests/app/LibraryStore.h"
#include "tests/support/FakeServices.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTest>

#include <cstdio>

namespace {

using namespace ostrel;
using namespace ostrel::testing;

// A block added in front of the placeholder, as a drop adds it.
int addBlock(frmMain& window, const QString& kind)
{
    const int n = ++window.state().nextComponentId;
    window.model().addComponentRow(componentKey(n), componentKey(n), kind);
    window.model().LoadAttrValues(qint16(n));
    platform::TreeModel& tree = window.treeModel();
    platform::TreeNode* node =
        tree.add(tree.find(QStringLiteral("DRAGDROP")), platform::TreeRelationship::Previous, componentKey(n),
                 QString(), kind, kind);
    if (kind.startsWith(QLatin1String("WHILE"))) {
        ++window.state().nextComponentId;
        tree.add(node, platform::TreeRelationship::Next, endPartKey(n), QString(), "END" + kind,
                 "END" + kind);
    }
    return n;
}

// The dialog and, where it lies over it, the drop-down list's own window.
QImage dialogWithOpenList(frmCondition& dialog, platform::ComboBox& list)
{
    QImage shot = dialog.grab().toImage();
    QWidget* popup = list.view()->window();
    if (popup && popup->isVisible() && popup != &dialog) {
        QPainter painter(&shot);
        painter.drawPixmap(popup->mapToGlobal(QPoint()) - dialog.mapToGlobal(QPoint()), popup->grab());
    }
    return shot;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: condition_shot <picture.png>\n");
        return 2;
    }
    QApplication app(argc, argv);
    platform::gdi::installFormFonts();
    testsupport::FakeServices fake;

    frmMain window(libraryStore(), Settings());
    window.show();
    for (const char* name : {"CHAR1", "INT2"}) {
        const int v = addBlock(window, ComponentType::VARIABLE);
        window.model().setAttrValue(qint16(v), QStringLiteral("VARIABLE NAME"), QString::fromLatin1(name));
    }
    const int loop = addBlock(window, ComponentType::WHILECNT);
    window.model().setAttrValue(qint16(loop), QStringLiteral("Condition"),
                                QStringLiteral("CHAR1 == 5 AND INT2 < 300 "));
    window.oTree_NodeClick(window.treeModel().find(componentKey(loop)));

    QImage shot;
    platform::forms::ScopedModalHook hook([&](platform::forms::Form& form) {
        auto& dialog = dynamic_cast<frmCondition&>(form);
        QApplication::processEvents();
        // The second clause's operator, as a click opens it, with its list down.
        platform::GridView& grid = dialog.condGrid();
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.cellRect(2, 1).center());
        dialog.cmbOperator().showPopup();
        QApplication::processEvents();
        shot = dialogWithOpenList(dialog, dialog.cmbOperator());
        dialog.cmbOperator().hidePopup();
        dialog.cmdCancel_Click();
    });
    platform::GridView& view = window.attributeGrid();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.cellRect(1, 1).center());

    if (shot.isNull()) {
        std::fprintf(stderr, "the dialog did not open\n");
        return 1;
    }
    if (!shot.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
