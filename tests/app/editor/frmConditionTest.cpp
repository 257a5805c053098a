#include "app/editor/frmCondition.h"

#include "app/editor/AttributeEditor.h"
#include "app/editor/PalettePicture.h"
#include "app/editor/ProjectFiles.h"
#include "app/editor/ProjectFormat.h"
#include "app/editor/clsCRC.h"
#include "app/editor/frmMain.h"
#include "app/model/BlockKey.h"
#include "app/model/ComponentType.h"
#include "app/model/ConditionText.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/GridView.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/VirtualSerialPort.h"
#include "platform/core/Units.h"
#include "platform/forms/EventDispatch.h"
#include "platform/forms/ModalShow.h"
#include "tests/app/LibraryStore.h"
#include "tests/support/FakeServices.h"
#include "tests/support/MouseDriver.h"
#include "tests/support/simulator/RobotSimulator.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

namespace ostrel::testing {

namespace {

namespace K = ComponentType;

const QString kCondition = QStringLiteral("Condition");

// The main window with blocks added as drops in front of the placeholder,
// and the condition dialog opened as the user opens it: a click on the
// value of a block's "Condition" in the attribute view.
class ConditionDialogTest : public ::testing::Test {
protected:
    void SetUp() override { openWindow(); }
    void TearDown() override { closeWindow(); }
    void openWindow()
    {
        window = std::make_unique<frmMain>(libraryStore(), Settings());
        window->show();
        window->activateWindow();
        QApplication::processEvents();
    }
    void closeWindow()
    {
        window->state().isModified = false;
        window.reset();
    }

    // A block of `kind` dropped from the palette on the node `target`, as
    // the user's release drops it, with the parts of its kind; its number.
    int addBlock(const QString& kind, const QString& target = QStringLiteral("DRAGDROP"))
    {
        const int n = window->state().nextComponentId + 1;
        platform::TreeNode* on = window->treeModel().find(target);
        window->mouseState().paletteDrag = true;
        window->oTree_DragDrop(window->palettePicture(kind), window->oTree().itemRect(on).center());
        EXPECT_NE(window->treeModel().find(componentKey(n)), nullptr) << kind.toStdString();
        return n;
    }
    void declare(const char* name)
    {
        const int n = addBlock(K::VARIABLE);
        window->model().setAttrValue(qint16(n), QStringLiteral("VARIABLE NAME"), QString::fromLatin1(name));
    }
    // A block that holds `condition`, with CHAR1, INT2 and CNT1 declared.
    int conditionBlock(const QString& condition = {}, const QString& kind = K::IFCNT)
    {
        for (const char* name : {"CHAR1", "INT2", "CNT1"})
            declare(name);
        const int n = addBlock(kind);
        window->model().setAttrValue(qint16(n), kCondition, condition);
        window->state().isModified = false;
        return n;
    }
    QString condition(int n) { return window->model().getAttrValue(qint16(n), kCondition); }

    // Opens the dialog on block n; `drive` acts as the user while it is shown.
    void openCondition(int n, const std::function<void(frmCondition&)>& drive)
    {
        window->oTree_NodeClick(window->treeModel().find(componentKey(n)));
        platform::GridView& view = window->attributeGrid();
        ASSERT_EQ(window->tables().attributeGrid.text(1, 0), kCondition);
        bool shown = false;
        platform::forms::ScopedModalHook hook([&](platform::forms::Form& form) {
            shown = true;
            auto* dialog = dynamic_cast<frmCondition*>(&form);
            ASSERT_NE(dialog, nullptr);
            QApplication::processEvents();
            drive(*dialog);
        });
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.cellRect(1, 1).center());
        EXPECT_TRUE(shown);
    }

    // The user's hand on the dialog.
    static void clickCell(frmCondition& d, int row, int col)
    {
        QTest::mouseClick(d.condGrid().viewport(), Qt::LeftButton, {},
                          d.condGrid().cellRect(row, col).center());
    }
    static void pick(platform::ComboBox& list, const char* item)
    {
        ASSERT_TRUE(list.isVisible()) << item;
        const int index = list.findText(QString::fromLatin1(item));
        ASSERT_GE(index, 0) << item;
        list.setCurrentIndex(index);
    }
    static void type(frmCondition& d, const char* text)
    {
        ASSERT_TRUE(d.txtValue().isVisible()) << text;
        QTest::keyClicks(&d.txtValue(), QString::fromLatin1(text));
    }

public:
    // A button's Click as the runtime delivers it. The library's buttons
    // tell clicks apart on the system's own clock, so most tests raise the
    // Click itself; TheButtonsAnswerTheirClicks clicks them for real.
    static void press(frmCondition& d, const char* button)
    {
        const std::map<std::string, void (frmCondition::*)()> clicks{
            {"cmdDone", &frmCondition::cmdDone_Click},     {"cmdCancel", &frmCondition::cmdCancel_Click},
            {"cmdOR", &frmCondition::cmdOR_Click},         {"cmdAND", &frmCondition::cmdAND_Click},
            {"cmdDelete", &frmCondition::cmdDelete_Click},
        };
        platform::forms::runEventHandler([&] { (d.*clicks.at(button))(); });
    }

    // A real click: the library's buttons want the cursor over them.
    static void clickButton(frmCondition& d, const char* name)
    {
        QWidget* button = d.control(QString::fromLatin1(name))->window();
        const QPoint centre = button->rect().center();
        QCursor::setPos(button->mapToGlobal(centre));
        testsupport::MouseDriver::click(button, centre);
    }

protected:
    // One clause set with the editors: variable, operator, value.
    void setClause(frmCondition& d, int row, const char* variable, const char* op, const char* value)
    {
        clickCell(d, row, 0);
        pick(d.cmbVar(), variable);
        clickCell(d, row, 1);
        pick(d.cmbOperator(), op);
        clickCell(d, row, 2);
        if (d.cmbValue().isVisible())
            pick(d.cmbValue(), value);
        else
            type(d, value);
    }
    static QStringList row(const frmCondition& d, int r)
    {
        QStringList cells;
        for (int c = 0; c < 4; ++c)
            cells << d.clauses().text(r, c);
        return cells;
    }

    testsupport::FakeServices fake;
    platform::VirtualSerialPorts ports;
    platform::ScopedSerialPortProvider installedPorts{ports};
    std::unique_ptr<frmMain> window;
};

TEST_F(ConditionDialogTest, OpensModallyOverTheMainWindowWithOneRowPerClause)
{
    const int n = conditionBlock(QStringLiteral("CHAR1 == 5 AND INT2 < 300 "));
    openCondition(n, [&](frmCondition& d) {
        EXPECT_EQ(QApplication::activeModalWidget(), &d);
        EXPECT_TRUE(d.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(d.size(), QSize(platform::twipsToPixelsX(7695), platform::twipsToPixelsY(8850)));
        const QPoint offCentre = d.frameGeometry().center() - window->frameGeometry().center();
        EXPECT_LE(offCentre.manhattanLength(), 2);
        // The text editor stays open behind it with the same text.
        EXPECT_TRUE(window->attributeEditor().txtAttr().isVisible());
        EXPECT_EQ(window->attributeEditor().txtAttr().text(), "CHAR1 == 5 AND INT2 < 300 ");

        EXPECT_EQ(d.displayText(), "CHAR1 == 5 AND INT2 < 300 ");
        ASSERT_EQ(d.clauses().rows(), 3);
        EXPECT_EQ(row(d, 0), (QStringList{"Variable", "Operator", "Value", "Logical Operator"}));
        EXPECT_EQ(row(d, 1), (QStringList{"CHAR1", " == ", "5", " AND "}));
        EXPECT_EQ(row(d, 2), (QStringList{"INT2", " < ", "300", ""}));
        EXPECT_EQ(d.editRow(), 0);
        EXPECT_EQ(d.openEditor(), nullptr);
        for (const char* button : {"cmdDone", "cmdCancel", "cmdOR", "cmdAND", "cmdDelete"})
            EXPECT_NE(d.control(QString::fromLatin1(button)), nullptr) << button;
        // Declared names first, then the fixed inputs.
        EXPECT_EQ(d.cmbVar().itemText(0), "CHAR1");
        EXPECT_EQ(d.cmbVar().count(), 3 + 12);
    });
}

TEST_F(ConditionDialogTest, AConditionBuiltWithTheEditorsIsStoredByDone)
{
    const int n = conditionBlock();
    openCondition(n, [&](frmCondition& d) {
        EXPECT_EQ(d.clauses().rows(), 2); // one empty clause row
        clickCell(d, 1, 0);
        // The editor sits over the clicked cell, as wide as its column.
        const QRect cell = d.condGrid().cellRect(1, 0);
        EXPECT_EQ(d.cmbVar().pos(), d.condGrid().viewport()->mapTo(&d, cell.topLeft()));
        EXPECT_EQ(d.cmbVar().width(), cell.width());
        pick(d.cmbVar(), "CHAR1");
        clickCell(d, 1, 1);
        EXPECT_EQ(d.clauses().text(1, 0), "CHAR1"); // written when the editor was left
        pick(d.cmbOperator(), " == ");
        clickCell(d, 1, 2);
        type(d, "5");
        press(d, "cmdAND");
        EXPECT_EQ(row(d, 1), (QStringList{"CHAR1", " == ", "5", " AND "}));
        ASSERT_EQ(d.clauses().rows(), 3);
        setClause(d, 2, "INT2", " < ", "300");
        QTest::keyClick(&d.txtValue(), Qt::Key_Return);
        EXPECT_FALSE(d.txtValue().isVisible());
        EXPECT_EQ(d.displayText(), "CHAR1 == 5 AND INT2 < 300 ");
        press(d, "cmdDone");
        EXPECT_TRUE(d.isUnloaded());
    });
    EXPECT_EQ(condition(n), "CHAR1 == 5 AND INT2 < 300 ");
    EXPECT_EQ(window->treeModel().find(componentKey(n))->text(), "CHAR1 == 5 AND INT2 < 300 ");
    EXPECT_TRUE(window->state().isModified);
    EXPECT_FALSE(window->attributeEditor().txtAttr().isVisible());
    EXPECT_EQ(window->tables().attributeGrid.text(1, 1), "CHAR1 == 5 AND INT2 < 300 ");
    EXPECT_TRUE(fake.messageBoxes().empty());
}

TEST_F(ConditionDialogTest, CancelEscapeAndTheWindowsCloseKeepTheValue)
{
    const struct {
        const char* way;
        std::function<void(ConditionDialogTest&, frmCondition&)> leave;
    } kWays[] = {
        {"Cancel", [](ConditionDialogTest&, frmCondition& d) { press(d, "cmdCancel"); }},
        // The first Escape closes the variable list left open; the second leaves.
        {"Escape",
         [](ConditionDialogTest&, frmCondition& d) {
             QTest::keyClick(&d, Qt::Key_Escape);
             EXPECT_FALSE(d.isUnloaded());
             QTest::keyClick(&d, Qt::Key_Escape);
         }},
        {"the window manager's close", [](ConditionDialogTest&, frmCondition& d) { d.close(); }},
    };
    for (const auto& way : kWays) {
        SCOPED_TRACE(way.way);
        const int n = conditionBlock(QStringLiteral("CNT1 > 3 "));
        openCondition(n, [&](frmCondition& d) {
            setClause(d, 1, "CHAR1", " != ", "9");
            clickCell(d, 1, 0);
            EXPECT_EQ(d.displayText(), "CHAR1 != 9 ");
            way.leave(*this, d);
            EXPECT_TRUE(d.isUnloaded());
        });
        EXPECT_EQ(condition(n), "CNT1 > 3 ");
        EXPECT_FALSE(window->attributeEditor().txtAttr().isVisible());
        EXPECT_EQ(window->attributeRules().attrEditRow(), -1);
    }
}

// Escape as the window system delivers it: to the open drop-down when there
// is one, otherwise to the window that has the keyboard.
void pressEscape(frmCondition& d)
{
    QWidget* popup = QApplication::activePopupWidget();
    QTest::keyClick((popup ? popup : &d)->windowHandle(), Qt::Key_Escape);
    QApplication::processEvents();
}

TEST_F(ConditionDialogTest, EscapeClosesOnlyTheOpenEditorAndThenCancels)
{
    const struct {
        const char* editor;
        int row;
        int col;
        std::function<QWidget&(frmCondition&)> of;
        std::function<void(frmCondition&)> edit;
    } kEditors[] = {
        {"cmbVar", 1, 0, [](frmCondition& d) -> QWidget& { return d.cmbVar(); }, {}},
        {"cmbOperator", 2, 1, [](frmCondition& d) -> QWidget& { return d.cmbOperator(); }, {}},
        {"cmbValue", 1, 2, [](frmCondition& d) -> QWidget& { return d.cmbValue(); }, {}},
        {"cmbLogic", 1, 3, [](frmCondition& d) -> QWidget& { return d.cmbLogic(); }, {}},
        {"txtValue", 2, 2, [](frmCondition& d) -> QWidget& { return d.txtValue(); },
         [](frmCondition& d) {
             d.txtValue().selectAll();
             type(d, "77");
         }},
    };
    const QString before = QStringLiteral("Switch1 == 1 AND CHAR1 == 5 ");
    for (const auto& e : kEditors) {
        SCOPED_TRACE(e.editor);
        const int n = conditionBlock(before);
        openCondition(n, [&](frmCondition& d) {
            const QStringList row1 = row(d, 1);
            const QStringList row2 = row(d, 2);
            clickCell(d, e.row, e.col);
            QWidget& editor = e.of(d);
            ASSERT_EQ(d.openEditor(), &editor);
            if (auto* list = qobject_cast<platform::ComboBox*>(&editor)) {
                list->showPopup();
                QApplication::processEvents();
                ASSERT_TRUE(list->view()->isVisible());
                QTest::keyClick(list->view(), Qt::Key_Down); // looked at, not picked
            } else {
                e.edit(d);
            }
            pressEscape(d);
            EXPECT_FALSE(d.isUnloaded());
            EXPECT_EQ(d.openEditor(), nullptr);
            EXPECT_FALSE(editor.isVisible());
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            EXPECT_EQ(row(d, 1), row1);
            EXPECT_EQ(row(d, 2), row2);
            EXPECT_EQ(d.displayText(), before);
            // Nothing is open now: Escape is Cancel.
            pressEscape(d);
            EXPECT_TRUE(d.isUnloaded());
        });
        EXPECT_EQ(condition(n), before);
        EXPECT_FALSE(window->attributeEditor().txtAttr().isVisible());
        EXPECT_TRUE(fake.messageBoxes().empty());
    }
}

// The click on the Condition cell gives its text editor the keyboard; the
// dialog only borrows it, so the editor is still there for Done to commit
// through.
TEST_F(ConditionDialogTest, TheConditionCellsEditorWaitsUnderTheDialogForDoneOrCancel)
{
    const struct {
        const char* button;
        const char* stored;
    } kEnds[] = {
        {"cmdDone", "CHAR1 == 5 "},
        {"cmdCancel", "CNT1 > 3 "},
    };
    for (const auto& e : kEnds) {
        SCOPED_TRACE(e.button);
        const int n = conditionBlock(QStringLiteral("CNT1 > 3 "));
        openCondition(n, [&](frmCondition& d) {
            platform::TextBox& txtAttr = window->attributeEditor().txtAttr();
            EXPECT_EQ(window->focusWidget(), &txtAttr);
            EXPECT_TRUE(d.isActiveWindow());
            setClause(d, 1, "CHAR1", " == ", "5");
            clickCell(d, 1, 0);
            EXPECT_TRUE(txtAttr.isVisible());
            EXPECT_EQ(window->attributeRules().attrEditRow(), 1);
            EXPECT_EQ(condition(n), "CNT1 > 3 ");
            clickButton(d, e.button);
            EXPECT_TRUE(d.isUnloaded());
        });
        QApplication::processEvents();
        EXPECT_EQ(condition(n), e.stored);
        EXPECT_EQ(window->tables().attributeGrid.text(1, 1), e.stored);
        EXPECT_FALSE(window->attributeEditor().txtAttr().isVisible());
        EXPECT_EQ(window->attributeRules().attrEditRow(), -1);
    }
}

TEST_F(ConditionDialogTest, ANewBlockWaitsForACompleteRowAndCancelLeavesItEmpty)
{
    const int n = conditionBlock();
    openCondition(n, [&](frmCondition& d) {
        press(d, "cmdDone");
        EXPECT_FALSE(d.isUnloaded());
        clickCell(d, 1, 0);
        pick(d.cmbVar(), "CNT1");
        press(d, "cmdDone"); // operator and value missing
        EXPECT_FALSE(d.isUnloaded());
        EXPECT_EQ(d.clauses().text(1, 0), "CNT1");
        press(d, "cmdCancel");
    });
    EXPECT_EQ(condition(n), "");
    EXPECT_EQ(window->treeModel().find(componentKey(n))->text(), "SET CONDITION HERE");
}

TEST_F(ConditionDialogTest, DoneTakesATypedValueThatWasNeverLeft)
{
    const int n = conditionBlock(QStringLiteral("CHAR1 == 5 "));
    openCondition(n, [&](frmCondition& d) {
        clickCell(d, 1, 2);
        EXPECT_EQ(d.txtValue().text(), "5");
        d.txtValue().selectAll();
        type(d, "7");
        ASSERT_TRUE(d.txtValue().hasFocus());
        press(d, "cmdDone");
    });
    EXPECT_EQ(condition(n), "CHAR1 == 7 ");
}

TEST_F(ConditionDialogTest, TypedValuesAreCheckedOnceWhenLeftWithTheirMessage)
{
    const struct {
        const char* variable;
        const char* typed;
        const char* cell;
        const char* message;
    } kValues[] = {
        {"CHAR1", "300", "", "Please Enter Valid Output Value(0-255)"},
        {"CHAR1", "' '", "", "Please Enter Valid Output"},
        {"INT2", "40000", "32767", nullptr},
        {"LDR_Value", "-20", "0", nullptr},
    };
    const int n = conditionBlock();
    openCondition(n, [&](frmCondition& d) {
        for (const auto& v : kValues) {
            SCOPED_TRACE(std::string(v.variable) + " " + v.typed);
            const std::size_t before = fake.messageBoxes().size();
            clickCell(d, 1, 0);
            pick(d.cmbVar(), v.variable);
            clickCell(d, 1, 2);
            type(d, v.typed);
            QTest::keyClick(&d.txtValue(), Qt::Key_Return); // ends it; the focus loss after it does not
            QApplication::processEvents();
            EXPECT_EQ(d.clauses().text(1, 2), v.cell);
            ASSERT_EQ(fake.messageBoxes().size(), before + (v.message ? 1 : 0));
            if (v.message) {
                EXPECT_EQ(fake.messageBoxes().back().request.text, v.message);
                EXPECT_EQ(fake.messageBoxes().back().request.icon, platform::MessageIcon::Critical);
            }
        }
        press(d, "cmdCancel");
    });
}

TEST_F(ConditionDialogTest, AMiddleRowWithoutALogicalOperatorIsNotStored)
{
    const int n = conditionBlock(QStringLiteral("CHAR1 == 5 AND INT2 < 300 "));
    openCondition(n, [&](frmCondition& d) {
        // A new variable empties the rest of its row, the AND included.
        setClause(d, 1, "CNT1", " > ", "2");
        clickCell(d, 1, 0);
        EXPECT_EQ(row(d, 1), (QStringList{"CNT1", " > ", "2", ""}));
        EXPECT_EQ(d.displayText(), "CNT1 > 2 INT2 < 300 ");
        press(d, "cmdDone");
        EXPECT_FALSE(d.isUnloaded());
        EXPECT_EQ(condition(n), "CHAR1 == 5 AND INT2 < 300 ");

        clickCell(d, 1, 3);
        pick(d.cmbLogic(), " OR ");
        press(d, "cmdDone");
        EXPECT_TRUE(d.isUnloaded());
    });
    EXPECT_EQ(condition(n), "CNT1 > 2 OR INT2 < 300 ");
}

TEST_F(ConditionDialogTest, ABackgroundClickOnlyEndsTheOpenEditor)
{
    const int n = conditionBlock(QStringLiteral("CHAR1 == 5 AND INT2 < 300 "));
    openCondition(n, [&](frmCondition& d) {
        // The first row's value; the logic editor's text is empty and must
        // not reach the row's AND.
        clickCell(d, 1, 2);
        d.txtValue().selectAll();
        type(d, "12");
        // Between the display and the table, away from every control.
        testsupport::MouseDriver::click(&d, {platform::twipsToPixelsX(60), platform::twipsToPixelsY(1600)});
        EXPECT_EQ(d.openEditor(), nullptr);
        EXPECT_FALSE(d.txtValue().isVisible());
        EXPECT_EQ(row(d, 1), (QStringList{"CHAR1", " == ", "12", " AND "}));
        EXPECT_EQ(row(d, 2), (QStringList{"INT2", " < ", "300", ""}));
        EXPECT_EQ(d.displayText(), "CHAR1 == 12 AND INT2 < 300 ");
        // Nothing is open: another click changes nothing.
        testsupport::MouseDriver::click(&d, {platform::twipsToPixelsX(60), platform::twipsToPixelsY(1600)});
        EXPECT_EQ(row(d, 1), (QStringList{"CHAR1", " == ", "12", " AND "}));
        press(d, "cmdCancel");
    });
}

TEST_F(ConditionDialogTest, DeleteLastWhileTheLastRowIsEdited)
{
    const int n = conditionBlock(QStringLiteral("CHAR1 == 5 AND INT2 < 300 "));
    openCondition(n, [&](frmCondition& d) {
        clickCell(d, 2, 2);
        type(d, "7");
        press(d, "cmdDelete");
        ASSERT_EQ(d.clauses().rows(), 2);
        EXPECT_EQ(row(d, 1), (QStringList{"CHAR1", " == ", "5", ""}));
        EXPECT_EQ(d.displayText(), "CHAR1 == 5 ");
        EXPECT_EQ(d.openEditor(), nullptr);
        // The last click's row is gone: the editors write nowhere.
        EXPECT_EQ(d.editRow(), 2);
        press(d, "cmdDelete"); // one clause is left alone
        EXPECT_EQ(d.clauses().rows(), 2);
        press(d, "cmdDone");
    });
    EXPECT_EQ(condition(n), "CHAR1 == 5 ");
}

TEST_F(ConditionDialogTest, OrAndAndWantACompleteLastRowAndBeepAt21Rows)
{
    QStringList clauses;
    for (int i = 0; i < frmCondition::kMaxClauseRows; ++i)
        clauses << QStringLiteral("CNT1 == %1").arg(i);
    const int full = conditionBlock(clauses.join(QStringLiteral(" OR ")) + QLatin1Char(' '));
    openCondition(full, [&](frmCondition& d) {
        ASSERT_EQ(d.clauses().rows(), 22);
        press(d, "cmdAND");
        press(d, "cmdOR");
        EXPECT_EQ(fake.beepCount(), 2);
        EXPECT_EQ(d.clauses().rows(), 22);
        EXPECT_TRUE(fake.messageBoxes().empty());
        press(d, "cmdDelete");
        press(d, "cmdAND");
        EXPECT_EQ(d.clauses().rows(), 22);
        EXPECT_EQ(d.clauses().text(20, 3), " AND ");
        EXPECT_EQ(fake.beepCount(), 2);

        // A last row that a new variable emptied is not joined.
        press(d, "cmdDelete");
        clickCell(d, 20, 0);
        pick(d.cmbVar(), "CHAR1");
        press(d, "cmdOR");
        EXPECT_EQ(d.clauses().rows(), 21);
        ASSERT_EQ(fake.messageBoxes().size(), 1u);
        EXPECT_EQ(fake.messageBoxes().back().request.text,
                  "Please Select all values for last condition part");
        EXPECT_EQ(fake.messageBoxes().back().request.icon, platform::MessageIcon::None);
        press(d, "cmdCancel");
    });
}

TEST_F(ConditionDialogTest, SwitchesAreComparedWithEqualityToZeroOrOne)
{
    const int n = conditionBlock();
    openCondition(n, [&](frmCondition& d) {
        clickCell(d, 1, 0);
        pick(d.cmbVar(), "Switch1");
        clickCell(d, 1, 1);
        QStringList operators;
        for (int i = 0; i < d.cmbOperator().count(); ++i)
            operators << d.cmbOperator().itemText(i);
        EXPECT_EQ(operators, (QStringList{" == ", " != "}));
        pick(d.cmbOperator(), " != ");
        clickCell(d, 1, 2);
        EXPECT_TRUE(d.cmbValue().isVisible());
        EXPECT_FALSE(d.txtValue().isVisible());
        pick(d.cmbValue(), "1"); // a pick ends it at once
        EXPECT_FALSE(d.cmbValue().isVisible());
        EXPECT_EQ(row(d, 1), (QStringList{"Switch1", " != ", "1", ""}));
        // The last row joins nothing: its logical operator opens no editor.
        clickCell(d, 1, 3);
        EXPECT_EQ(d.openEditor(), nullptr);
        // Other variables get all six operators.
        clickCell(d, 1, 0);
        pick(d.cmbVar(), "CHAR1");
        clickCell(d, 1, 1);
        EXPECT_EQ(d.cmbOperator().count(), 6);
        press(d, "cmdCancel");
    });
}

TEST_F(ConditionDialogTest, TheStoredConditionCompiles)
{
    const int n = conditionBlock();
    openCondition(n, [&](frmCondition& d) {
        setClause(d, 1, "Switch1", " == ", "1");
        press(d, "cmdOR");
        setClause(d, 2, "INT2", " >= ", "-300");
        press(d, "cmdDone");
    });
    ASSERT_EQ(condition(n), "Switch1 == 1 OR INT2 >= -300 ");
    CompiledProgram& program = window->program();
    program.prepareRun();
    ASSERT_TRUE(program.scanElements());
    // The IF, its condition's token count and tokens; INT2's value in two bytes.
    const std::vector<quint8> ifcnt{8, 255, 7, 84, 0, 1, 6, 35, 5, 0xD4, 0xFE};
    const std::vector<quint8> code = program.buffers().code();
    EXPECT_NE(std::search(code.begin(), code.end(), ifcnt.begin(), ifcnt.end()), code.end());
    EXPECT_TRUE(fake.messageBoxes().empty());
}

// The compile refuses a stored value that the dialog would not store as it
// stands; whatever Done stores must still compile after the project was
// saved and opened again, to the same bytes.
TEST_F(ConditionDialogTest, WhatDoneStoresCompilesAfterSaveAndOpen)
{
    struct Clause {
        const char* variable;
        const char* op;
        const char* value; // picked from the 0/1 list or typed
    };
    const struct {
        std::vector<Clause> clauses; // joined by OR
        const char* stored;
        std::vector<quint8> condition; // the count and the tokens
    } kCases[] = {
        {{{"Switch1", " == ", "1"}, {"FRONT_LEFT", " != ", "0"}},
         "Switch1 == 1 OR FRONT_LEFT != 0 ",
         {7, 84, 0, 1, 6, 81, 1, 0}},
        {{{"BOTTOM_RIGHT", " == ", "0"}}, "BOTTOM_RIGHT == 0 ", {3, 80, 0, 0}},
        {{{"CNT1", " == ", "abc"}}, "CNT1 == 0 ", {3, 88, 0, 0}},
        {{{"CHAR1", " == ", "abc"}}, "CHAR1 == 0 ", {3, 0, 0, 0}},
        {{{"CHAR1", " == ", "'A'"}}, "CHAR1 == 'A' ", {3, 0, 0, 65}},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("built.orx"));
    const int n = conditionBlock();
    // The IF's bytes within the program.
    const auto compiles = [&](const std::vector<quint8>& condition) {
        CompiledProgram& program = window->program();
        program.prepareRun();
        if (!program.scanElements())
            return false;
        std::vector<quint8> ifcnt{8, 255};
        ifcnt.insert(ifcnt.end(), condition.begin(), condition.end());
        const std::vector<quint8> code = program.buffers().code();
        return std::search(code.begin(), code.end(), ifcnt.begin(), ifcnt.end()) != code.end();
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.stored);
        window->model().setAttrValue(qint16(n), kCondition, QString());
        openCondition(n, [&](frmCondition& d) {
            for (std::size_t i = 0; i < c.clauses.size(); ++i) {
                if (i > 0)
                    press(d, "cmdOR");
                const Clause& clause = c.clauses[i];
                setClause(d, int(i) + 1, clause.variable, clause.op, clause.value);
            }
            press(d, "cmdDone");
        });
        ASSERT_EQ(condition(n), c.stored);
        EXPECT_TRUE(compiles(c.condition));
        ASSERT_TRUE(window->projectFiles().saveProject(path));
        window->model().setAttrValue(qint16(n), kCondition, QStringLiteral("CHAR1 == 5"));
        window->state().isModified = false;
        fake.answerNextFileDialog(path);
        window->projectFiles().open();
        ASSERT_EQ(condition(n), c.stored);
        EXPECT_TRUE(compiles(c.condition)) << "after Open";
        EXPECT_TRUE(fake.messageBoxes().empty());
    }

    // A refused value mended in the dialog: only the value picked again.
    window->model().setAttrValue(qint16(n), kCondition, QStringLiteral("Switch1 == 256 "));
    EXPECT_FALSE(compiles({3, 84, 0, 0}));
    openCondition(n, [&](frmCondition& d) {
        EXPECT_EQ(row(d, 1), (QStringList{"Switch1", " == ", "256", ""}));
        clickCell(d, 1, 2);
        pick(d.cmbValue(), "1");
        press(d, "cmdDone");
    });
    ASSERT_EQ(condition(n), "Switch1 == 1 ");
    EXPECT_TRUE(compiles({3, 84, 0, 1}));
}

// A typed value the robot would compare as another text than the one shown
// is stored as the robot compares it: the number a text begins with, a
// quoted character without what follows it. The old text, as an older file
// holds it, does not compile.
TEST_F(ConditionDialogTest, AValueIsStoredAsTheRobotComparesIt)
{
    const struct {
        const char* variable;
        const char* typed;
        const char* shown;
        std::vector<quint8> clause; // the variable, "==" and the value
    } kValues[] = {
        {"CHAR1", "'A'xyz", "'A'", {0, 0, 65}},
        {"CHAR1", "'A''", "'A'", {0, 0, 65}},
        {"UART_Input", "'A'bc", "'A'", {87, 0, 65}},
        {"CHAR1", "12abc", "12", {0, 0, 12}},
        {"CHAR1", "1,5", "1", {0, 0, 1}},
        {"CHAR1", "'A'", "'A'", {0, 0, 65}},
        {"UART_Input", "'A'", "'A'", {87, 0, 65}},
    };
    declare("UART_Input");
    const int n = conditionBlock();
    for (const auto& v : kValues) {
        SCOPED_TRACE(std::string(v.variable) + " == " + v.typed);
        window->model().setAttrValue(qint16(n), kCondition, QString());
        openCondition(n, [&](frmCondition& d) {
            setClause(d, 1, v.variable, " == ", v.typed);
            QTest::keyClick(&d.txtValue(), Qt::Key_Return);
            QApplication::processEvents();
            EXPECT_EQ(d.clauses().text(1, 2).toStdString(), v.shown);
            press(d, "cmdDone");
        });
        const std::string shown = std::string(v.variable) + " == " + v.shown + " ";
        EXPECT_EQ(condition(n).toStdString(), shown);
        EXPECT_EQ(window->treeModel().find(componentKey(n))->text().toStdString(), shown);
        EXPECT_TRUE(fake.messageBoxes().empty());

        CompiledProgram& program = window->program();
        program.prepareRun();
        ASSERT_TRUE(program.scanElements());
        std::vector<quint8> ifcnt{8, 255, 3};
        ifcnt.insert(ifcnt.end(), v.clause.begin(), v.clause.end());
        const std::vector<quint8> code = program.buffers().code();
        EXPECT_NE(std::search(code.begin(), code.end(), ifcnt.begin(), ifcnt.end()), code.end());

        if (QLatin1String(v.typed) == QLatin1String(v.shown))
            continue;
        window->model().setAttrValue(
            qint16(n), kCondition,
            QStringLiteral("%1 == %2 ").arg(QLatin1String(v.variable), QLatin1String(v.typed)));
        program.prepareRun();
        EXPECT_FALSE(program.scanElements()) << "the text as typed, from a file";
        EXPECT_EQ(program.lastResult().failure, CompileFailure::MissingAttribute);
        fake.clearMessageBoxes();
    }
}

TEST_F(ConditionDialogTest, AMalformedConditionFromAFileIsRefusedAtCompileTime)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("older.orx"));
    const int n = conditionBlock(QStringLiteral("FOO > bar"));
    ASSERT_TRUE(window->projectFiles().saveProject(path));
    // Only the file holds the condition now.
    window->model().setAttrValue(qint16(n), kCondition, QStringLiteral("CHAR1 == 5"));
    window->state().isModified = false;
    fake.answerNextFileDialog(path);
    window->projectFiles().open();
    ASSERT_TRUE(fake.messageBoxes().empty());
    ASSERT_EQ(condition(n), "FOO > bar");

    CompiledProgram& program = window->program();
    program.prepareRun();
    const std::vector<quint8> imageBefore = program.programImage();
    EXPECT_FALSE(program.scanElements());
    EXPECT_EQ(program.lastResult().failure, CompileFailure::UnreadableCondition);
    EXPECT_TRUE(program.refusalMessage().contains(QStringLiteral("\"FOO > bar\"")));
    EXPECT_EQ(program.programImage(), imageBefore);
}

// The attribute view's text editor holds 32,767 characters. A condition or
// an LCD text of that length, opened from a file, stays whole through the
// clicks that open its editor and leave it again, and compiles as before.
// One character more never opens: Open refuses the file and the project on
// screen stays.
TEST_F(ConditionDialogTest, ATextAsLongAsTheEditorHoldsStaysWholeAndALongerOneDoesNotOpen)
{
    struct Case {
        const char* kind;
        const char* attribute;
        const char* head; // the text's start and end, blanks between
        const char* tail;
    };
    const Case kCases[] = {
        {"IFCNT", "Condition", "CHAR1 == 5 ", "OR INT2 == 7 "},
        {"LCD", "Output Text", "Hello", "world"},
    };
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("long.orx"));
    const QString longer = dir.filePath(QStringLiteral("longer.orx"));
    const QString again = dir.filePath(QStringLiteral("again.orx"));
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.kind);
        const QString attribute = QString::fromLatin1(c.attribute);
        const QString head = QString::fromLatin1(c.head);
        const QString tail = QString::fromLatin1(c.tail);
        const QString text = head + QString(32767 - head.size() - tail.size(), u' ') + tail;
        closeWindow();
        openWindow();
        fake.clearMessageBoxes();
        const int n = conditionBlock(QStringLiteral("CHAR1 == 5 "));
        if (QString::fromLatin1(c.kind) != K::IFCNT) {
            window->model().setAttrValue(0, QStringLiteral("LCD INIT"), QStringLiteral("Yes"));
            const int lcd = addBlock(K::LCD);
            window->model().setAttrValue(qint16(lcd), QStringLiteral("LCD Output Type"), QStringLiteral("TEXT"));
            ASSERT_EQ(lcd, n + 2);
        }
        const int block = QString::fromLatin1(c.kind) == K::IFCNT ? n : n + 2;
        window->model().setAttrValue(qint16(block), attribute, text);
        ASSERT_TRUE(window->projectFiles().saveProject(file));
        // The same project with one blank more, written as Save writes.
        ProjectFiles& files = window->projectFiles();
        projectfile::ProjectTexts texts{files.componentClip(), files.attrValuesClip(), files.treeClip()};
        texts.attrValuesClip.replace(text, head + QString(32768 - head.size() - tail.size(), u' ') + tail);
        clsCRC crc;
        crc.setAlgorithm(0);
        {
            QFile out(longer);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(projectfile::encode(texts, crc, Settings().projectCipher()));
        }
        // Only the file holds the long text now.
        window->model().setAttrValue(qint16(block), attribute, head);
        window->state().isModified = false;
        fake.answerNextFileDialog(file);
        files.open();
        ASSERT_TRUE(fake.messageBoxes().empty());
        ASSERT_EQ(window->model().getAttrValue(qint16(block), attribute), text);
        CompiledProgram& program = window->program();
        program.prepareRun();
        const bool compiled = program.scanElements();
        const std::vector<quint8> code = program.buffers().code();
        // The IFCNT sends both clauses; an LCD text this long is no program.
        EXPECT_EQ(compiled, QString::fromLatin1(c.kind) == K::IFCNT);
        fake.clearMessageBoxes();

        // The block, its text, and away again: Cancel in the dialog, or a
        // click on START in the tree.
        if (attribute == kCondition) {
            openCondition(block, [&](frmCondition& d) { press(d, "cmdCancel"); });
        } else {
            window->oTree_NodeClick(window->treeModel().find(componentKey(block)));
            platform::GridView& view = window->attributeGrid();
            const int row = window->tables().attributeGrid.findRow(0, attribute, 1);
            ASSERT_GT(row, 0);
            QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.cellRect(row, 1).center());
            ASSERT_TRUE(window->attributeEditor().txtAttr().isVisible());
        }
        platform::TreeView& tree = window->oTree();
        tree.setFocus(Qt::MouseFocusReason);
        testsupport::MouseDriver::click(tree.viewport(),
                                        tree.itemRect(window->treeModel().find(componentKey(0))).center());
        ASSERT_FALSE(window->attributeEditor().txtAttr().isVisible());

        EXPECT_EQ(window->model().getAttrValue(qint16(block), attribute), text);
        program.prepareRun();
        EXPECT_EQ(program.scanElements(), compiled);
        EXPECT_EQ(program.buffers().code(), code);
        fake.clearMessageBoxes();
        ASSERT_TRUE(window->projectFiles().saveProject(again));
        QFile saved(file), savedAgain(again);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly) && savedAgain.open(QIODevice::ReadOnly));
        EXPECT_EQ(savedAgain.readAll(), saved.readAll());

        // One character more: refused, and the project on screen stays.
        window->state().isModified = false;
        fake.answerNextFileDialog(longer);
        files.open();
        ASSERT_EQ(fake.messageBoxes().size(), 1u);
        EXPECT_EQ(fake.messageBoxes().back().request.text, "Error while reading file " + longer);
        EXPECT_EQ(window->projectFiles().txtFilename(), file);
        EXPECT_EQ(window->model().getAttrValue(qint16(block), attribute), text);
    }
}

// A key that moves the variable's choice empties the rest of the row at
// once; Escape undoes that as well as the choice.
TEST_F(ConditionDialogTest, EscapeAfterAKeyMovedTheVariableRestoresTheWholeRow)
{
    const struct {
        const char* key;
        Qt::Key code;
    } kKeys[] = {{"Down", Qt::Key_Down}, {"a letter", Qt::Key_I}};
    const QString before = QStringLiteral("CHAR1 == 5 AND INT2 < 300 ");
    for (const auto& k : kKeys) {
        SCOPED_TRACE(k.key);
        const int n = conditionBlock(before);
        openCondition(n, [&](frmCondition& d) {
            const QStringList row1 = row(d, 1);
            clickCell(d, 1, 0);
            QTest::keyClick(&d.cmbVar(), k.code);
            ASSERT_NE(d.cmbVar().text(), "CHAR1");
            EXPECT_EQ(d.clauses().text(1, ClauseCol::Value), ""); // emptied by the move
            pressEscape(d);
            EXPECT_EQ(d.openEditor(), nullptr);
            EXPECT_EQ(row(d, 1), row1);
            EXPECT_EQ(d.displayText(), before);
            press(d, "cmdDone");
            EXPECT_TRUE(d.isUnloaded());
        });
        EXPECT_EQ(condition(n), before);
        EXPECT_TRUE(fake.messageBoxes().empty());
    }
}

TEST_F(ConditionDialogTest, TheButtonsAnswerTheirClicks)
{
    const int n = conditionBlock(QStringLiteral("CHAR1 == 5 "));
    openCondition(n, [&](frmCondition& d) {
        clickButton(d, "cmdAND");
        EXPECT_EQ(d.clauses().rows(), 3);
        clickButton(d, "cmdDelete");
        EXPECT_EQ(d.clauses().rows(), 2);
        clickButton(d, "cmdOR");
        EXPECT_EQ(d.clauses().text(1, 3), " OR ");
        clickButton(d, "cmdDone"); // the new row is empty
        EXPECT_FALSE(d.isUnloaded());
        clickButton(d, "cmdCancel");
        EXPECT_TRUE(d.isUnloaded());
    });
    EXPECT_EQ(condition(n), "CHAR1 == 5 ");
}

// ---- On the robot ------------------------------------------------------------

// Clauses built in the dialog, one per kind of operand, with fractional,
// negative and limit values: the condition the dialog shows, and whether it
// holds while every variable and input is 0.
struct BuiltClause {
    const char* variable;
    const char* op;
    const char* typed;
    const char* shown;
    bool holds;
};

const BuiltClause kBuiltClauses[] = {
    {"CHAR1", " < ", "0.5", "CHAR1 < 0", false},
    {"CHAR1", " != ", "0.4", "CHAR1 != 0", false},
    {"CHAR1", " >= ", "-3", "CHAR1 >= 0", true},
    {"CHAR1", " < ", "254.6", "CHAR1 < 255", true},
    {"INT2", " > ", "-0.5", "INT2 > 0", false},
    {"INT2", " < ", "40000", "INT2 < 32767", true},
    {"INT2", " > ", "-40000", "INT2 > -32768", true},
    {"LONG1", " < ", "3000000000", "LONG1 < 2147483647", true},
    {"LONG1", " == ", "0.4", "LONG1 == 0", true},
    {"CNT1", " > ", "-5", "CNT1 > 0", false},
    {"CNT1", " < ", "300", "CNT1 < 255", true},
    {"CNT1", " <= ", "0.5", "CNT1 <= 0", true},
    {"LEFT_MOTOR_COUNT", " >= ", "-3000000000", "LEFT_MOTOR_COUNT >= -2147483648", true},
    {"RIGHT_MOTOR_COUNT", " < ", "0.5", "RIGHT_MOTOR_COUNT < 0", false},
    {"LDR_Value", " > ", "-20", "LDR_Value > 0", false},
    {"FRONT_LEFT", " != ", "0", "FRONT_LEFT != 0", false},
    {"CHAR1", " != ", "'A'xyz", "CHAR1 != 'A'", true},
    {"CHAR1", " == ", "12abc", "CHAR1 == 12", false},
};

constexpr int kLed1 = 5; // port C
constexpr int kLed2 = 6;

class ConditionOnRobotTest : public ConditionDialogTest {
protected:
    // A program whose LED1 lights when the condition of block `n` holds and
    // LED2 when it does not: IF {LED1} ELSE {LED2}, an ELSIF behind an IF
    // that fails, or a counted loop {LED1} followed by LED2.
    int conditionProgram(const QString& kind)
    {
        declare("LONG1");
        const int n = conditionBlock({}, kind == K::ELSIF ? K::IFCNT : kind);
        int holds = n;
        if (kind == K::ELSIF) {
            window->model().setAttrValue(qint16(n), kCondition, QStringLiteral("CHAR1 == 1 "));
            holds = addBlock(K::ELSIF, componentKey(n));
        }
        light("LED1 ON", componentKey(holds));
        light("LED2 ON", kind == K::WHILECNT ? QStringLiteral("DRAGDROP") : elseKey(n));
        window->state().isModified = false;
        return holds;
    }

    // The robot, on the program as the Program command compiles it, with the
    // light sensor dark: true when LED1 lit, false when LED2 did.
    std::optional<bool> robotHolds()
    {
        CompiledProgram& program = window->program();
        program.prepareRun();
        if (!program.scanElements())
            return std::nullopt;
        test::RobotSimulator robot;
        robot.loadProgram(program.buffers().code());
        robot.setLightLevel(0);
        const bool decided = robot.runUntil(
            [&] { return robot.outputBit('C', kLed1) || robot.outputBit('C', kLed2); },
            test::RobotSimulator::cyclesOf(50));
        if (!decided)
            return std::nullopt;
        EXPECT_NE(robot.outputBit('C', kLed1), robot.outputBit('C', kLed2));
        return robot.outputBit('C', kLed1);
    }

    void expectTheRobotDecidesAsShown(const QString& kind)
    {
        const int n = conditionProgram(kind);
        for (const BuiltClause& c : kBuiltClauses) {
            SCOPED_TRACE(std::string(c.variable) + c.op + c.typed);
            window->model().setAttrValue(qint16(n), kCondition, QString());
            openCondition(n, [&](frmCondition& d) {
                setClause(d, 1, c.variable, c.op, c.typed);
                press(d, "cmdDone");
                EXPECT_TRUE(d.isUnloaded());
            });
            const QString shown = QString::fromLatin1(c.shown) + QLatin1Char(' ');
            EXPECT_EQ(condition(n), shown);
            EXPECT_EQ(window->treeModel().find(componentKey(n))->text(), shown);
            EXPECT_EQ(robotHolds(), std::optional<bool>(c.holds));
        }
        EXPECT_TRUE(fake.messageBoxes().empty());
    }

private:
    void light(const char* output, const QString& into)
    {
        const int led = addBlock(K::LED, into);
        window->model().setAttrValue(qint16(led), QStringLiteral("Select Output"), QString::fromLatin1(output));
    }
};

TEST_F(ConditionOnRobotTest, AnIfConditionBuiltInTheDialogHoldsAsShown)
{
    expectTheRobotDecidesAsShown(K::IFCNT);
}

TEST_F(ConditionOnRobotTest, AnElsifConditionBuiltInTheDialogHoldsAsShown)
{
    expectTheRobotDecidesAsShown(K::ELSIF);
}

TEST_F(ConditionOnRobotTest, ACountedLoopConditionBuiltInTheDialogHoldsAsShown)
{
    expectTheRobotDecidesAsShown(K::WHILECNT);
}

// A condition only a crafted file can hold: more clauses than the robot's
// count byte can say. The dialog stops at 21.
TEST_F(ConditionOnRobotTest, AConditionOfSixtyFiveClausesIsNotSent)
{
    QStringList clauses;
    for (int i = 0; i < 65; ++i)
        clauses << QStringLiteral("CNT1 == %1").arg(i);
    const int n = conditionProgram(K::IFCNT);
    window->model().setAttrValue(qint16(n), kCondition, clauses.join(QStringLiteral(" OR ")) + QLatin1Char(' '));
    EXPECT_EQ(robotHolds(), std::nullopt);
    EXPECT_EQ(window->program().lastResult().failure, CompileFailure::UnreadableCondition);

    clauses.removeLast();
    window->model().setAttrValue(qint16(n), kCondition, clauses.join(QStringLiteral(" OR ")) + QLatin1Char(' '));
    EXPECT_EQ(robotHolds(), std::optional<bool>(true));
}

// A value that the dialog would never store, from a file: the caption shows
// it as it stands, so a value the dialog would refuse, limit or round is
// not sent at all, and the compile names its block.
TEST_F(ConditionOnRobotTest, StoredValuesTheDialogWouldChangeAreRefused)
{
    const struct {
        const char* condition;
        std::optional<bool> holds; // nothing: the compile refuses
    } kStored[] = {
        {"INT2 < 40000 ", std::nullopt},
        {"INT2 < 32767 ", true},
        {"CNT1 > -5 ", std::nullopt},
        {"CNT1 > 0 ", false},
        {"LEFT_MOTOR_COUNT >= 4294967296 ", std::nullopt},
        {"LEFT_MOTOR_COUNT >= 2147483647 ", false},
        {"CHAR1 == 300 ", std::nullopt},
        {"CHAR1 == 0 AND UART_Input == 256 ", std::nullopt},
        {"CHAR1 != 'A'xyz ", std::nullopt}, // the dialog stores 'A'
        {"CHAR1 != 'A' ", true},
    };
    for (const QString& kind : {K::IFCNT, K::ELSIF, K::WHILECNT}) {
        closeWindow();
        openWindow();
        const int n = conditionProgram(kind);
        for (const auto& s : kStored) {
            SCOPED_TRACE(kind.toStdString() + " " + s.condition);
            window->model().setAttrValue(qint16(n), kCondition, QString::fromLatin1(s.condition));
            EXPECT_EQ(robotHolds(), s.holds);
            if (!s.holds.has_value()) {
                EXPECT_EQ(window->program().lastResult().failure, CompileFailure::MissingAttribute);
                EXPECT_EQ(window->program().refusedBlock(), n);
                EXPECT_EQ(window->program().refusalMessage(), "Please Set Attribute Value Properly!");
            }
        }
    }
}

} // namespace
} // namespace ostrel::testing
