/*
 * Tests the AttributeEditor, which opens a combo box or a text box over a value cell of the
 * attribute GridView and commits the chosen or typed value through AttributeRules into the model.
 * The fixture places the view in a shown panel, gives the rules a callback that flattens the flow
 * tree, and answers every message box with Ok. Each test drives clicks and keys through Qt's test
 * functions, then checks the model's attribute value, the grid's text, the block's tree caption,
 * the modified flag and attrEditRow, which is -1 while no row is being edited.
 */
#include "app/editor/AttributeEditor.h"

#include "app/model/AttributeRules.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/GridView.h"
#include "platform/controls/TextBox.h"
#include "tests/app/editor/EditorFixture.h"

#include <QApplication>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>

namespace ostrel::testing {
namespace {

// The attribute view in its panel with both editors, shown offscreen.
class AttributeEditorTest : public EditorFixture {
protected:
    // Members are built in declaration order: the panel before the view it parents, the rules
    // before the editor that takes them. The view is owned by the panel as its Qt parent, hence
    // the raw pointer.
    AttributeEditorTest()
        : view(new platform::GridView(&panel)), rules(model, captions, [this] { flow.flattenTree(); }),
          editor(rules, *view)
    {
        // Answering Ok keeps any box from blocking; the fake still records each box, which a later
        // test counts.
        services.onMessageBox = [](const platform::MessageBoxRequest&) {
            return platform::MessageResult::Ok;
        };
        view->setTable(&tables.attributeGrid);
        view->setGeometry(8, 30, 300, 200);
        panel.resize(340, 260);
        // Showing and activating the panel, then processing events, gives the window keyboard
        // focus so clicks and keys reach the editors.
        panel.show();
        panel.activateWindow();
        QApplication::processEvents();
    }

    // Drops a block of the given kind at the end, shows its attributes in the view and clears the
    // modified flag, so later checks see only the edit's effect; returns the block's number.
    int showBlock(const QString& kind)
    {
        const int n = dropAtEnd(kind);
        model.showBlock(static_cast<qint16>(n));
        view->refresh();
        state.isModified = false;
        return n;
    }

    void clickValue(int row)
    {
        // Column 1 holds the values; column 0 holds the names, which open no editor.
        const QRect cell = view->cellRect(row, 1);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    }

    QWidget panel;
    platform::GridView* view;
    AttributeRules rules;
    AttributeEditor editor;
};

TEST_F(AttributeEditorTest, PickingFromTheListStoresCaptionsAndModifies)
{
    const int n = showBlock("MOTOR");
    // Kept to show that a commit re-captions the block's node in the tree.
    const QString captionBefore = node(componentKey(n))->text();
    clickValue(1);
    platform::ComboBox& list = editor.cmbAttr();
    ASSERT_TRUE(list.isVisible());
    EXPECT_FALSE(editor.txtAttr().isVisible());
    EXPECT_EQ(list.text(), "STOP");
    // Row 1's top in viewport pixels is the height of row 0; mapped into the panel, it is where
    // the list must sit.
    EXPECT_EQ(list.y(), view->viewport()->mapTo(&panel, QPoint(0, view->rowHeightPixels(0))).y());
    EXPECT_EQ(list.width(), view->colWidthPixels(1));

    // Setting the index stands in for the user's pick; the commit runs at once and hides the list.
    list.setCurrentIndex(list.findText("MOVE FORWARD")); // the user's pick
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(model.getAttrValue(static_cast<qint16>(n), "Select Motor"), "MOVE FORWARD");
    EXPECT_EQ(tables.attributeGrid.text(1, 1), "MOVE FORWARD");
    EXPECT_NE(node(componentKey(n))->text(), captionBefore);
    EXPECT_EQ(node(componentKey(n))->text(), captions.blockCaption(static_cast<qint16>(n)));
    EXPECT_TRUE(state.isModified);
    EXPECT_EQ(rules.attrEditRow(), -1);
}

// Repaints of the view after the next pass of the event loop.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget* widget) { widget->installEventFilter(this); }
    QRegion painted;

protected:
    // Collects every painted region and returns false, so the view still paints normally.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

TEST_F(AttributeEditorTest, TheViewShowsEveryCellACommitChanged)
{
    const int n = showBlock("VARIABLE");
    struct Commit {
        const char* name;
        int row;
        std::function<void()> run;
        std::vector<int> changedRows;
    } commits[] = {
        {"list", 2, [&] { editor.cmbAttr().setCurrentIndex(editor.cmbAttr().findText("CONSTANT")); }, {3, 4}},
        {"text",
         4,
         [&] {
             editor.txtAttr().setText("7");
             editor.txtAttr_LostFocus();
         },
         {4}},
    };
    for (const Commit& c : commits) {
        SCOPED_TRACE(c.name);
        clickValue(c.row);
        QApplication::processEvents();
        // Made after the click and its events, so it records only the repaints that the commit
        // brings.
        PaintRecorder recorder(view->viewport());
        c.run();
        QApplication::processEvents();
        // The painted region covers the whole cell exactly when its intersection with the cell is
        // the cell itself.
        for (int row : c.changedRows)
            EXPECT_EQ(recorder.painted.intersected(view->cellRect(row, 1)), QRegion(view->cellRect(row, 1)))
                << row;
    }
    EXPECT_EQ(model.getAttrValue(static_cast<qint16>(n), "CONSTANT Value"), "7");
}

TEST_F(AttributeEditorTest, HidingTheFocusedListCommitsOnce)
{
    const int n = showBlock("VAROPERATOR");
    clickValue(4); // VARIABLE2
    platform::ComboBox& list = editor.cmbAttr();
    // Giving the list the focus makes its hiding during the commit a real focus loss.
    list.setFocus();
    QApplication::processEvents();
    int lostFocus = 0;
    // Replaces the handler to count its runs and to run the editor's own LostFocus handler a
    // second time, with the flag cleared, proving that this second run stores nothing.
    list.LostFocus = [&] {
        ++lostFocus;
        // The late run sees the finished commit: no row, nothing stored.
        state.isModified = false;
        editor.cmbAttr_LostFocus();
        EXPECT_FALSE(state.isModified);
    };
    list.setCurrentIndex(list.findText("INT3"));
    // If the list keeps the focus after hiding, no focus loss ran; otherwise exactly one.
    EXPECT_EQ(lostFocus, list.hasFocus() ? 0 : 1);
    EXPECT_EQ(model.getAttrValue(static_cast<qint16>(n), "VARIABLE2"), "INT3");
    // The commit of VARIABLE2 leaves the block's CONSTANT attribute empty.
    EXPECT_EQ(model.getAttrValue(static_cast<qint16>(n), "CONSTANT"), "");
    EXPECT_EQ(rules.attrEditRow(), -1);
}

TEST_F(AttributeEditorTest, ValueOutsideTheListOpensWithoutSelectionAndLeavingStoresNothing)
{
    const int n = showBlock("MOTOR");
    // Stores a value that is none of the list's items, then reshows the block so the view shows
    // it.
    model.setAttrValue(static_cast<qint16>(n), "Speed", "42");
    model.showBlock(static_cast<qint16>(n));
    state.isModified = false;
    clickValue(2);
    ASSERT_TRUE(editor.cmbAttr().isVisible());
    // No item matches 42, so the list opens with no selection while still offering its items from
    // 10.
    EXPECT_EQ(editor.cmbAttr().listIndex(), -1);
    EXPECT_EQ(editor.cmbAttr().itemText(0), "10");
    // Leaving the list without a pick stores nothing and leaves the block unmodified.
    editor.cmbAttr_LostFocus();
    EXPECT_FALSE(editor.cmbAttr().isVisible());
    EXPECT_EQ(model.getAttrValue(static_cast<qint16>(n), "Speed"), "42");
    EXPECT_FALSE(state.isModified);
}

TEST_F(AttributeEditorTest, EnterCommitsTheTypedValueOnce)
{
    const int n = showBlock("VARIABLE");
    model.setAttrValue(static_cast<qint16>(n), "VAR Value Type", "CONSTANT");
    model.showBlock(static_cast<qint16>(n));
    clickValue(4);
    platform::TextBox& text = editor.txtAttr();
    ASSERT_TRUE(text.isVisible());
    EXPECT_FALSE(editor.cmbAttr().isVisible());
    text.setFocus();
    QApplication::processEvents();
    text.setText("300");
    // Return commits and hides the text box; the focus loss that follows runs LostFocus again.
    QTest::keyClick(&text, Qt::Key_Return);
    EXPECT_FALSE(text.isVisible());
    EXPECT_EQ(services.messageBoxes().size(), 1u); // the LostFocus run finds no row
    // After Return with 300 typed, the stored value is empty while the block is marked modified.
    EXPECT_EQ(model.getAttrValue(static_cast<qint16>(n), "CONSTANT Value"), "");
    EXPECT_TRUE(state.isModified);
}

// Keys as the window system delivers them: to whatever has the keyboard.
TEST_F(AttributeEditorTest, TheEditorOneClickOpensTakesTheKeys)
{
    // Keys go to the panel's window, not to a widget, so they reach only what the click gave the
    // keyboard to.
    const struct {
        const char* name;
        const char* kind;
        int row;
        const char* keys; // '\n' is Enter, 'v' the Down key
        const char* attribute;
        const char* stored;
    } kCases[] = {
        {"text value", "VARIABLE", 4, "25\n", "CONSTANT Value", "25"},
        {"list value", "MOTOR", 1, "v", "Select Motor", "LEFT MOTOR STOP"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const int n = showBlock(c.kind);
        // For the text case the value type must be CONSTANT so that row 4 opens the text editor,
        // starting from 7.
        if (c.kind == QLatin1String("VARIABLE")) {
            model.setAttrValue(static_cast<qint16>(n), "VAR Value Type", "CONSTANT");
            model.setAttrValue(static_cast<qint16>(n), "CONSTANT Value", "7");
            model.showBlock(static_cast<qint16>(n));
            view->refresh();
            state.isModified = false;
        }
        clickValue(c.row);
        // Translates the key string: '\n' and 'v' become Return and Down, every other character is
        // sent as itself.
        for (const char* key = c.keys; *key; ++key) {
            if (*key == '\n')
                QTest::keyClick(panel.windowHandle(), Qt::Key_Return);
            else if (*key == 'v')
                QTest::keyClick(panel.windowHandle(), Qt::Key_Down);
            else
                QTest::keyClick(panel.windowHandle(), *key);
        }
        QApplication::processEvents();
        EXPECT_EQ(model.getAttrValue(static_cast<qint16>(n), c.attribute), c.stored);
        EXPECT_EQ(tables.attributeGrid.text(c.row, 1), c.stored);
        EXPECT_FALSE(editor.cmbAttr().isVisible());
        EXPECT_FALSE(editor.txtAttr().isVisible());
        EXPECT_EQ(rules.attrEditRow(), -1);
        EXPECT_TRUE(state.isModified);
    }
}

// Another block selected or another project loaded while an editor has the
// keyboard: hiding it brings a focus loss, which must not store the editor's
// value into whatever block the view shows now.
TEST_F(AttributeEditorTest, HidingTheEditorsForANewSelectionWritesNowhere)
{
    const struct {
        const char* name;
        const char* kind;
        int row;
        const char* attribute;
        const char* typed; // nullptr: the list editor keeps the cell's value
        const char* otherValue;
    } kEditors[] = {
        {"list", "MOTOR", 1, "Select Motor", nullptr, "LEFT MOTOR STOP"},
        {"text", "TIMER", 2, "Timer Value", "25", "7"},
    };
    for (const auto& e : kEditors) {
        SCOPED_TRACE(e.name);
        // Two blocks of the same kind hold different values; the editor opens on the first, then
        // the view switches to the second before the editors hide, so a commit from the focus loss
        // would land on the second block.
        const auto n = static_cast<qint16>(showBlock(e.kind));
        const QString value = model.getAttrValue(n, e.attribute);
        const auto other = static_cast<qint16>(dropAtEnd(e.kind));
        model.setAttrValue(other, e.attribute, e.otherValue);
        clickValue(e.row);
        if (e.typed)
            editor.txtAttr().setText(e.typed);
        model.showBlock(other);
        editor.hideEditors();
        QApplication::processEvents();
        EXPECT_FALSE(editor.cmbAttr().isVisible());
        EXPECT_FALSE(editor.txtAttr().isVisible());
        // Neither block may change: the other keeps its own value and the edited one keeps the
        // value it had before the editor opened.
        EXPECT_EQ(model.getAttrValue(other, e.attribute), e.otherValue);
        EXPECT_EQ(model.getAttrValue(n, e.attribute), value);
        EXPECT_EQ(rules.attrEditRow(), -1);
    }
}

TEST_F(AttributeEditorTest, ClickingAnotherCellCommitsTheTypedValueToItsOwnRowFirst)
{
    const int n = showBlock("VARIABLE");
    model.setAttrValue(static_cast<qint16>(n), "VAR Value Type", "CONSTANT");
    model.showBlock(static_cast<qint16>(n));
    view->refresh();
    clickValue(4);
    platform::TextBox& text = editor.txtAttr();
    ASSERT_TRUE(text.isVisible());
    text.setFocus();
    QApplication::processEvents();
    // Typed but not committed: the next click must commit it before opening the new cell.
    text.setText("-3");

    clickValue(1);
    QApplication::processEvents();
    // The typed -3 reaches the model as 0, committed to row 4, before row 1's list opens.
    EXPECT_EQ(model.getAttrValue(static_cast<qint16>(n), "CONSTANT Value"), "0");
    EXPECT_EQ(model.getAttrValue(static_cast<qint16>(n), "VARIABLE NAME"), "CHAR1");
    EXPECT_EQ(tables.attributeGrid.text(4, 1), "0");
    EXPECT_TRUE(editor.cmbAttr().isVisible());
    EXPECT_EQ(rules.attrEditRow(), 1);
}

TEST_F(AttributeEditorTest, RefusedCellAndNameColumnOpenNothing)
{
    showBlock("UART");
    // Row 3 is refused while the UART's type is TEXT, so no editor opens.
    clickValue(3); // Output Variable while the type is TEXT
    EXPECT_FALSE(editor.cmbAttr().isVisible());
    EXPECT_FALSE(editor.txtAttr().isVisible());
    clickValue(2);
    EXPECT_TRUE(editor.txtAttr().isVisible());
    // A click on the name column closes the open text editor without opening another.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cellRect(1, 0).center());
    EXPECT_FALSE(editor.txtAttr().isVisible());
}

TEST_F(AttributeEditorTest, ConditionHandsOverToTheDialogOverTheOpenTextEditor)
{
    showBlock("IFCNT");
    QString handed;
    bool editorVisible = false;
    // Stands in for the condition dialog: it records what it was handed and whether the text
    // editor was open, then types a condition and ends the edit as the dialog's Done would.
    editor.showConditionDialog = [&](const QString& condition) {
        handed = condition;
        editorVisible = editor.txtAttr().isVisible();
        editor.txtAttr().setText("CNT1 > 3");
        editor.txtAttr_LostFocus(); // the dialog's Done
    };
    const QString before = tables.attributeGrid.text(1, 1);
    clickValue(1);
    EXPECT_TRUE(editorVisible);
    EXPECT_EQ(handed, before);
    // The dialog's condition replaces the cell's text and no row stays in edit.
    EXPECT_EQ(tables.attributeGrid.text(1, 1), "CNT1 > 3");
    EXPECT_EQ(rules.attrEditRow(), -1);
}

} // namespace
} // namespace ostrel::testing
