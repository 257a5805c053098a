/*
 * Drives the main editor window with mouse and key events to check the attribute grid's lists and
 * typed values, from the click that opens an editor down to the compiled bytes. Each case starts
 * with newProject, adds or drops one block, which also selects its node, and then types or picks
 * on that block's rows. It then reads four layers: the grid's value column, the model's stored
 * value, the tree node's caption and the result of compiledCode. The fixture owns one frmMain for
 * each test, fake services that answer message boxes and file dialogs and record each box, and
 * virtual serial ports. Table-driven loops name each case with SCOPED_TRACE.
 */
#include "app/editor/AttributeEditor.h"
#include "app/editor/PalettePicture.h"
#include "app/editor/frmMain.h"
#include "app/model/AttributeRules.h"
#include "app/model/BlockKey.h"
#include "app/model/ComponentType.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/GridView.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/VirtualSerialPort.h"
#include "tests/app/LibraryStore.h"
#include "tests/support/FakeServices.h"
#include "tests/support/MouseDriver.h"
#include "tests/support/ProjectFilesModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ostrel::testing {
namespace {

namespace K = ComponentType;
using Bytes = std::vector<quint8>;
using Values = std::vector<std::pair<const char*, const char*>>;

// The attribute view's lists as the user meets them in the main window: a
// click on a value opens the list, a click elsewhere leaves it, and a pick
// in its drop-down chooses an item. Every layer is read afterwards: the
// view, the store, the node's caption and the bytes the robot would get.
class AttributeListRoutesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The window gets the test library store and default Settings, so every test starts from
        // the same palette and options.
        window = std::make_unique<frmMain>(libraryStore(), Settings());
        window->show();
        // The editor's focus moves only within the active window.
        window->activateWindow();
        // Lets the show and the activation take effect before the first synthetic click arrives.
        QApplication::processEvents();
        // Every message box is answered Ok and still recorded, so a box never stalls the test and
        // shownTexts can count it later.
        fake.onMessageBox = [](const platform::MessageBoxRequest&) { return platform::MessageResult::Ok; };
    }
    void TearDown() override
    {
        // No save prompt on the way out.
        window->state().isModified = false;
        // Destroying the window here means it goes before the fakes and the serial port provider
        // it was built among.
        window.reset();
    }

    // New, without the save prompt.
    void newProject()
    {
        window->state().isModified = false;
        // Clearing the flag first keeps the save prompt from opening between table cases, which
        // all start here.
        window->kpRecOpt_Click(0);
    }

    // A block in front of the placeholder, with some values stored as a
    // project file would hold them; shown in the view.
    qint16 addBlock(const QString& kind, const Values& values)
    {
        EditorState& state = window->state();
        // Pre-increments the shared counter, so with the counter at 0 the block gets number 1, and
        // the counter now matches that block.
        const auto n = static_cast<qint16>(++state.nextComponentId);
        window->model().addComponentRow(componentKey(n), componentKey(n), kind);
        // The kind's attribute rows are loaded before the given values, so each value below
        // overrides the loaded one rather than being overwritten by it.
        window->model().LoadAttrValues(n);
        for (const auto& [attribute, value] : values)
            window->model().setAttrValue(n, QString::fromLatin1(attribute), QString::fromLatin1(value));
        platform::TreeModel& tree = window->treeModel();
        // Inserted as the previous sibling of the DRAGDROP node, so the new block sits just in
        // front of the placeholder.
        tree.add(tree.find(QStringLiteral("DRAGDROP")), platform::TreeRelationship::Previous, componentKey(n),
                 QString(), kind, kind);
        // Called after the values are stored, so the caption is built from them.
        window->captions().setToolTip(n);
        // Selecting the node is what fills the attribute grid with this block's rows; every later
        // clickValue depends on it.
        clickNode(componentKey(n));
        return n;
    }

    // A press from the window system gives the tree the focus before the
    // tree sees the press.
    void clickTreeAt(QPoint at)
    {
        window->oTree().setFocus(Qt::MouseFocusReason);
        // A real press on the node's position, so the tree's own hit testing chooses the node.
        testsupport::MouseDriver::click(window->oTree().viewport(), at);
        QApplication::processEvents();
    }
    void clickNode(const QString& key)
    {
        platform::TreeNode* node = window->treeModel().find(key);
        // A failed ASSERT in a helper returns only from the helper; the calling test goes on
        // unless it checks for a fatal failure itself.
        ASSERT_NE(node, nullptr) << key.toStdString();
        clickTreeAt(window->oTree().itemRect(node).center());
    }
    // Below the last node: no node is hit.
    void clickTreeBackground()
    {
        QWidget* viewport = window->oTree().viewport();
        // Half the width and 4 pixels above the bottom edge of the viewport.
        const QPoint at(viewport->width() / 2, viewport->height() - 4);
        const platform::TreeNode* last = window->treeModel().find(QStringLiteral("compArray(1)"));
        // Guards the premise: if the last node reached that point, the click would select a node
        // instead of hitting empty space.
        ASSERT_LT(window->oTree().itemRect(last).bottom(), at.y());
        clickTreeAt(at);
    }
    void clickValue(int row)
    {
        platform::GridView& view = window->attributeGrid();
        // Column 1 holds the values and column 0 the attribute names, as rowOf and shown read
        // them.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.cellRect(row, 1).center());
        QApplication::processEvents();
    }
    void typeValue(int row, const QString& text)
    {
        clickValue(row);
        // The value's text box must be the editor that this click opened; a list row opens cmbAttr
        // instead.
        platform::TextBox& box = window->attributeEditor().txtAttr();
        ASSERT_TRUE(box.isVisible()) << row;
        // Key by key, as typed; the test library spells only ASCII keys.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, QString(c), Qt::NoModifier);
        // Checks the box holds exactly what was typed, so any reshaping seen afterwards comes from
        // committing with Return, not from the keys.
        ASSERT_EQ(box.text().toStdString(), text.toStdString());
        // Return commits the typed text to the view and the store.
        QTest::keyClick(&box, Qt::Key_Return);
        QApplication::processEvents();
    }
    // A block of `kind` dropped from the palette on the placeholder, with the
    // parts of its kind and some values stored; shown in the view.
    qint16 dropBlock(const QString& kind, const Values& values)
    {
        // The block is looked up afterwards under the counter's next value, read here before the
        // drop.
        const auto n = static_cast<qint16>(window->state().nextComponentId + 1);
        platform::TreeNode* on = window->treeModel().find(QStringLiteral("DRAGDROP"));
        // Set as a drag from the palette would set it before the drop handler runs.
        window->mouseState().paletteDrag = true;
        // Dropped on the centre of the placeholder node, with the palette picture of the requested
        // kind.
        window->oTree_DragDrop(window->palettePicture(kind), window->oTree().itemRect(on).center());
        for (const auto& [attribute, value] : values)
            window->model().setAttrValue(n, QString::fromLatin1(attribute), QString::fromLatin1(value));
        window->captions().setToolTip(n);
        clickNode(componentKey(n));
        return n;
    }
    int rowOf(const QString& attribute)
    {
        const platform::TextTable& view = window->tables().attributeGrid;
        // The search starts at row 1; when no name matches, the result is rows(), a row past the
        // last.
        int row = 1;
        while (row < view.rows() && view.text(row, 0) != attribute)
            ++row;
        return row;
    }
    // The list's drop-down opened by a click and the item `text` clicked.
    void pickInDropDown(const QString& text)
    {
        platform::ComboBox& list = window->attributeEditor().cmbAttr();
        // A click near the left edge at half height opens the popup, as a user's click on the
        // field does.
        QTest::mouseClick(&list, Qt::LeftButton, {}, QPoint(4, list.height() / 2));
        QApplication::processEvents();
        QAbstractItemView* items = list.view();
        ASSERT_TRUE(items->isVisible());
        // findText uses its default exact, case-sensitive match, so the item must be spelt as the
        // list shows it.
        const int index = list.findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        // Scrolled into sight, as the user scrolls a long list.
        items->scrollTo(list.model()->index(index, 0), QAbstractItemView::PositionAtCenter);
        const QRect rect = items->visualRect(list.model()->index(index, 0));
        // Makes sure the centre point about to be clicked lies inside the popup's visible area
        // after scrolling.
        ASSERT_TRUE(items->viewport()->rect().contains(rect.center()));
        // The pointer goes to the item before it presses it.
        testsupport::MouseDriver::move(items->viewport(), rect.center());
        testsupport::MouseDriver::click(items->viewport(), rect.center());
        QApplication::processEvents();
        // A pick must close the popup; a popup still open means the click missed the item.
        ASSERT_FALSE(items->isVisible());
    }

    // The text of each message box recorded since the last clearMessageBoxes, in the order shown.
    std::vector<std::string> shownTexts()
    {
        std::vector<std::string> texts;
        for (const auto& box : fake.messageBoxes())
            texts.push_back(box.request.text.toStdString());
        return texts;
    }
    // No value means the compile refused the project; otherwise the bytes it produced.
    std::optional<Bytes> compiled() { return compiledCode(window->model(), window->codeFlow()); }
    std::string shown(int row) { return window->tables().attributeGrid.text(row, 1).toStdString(); }
    std::string stored(qint16 n, const QString& attribute)
    {
        return window->model().getAttrValue(n, attribute).toStdString();
    }
    // The node's displayed text, found under the block's key.
    std::string caption(qint16 n) { return window->treeModel().find(componentKey(n))->text().toStdString(); }

    testsupport::FakeServices fake;
    platform::VirtualSerialPorts ports;
    // Built from ports, so it must be declared after them; window is declared last and so
    // destroyed first.
    platform::ScopedSerialPortProvider installedPorts{ports};
    std::unique_ptr<frmMain> window;
};

// Takes a by value and appends b, so the tables can write a program as its own bytes followed by
// kUartPause.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Every expected UART program in these tables ends with these three bytes.
const Bytes kUartPause{1, 10, 0};

// A list whose choice decides what a value below it means, with that value
// typed by the user.
struct CascadeList {
    // Used only in the trace message that names the failing case.
    const char* name;
    const char* kind;
    Values values;
    // Grid row of the list that decides what the value row means.
    int listRow;
    // Grid row of the value typed by the user, which depends on the list.
    int valueRow;
    // Read with fromLatin1, so the byte 0xE9 in the LCD case is typed as one character.
    const char* typed;   // Latin-1
    const char* caption; // Latin-1
    // Expected compile output after the list is left with its choice unchanged.
    Bytes program;
};

// Order matters: the second test refers to entries 1, 2 and 3 by index.
const CascadeList kCascadeLists[] = {
    {"variable name", "VARIABLE", {{"VAR Value Type", "CONSTANT"}}, 1, 4, "100", "CHAR1 = 100", {7, 0, 100}},
    {"second operand", "VAROPERATOR", {}, 4, 5, "255", "CHAR1 = CHAR1 + 255", {21, 0, 0, 1, 255}},
    {"LCD output type",
     "LCD",
     {},
     5,
     6,
     "Caf\xE9 ok",
     "Clear Screen : No Home : No (X,Y) = (,) Output : Caf\xE9 ok",
     {16, 7, 'C', 'a', 'f', 0xE9, ' ', 'o', 'k'}},
    {"UART output type", "UART", {}, 1, 2, "'Q'", "'Q'", Bytes{13, 1, 'Q'} + kUartPause},
};

// Ways of leaving an open list without choosing another item.
enum class Leave { ByTheValueCell, ByAnotherNode, ByTheBackground, ByPickingTheShownItem };

// For each list and each way of leaving it, a value is typed under the list, the list is opened
// and left with its choice unchanged; no layer may change and no message box may appear.
TEST_F(AttributeListRoutesTest, AListLeftWithoutAChangeKeepsTheValueThatDependsOnIt)
{
    const struct {
        const char* name;
        Leave leave;
    } kLeaves[] = {
        {"a click on the value below", Leave::ByTheValueCell},
        {"a click on another node", Leave::ByAnotherNode},
        {"a click on the tree's background", Leave::ByTheBackground},
        {"the shown item picked, then the background", Leave::ByPickingTheShownItem},
    };
    for (const CascadeList& list : kCascadeLists) {
        for (const auto& leave : kLeaves) {
            SCOPED_TRACE(std::string(list.name) + ", left by " + leave.name);
            newProject();
            const qint16 n = addBlock(QString::fromLatin1(list.kind), list.values);
            const QString typed = QString::fromLatin1(list.typed);
            // Names are read from the grid before typing, so the store can be checked under the
            // same names the view shows.
            const QString valueAttribute = window->tables().attributeGrid.text(list.valueRow, 0);
            const QString listAttribute = window->tables().attributeGrid.text(list.listRow, 0);
            typeValue(list.valueRow, typed);
            ASSERT_EQ(stored(n, valueAttribute), typed.toStdString());
            // Only the boxes raised by leaving the list are counted, not any raised while typing.
            fake.clearMessageBoxes();
            // The choice is taken from the store, so the list's own text can be compared with it.
            const std::string choice = stored(n, listAttribute);

            clickValue(list.listRow);
            platform::ComboBox& editor = window->attributeEditor().cmbAttr();
            ASSERT_TRUE(editor.isVisible());
            ASSERT_EQ(editor.text().toStdString(), choice);
            switch (leave.leave) {
            case Leave::ByTheValueCell:
                clickValue(list.valueRow);
                EXPECT_EQ(window->attributeEditor().txtAttr().text(), typed);
                // Return commits the unchanged text, so the value is stored again as it stood.
                QTest::keyClick(&window->attributeEditor().txtAttr(), Qt::Key_Return);
                break;
            case Leave::ByAnotherNode:
                // Selecting another node and coming back makes the grid rebuild its rows from the
                // store.
                clickNode(componentKey(0));
                clickNode(componentKey(n));
                break;
            case Leave::ByTheBackground:
                clickTreeBackground();
                break;
            case Leave::ByPickingTheShownItem:
                // Picking the item already shown must act like no change at all.
                pickInDropDown(QString::fromStdString(choice));
                clickTreeBackground();
                break;
            }
            // Flushes any deferred editor work before the layers are read.
            QApplication::processEvents();

            EXPECT_FALSE(editor.isVisible());
            EXPECT_EQ(stored(n, listAttribute), choice);
            EXPECT_EQ(shown(list.listRow), choice);
            EXPECT_EQ(shown(list.valueRow), typed.toStdString()) << "the view";
            EXPECT_EQ(stored(n, valueAttribute), typed.toStdString()) << "the store";
            EXPECT_EQ(caption(n), QString::fromLatin1(list.caption).toStdString());
            EXPECT_EQ(shownTexts(), std::vector<std::string>());
            // The compile must still send the typed value under the unchanged choice.
            EXPECT_EQ(compiled(), list.program);
        }
    }
}

// For three lists, a value is typed, then a different item is picked; the rows that depend on the
// list must change in both the view and the store, and the caption and compile must follow the new
// item.
TEST_F(AttributeListRoutesTest, AnotherItemPickedStillSetsTheValuesThatDependOnIt)
{
    const struct {
        const char* name;
        const CascadeList& list;
        const char* pick;
        // Each pair is a grid row and the text expected both in that row and in the store under
        // that row's name.
        std::vector<std::pair<int, const char*>> rows; // view rows, also stored
        const char* caption;
        // Held as optional so it compares directly with compiled().
        std::optional<Bytes> program;
    } kCases[] = {
        {"second operand to a variable",
         kCascadeLists[1],
         "CHAR1",
         {{4, "CHAR1"}, {5, ""}},
         "CHAR1 = CHAR1 + CHAR1",
         Bytes{20, 0, 0, 1, 0}},
        {"LCD output type to a variable",
         kCascadeLists[2],
         "VARIABLE",
         {{5, "VARIABLE"}, {6, ""}, {7, "CHAR1"}},
         "Clear Screen : No Home : No (X,Y) = (,) Output : CHAR1",
         Bytes{18, 0}},
        {"UART output type to a new line",
         kCascadeLists[3],
         "NEWLINE",
         {{1, "NEWLINE"}, {2, ""}, {3, ""}},
         "NEWLINE",
         Bytes{13, 2, 10, 13} + kUartPause},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        newProject();
        const qint16 n = addBlock(QString::fromLatin1(c.list.kind), c.list.values);
        // The typed value exists before the pick, so the pick has something it must clear or keep.
        typeValue(c.list.valueRow, QString::fromLatin1(c.list.typed));

        clickValue(c.list.listRow);
        ASSERT_TRUE(window->attributeEditor().cmbAttr().isVisible());
        pickInDropDown(QString::fromLatin1(c.pick));
        // The pick alone must close the list editor, before any click elsewhere.
        EXPECT_FALSE(window->attributeEditor().cmbAttr().isVisible());
        // Leaves the attribute view, so what remains is what the view settled on.
        clickTreeBackground();

        for (const auto& [row, value] : c.rows) {
            const QString attribute = window->tables().attributeGrid.text(row, 0);
            EXPECT_EQ(shown(row), value) << "the view of " << attribute.toStdString();
            EXPECT_EQ(stored(n, attribute), value) << "the store of " << attribute.toStdString();
        }
        EXPECT_EQ(caption(n), c.caption);
        EXPECT_EQ(compiled(), c.program);
    }
}

// The constant a VARIABLE block sets, under the variable it sets.
Bytes setVariable(const char* variable, qint64 value)
{
    // Builds the expected bytes: 7, then a number derived from the variable's name, then the
    // value's bytes, lowest first, as many as the kind's width.
    const QString name = QString::fromLatin1(variable);
    const struct {
        const char* prefix;
        int firstNumber;
        int width;
    } kKinds[] = {{"CHAR", 0, 1}, {"INT", 34, 2}, {"LONG", 66, 4}, {"CNT", 88, 1}};
    for (const auto& k : kKinds) {
        if (!name.startsWith(QLatin1String(k.prefix)))
            continue;
        // Number is the kind's first number plus the name's suffix minus one: INT12 gives 34 + 12
        // - 1 = 45, CHAR30 gives 29.
        Bytes bytes{7, static_cast<quint8>(k.firstNumber + name.mid(int(strlen(k.prefix))).toInt() - 1)};
        for (int i = 0; i < k.width; ++i)
            bytes.push_back(static_cast<quint8>((value >> (8 * i)) & 0xFF));
        return bytes;
    }
    // A name matching no prefix fails the test and yields no bytes.
    ADD_FAILURE() << variable;
    return {};
}

// A VARIABLE block with a CONSTANT value is renamed through its list; the value that survives must
// obey the new name's rule in the view, the store, the caption and the compile, and a box may be
// shown only where the case says so.
TEST_F(AttributeListRoutesTest, ARenamedVariableKeepsItsConstantUnderTheNewVariablesRule)
{
    const struct {
        const char* from;
        // Compare cases: 40000 typed under INT1 ends as 32767 under LONG1, while 40000 stored as
        // from a file stays 40000, telling what typing kept from what the rename keeps.
        const char* typed; // nullptr: the value "40000" as a file holds it, never typed
        const char* to;
        const char* shown; // also stored, captioned and sent
        bool told;         // "Please Enter Valid Output Value(0-255)" at the rename
    } kCases[] = {
        {"CHAR1", "100", "INT1", "100", false},
        {"CHAR1", "100", "LONG1", "100", false},
        {"CHAR1", "100", "CNT1", "100", false},
        {"INT1", "100", "CHAR1", "100", false},
        {"INT1", "100", "LONG1", "100", false},
        {"INT1", "100", "CNT1", "100", false},
        {"LONG1", "100", "CHAR1", "100", false},
        {"LONG1", "100", "INT1", "100", false},
        {"LONG1", "100", "CNT1", "100", false},
        {"CNT1", "100", "CHAR1", "100", false},
        {"CNT1", "100", "INT1", "100", false},
        {"CNT1", "100", "LONG1", "100", false},
        // refused under CHAR when typed: no value yet, under any name
        {"CHAR1", "1000", "INT1", "", false},
        {"CHAR1", "1000", "LONG1", "", false},
        {"CHAR1", "1000", "CNT1", "", false},
        {"INT1", "1000", "CHAR1", "", true},
        {"INT1", "1000", "LONG1", "1000", false},
        {"INT1", "1000", "CNT1", "255", false},
        {"LONG1", "1000", "CHAR1", "", true},
        {"LONG1", "1000", "INT1", "1000", false},
        {"LONG1", "1000", "CNT1", "255", false},
        {"CNT1", "1000", "CHAR1", "255", false},
        {"CNT1", "1000", "INT1", "255", false},
        {"CNT1", "1000", "LONG1", "255", false},
        {"CHAR1", "40000", "LONG1", "", false},
        {"INT1", "40000", "CHAR1", "", true},
        {"INT1", "40000", "LONG1", "32767", false},
        {"INT1", "40000", "CNT1", "255", false},
        {"INT1", nullptr, "LONG1", "40000", false},
        {"INT1", nullptr, "CNT1", "255", false},
        {"LONG1", "40000", "CHAR1", "", true},
        {"LONG1", "40000", "INT1", "32767", false},
        {"LONG1", "40000", "CNT1", "255", false},
        {"CNT1", "40000", "INT1", "255", false},
        {"CNT1", "40000", "LONG1", "255", false},
        // other sizes of the same kind, and back again
        {"INT3", "-40000", "INT12", "-32768", false},
        {"CHAR2", "7.5", "CHAR30", "8", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.from) + " " + (c.typed ? c.typed : "40000 from a file") + " renamed " +
                     c.to);
        newProject();
        Values values{{"VARIABLE NAME", c.from}, {"VAR Value Type", "CONSTANT"}};
        // A value from a file is stored directly and never passes through the text box.
        if (!c.typed)
            values.emplace_back("CONSTANT Value", "40000");
        const qint16 n = addBlock(K::VARIABLE, values);
        if (c.typed)
            typeValue(4, QString::fromLatin1(c.typed));
        // Only boxes raised by the rename are counted, not any from typing.
        fake.clearMessageBoxes();

        // Row 1 holds the variable's name list.
        clickValue(1);
        ASSERT_TRUE(window->attributeEditor().cmbAttr().isVisible());
        pickInDropDown(QString::fromLatin1(c.to));
        clickTreeBackground();

        EXPECT_EQ(shown(1), c.to);
        EXPECT_EQ(stored(n, QStringLiteral("VARIABLE NAME")), c.to);
        EXPECT_EQ(shown(2), "CONSTANT");
        EXPECT_EQ(shown(4), c.shown) << "the view";
        EXPECT_EQ(stored(n, QStringLiteral("CONSTANT Value")), c.shown) << "the store";
        EXPECT_EQ(caption(n), std::string(c.to) + " = " + c.shown);
        // An ASSERT, so the [0] below is read only when exactly one box was shown.
        ASSERT_EQ(fake.messageBoxes().size(), c.told ? 1u : 0u);
        if (c.told)
            EXPECT_EQ(fake.messageBoxes()[0].request.text, AttributeRules::kOutOfRange);
        // An empty expected value means the compile must refuse the project.
        if (*c.shown)
            EXPECT_EQ(compiled(), setVariable(c.to, QString::fromLatin1(c.shown).toLongLong()));
        else
            EXPECT_EQ(compiled(), std::nullopt) << "the compile asks for the value";
    }
}

// The compile refuses a stored value that the view would not store as it
// stands; whatever the view stores must still compile after the project was
// saved and opened again, to the same bytes. A display or serial block's
// type picked back and forth leaves one output at most, and a block from a
// file that holds both is mended by picking its type.
TEST_F(AttributeListRoutesTest, WhatTheViewStoresCompilesAfterSaveAndOpen)
{
    // Captures by reference; each case's edit runs inside this test body, while the lambda and the
    // fixture still exist.
    const auto pick = [&](int row, const char* item) {
        clickValue(row);
        pickInDropDown(QString::fromLatin1(item));
    };
    // The LCD caption's fixed start; each case appends its output.
    const char* const lcdCaption = "Clear Screen : No Home : No (X,Y) = (,) Output : ";
    const struct {
        const char* name;
        const char* kind;
        // Set over the new block's values, as a project file would hold them.
        Values stored;              // as a file holds them, over the new block's values
        std::function<void()> edit; // the user's clicks and keys on the shown block
        std::string caption;
        std::optional<Bytes> program; // nothing: the compile refuses the project
    } kCases[] = {
        {"a quoted character with more text",
         "UART",
         {},
         [&] { typeValue(2, QStringLiteral("'A'xyz")); },
         "'A'",
         Bytes{13, 1, 65} + kUartPause},
        {"a quoted character",
         "UART",
         {},
         [&] { typeValue(2, QStringLiteral("'B'")); },
         "'B'",
         Bytes{13, 1, 66} + kUartPause},
        {"the display's output type picked",
         "LCD",
         {},
         [&] {
             pick(5, "VARIABLE");
             clickTreeBackground();
         },
         std::string(lcdCaption) + "CHAR1",
         Bytes{18, 0}},
        {"the display's output type picked and picked back",
         "LCD",
         {},
         [&] {
             pick(5, "VARIABLE");
             pick(5, "TEXT");
             typeValue(6, QStringLiteral("Hi"));
         },
         std::string(lcdCaption) + "Hi",
         Bytes{16, 2, 'H', 'i'}},
        {"a word typed for a character, then the variable renamed",
         "VARIABLE",
         {},
         [&] {
             pick(1, "CHAR1");
             pick(2, "CONSTANT");
             // The row is found by name, since the grid's rows depend on the chosen value type.
             typeValue(rowOf(QStringLiteral("CONSTANT Value")), QStringLiteral("abc"));
             pick(1, "CHAR2");
             clickTreeBackground();
         },
         "CHAR2 = 'a'",
         Bytes{7, 1, 'a'}},
        {"an open quote typed for a character",
         "VARIABLE",
         {},
         [&] {
             pick(1, "CHAR1");
             pick(2, "CONSTANT");
             typeValue(rowOf(QStringLiteral("CONSTANT Value")), QStringLiteral("'A"));
         },
         "CHAR1 = '''",
         Bytes{7, 0, '\''}},
        {"the display's output type picked back, nothing typed",
         "LCD",
         {},
         [&] {
             pick(5, "VARIABLE");
             pick(5, "TEXT");
             clickTreeBackground();
         },
         lcdCaption,
         Bytes{}},
        {"the display's shown output type picked again",
         "LCD",
         {},
         [&] {
             pick(5, "TEXT");
             clickTreeBackground();
         },
         std::string(lcdCaption) + "LCD",
         Bytes{16, 3, 'L', 'C', 'D'}},
        {"the serial output type through every item",
         "UART",
         {},
         [&] {
             pick(1, "VARIABLE");
             pick(1, "NEWLINE");
             pick(1, "VARIABLE");
             pick(1, "TEXT");
             typeValue(2, QStringLiteral("Hi"));
         },
         "Hi",
         Bytes{13, 2, 'H', 'i'} + kUartPause},
        {"the serial output type picked from a variable to a line break",
         "UART",
         {},
         [&] {
             pick(1, "VARIABLE");
             pick(1, "NEWLINE");
             clickTreeBackground();
         },
         "NEWLINE",
         Bytes{13, 2, 10, 13} + kUartPause},
        {"the serial output type picked from a text to a variable",
         "UART",
         {},
         [&] {
             typeValue(2, QStringLiteral("Hi"));
             pick(1, "VARIABLE");
             clickTreeBackground();
         },
         "CHAR1",
         Bytes{17, 0} + kUartPause},
        // A file's block that holds both outputs: refused until its type is
        // picked, which empties what the new type does not show.
        {"a file's display text with a variable, its type picked again",
         "LCD",
         {{"Output Variable", "CHAR3"}},
         [&] {
             pick(5, "TEXT");
             clickTreeBackground();
         },
         std::string(lcdCaption) + "LCD",
         std::nullopt},
        {"a file's display text with a variable, picked to the variable",
         "LCD",
         {{"Output Variable", "CHAR3"}},
         [&] {
             pick(5, "VARIABLE");
             clickTreeBackground();
         },
         std::string(lcdCaption) + "CHAR1",
         Bytes{18, 0}},
        {"a file's line break with a text, picked to a text",
         "UART",
         {{"UART Output Type", "NEWLINE"}, {"Output Text", "Hi"}},
         [&] {
             pick(1, "TEXT");
             typeValue(2, QStringLiteral("Hi"));
         },
         "Hi",
         Bytes{13, 2, 'H', 'i'} + kUartPause},
    };
    // The directory and its file are removed when the test ends; each case overwrites the same
    // file.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stored.orx"));
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        newProject();
        fake.clearMessageBoxes();
        // Boxes are cleared before the block is added, so shownTexts covers the whole case.
        const qint16 n = addBlock(QString::fromLatin1(c.kind), c.stored);
        c.edit();
        EXPECT_EQ(caption(n), c.caption);
        EXPECT_EQ(compiled(), c.program);
        // An ASSERT here ends the whole test, not only this case.
        ASSERT_TRUE(window->projectFiles().saveProject(path));

        // The project is cleared before opening, so everything checked next comes from the file.
        newProject();
        // The fake answers the next file dialog with this path.
        fake.answerNextFileDialog(path);
        window->projectFiles().open();
        // Confirms the file really opened before the block is looked up under the same number.
        ASSERT_EQ(window->projectFiles().txtFilename(), path);
        EXPECT_EQ(caption(n), c.caption);
        EXPECT_EQ(compiled(), c.program) << "after Open";
        // Only the compile's own refusals, one before Save and one after Open.
        const std::string refusal = "Please Set Attribute Value Properly!";
        const std::vector<std::string> refusals =
            c.program ? std::vector<std::string>() : std::vector<std::string>{refusal, refusal};
        EXPECT_EQ(shownTexts(), refusals);
    }
}

// A character variable's value and a one-byte input's value typed into the
// view: what the view, the store and the caption keep is what the robot gets
// (a text that begins as a number is that number; a quoted character is
// sent without what follows it; a word is sent as its first character,
// which the view keeps quoted; one character stays as typed, blanks behind
// it too).
TEST_F(AttributeListRoutesTest, ATypedCharacterValueIsShownAsTheByteSent)
{
    const Values setChar1{{"VARIABLE NAME", "CHAR1"}, {"VAR Value Type", "CONSTANT"}};
    const Values ifChar1{{"Select Variable", "CHAR1"}, {"Operator", "=="}};
    // Wraps the expected value bytes between a fixed prefix that holds the variable's byte and a
    // fixed suffix: ifEquals(0, {12}) gives 8, 255, 3, 0, 0, 12, 10, 255, 11, 255.
    const auto ifEquals = [](quint8 variable, const Bytes& value) {
        return Bytes{8, 255, 3, variable, 0} + value + Bytes{10, 255, 11, 255};
    };
    const struct {
        const char* kind;
        Values values;
        const char* attribute;
        const char* typed;
        const char* shown; // also stored, and last in the caption
        const char* caption;
        Bytes program;
    } kCases[] = {
        {"VARIABLE", setChar1, "CONSTANT Value", "12abc", "12", "CHAR1 = 12", {7, 0, 12}},
        {"VARIABLE", setChar1, "CONSTANT Value", "1,5", "1", "CHAR1 = 1", {7, 0, 1}},
        {"VARIABLE", setChar1, "CONSTANT Value", "0x41", "0", "CHAR1 = 0", {7, 0, 0}},
        {"VARIABLE", setChar1, "CONSTANT Value", "'A'bc", "'A'", "CHAR1 = 'A'", {7, 0, 65}},
        {"VARIABLE", setChar1, "CONSTANT Value", "abc", "'a'", "CHAR1 = 'a'", {7, 0, 'a'}},
        {"VARIABLE", setChar1, "CONSTANT Value", "'A", "'''", "CHAR1 = '''", {7, 0, '\''}},
        {"VARIABLE", setChar1, "CONSTANT Value", " 'A'", "' '", "CHAR1 = ' '", {7, 0, ' '}},
        {"VARIABLE", setChar1, "CONSTANT Value", "a", "a", "CHAR1 = a", {7, 0, 'a'}},
        {"VARIABLE", setChar1, "CONSTANT Value", "a ", "a ", "CHAR1 = a ", {7, 0, 'a'}},
        {"VARIABLE", setChar1, "CONSTANT Value", "Y  ", "Y  ", "CHAR1 = Y  ", {7, 0, 'Y'}},
        {"VARIABLE", setChar1, "CONSTANT Value", "ab ", "'a'", "CHAR1 = 'a'", {7, 0, 'a'}},
        {"VARIABLE", setChar1, "CONSTANT Value", " a", "' '", "CHAR1 = ' '", {7, 0, ' '}},
        {"IFVAR", ifChar1, "Variable Value", "12abc", "12", "CHAR1 == 12", ifEquals(0, {12})},
        {"IFVAR", ifChar1, "Variable Value", "'A'bc", "'A'", "CHAR1 == 'A'", ifEquals(0, {65})},
        {"IFVAR", ifChar1, "Variable Value", "abc", "'a'", "CHAR1 == 'a'", ifEquals(0, {'a'})},
        {"IFVAR", ifChar1, "Variable Value", "''", "'''", "CHAR1 == '''", ifEquals(0, {'\''})},
        {"IFVAR", ifChar1, "Variable Value", "a ", "a ", "CHAR1 == a ", ifEquals(0, {'a'})},
        {"IFVAR", ifChar1, "Variable Value", "Y  ", "Y  ", "CHAR1 == Y  ", ifEquals(0, {'Y'})},
        {"IFUART", {{"Operator", "=="}}, "UART Input", "'A'bc", "'A'", "UART Input == 'A'", ifEquals(87, {65})},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.attribute + " typed " + c.typed);
        newProject();
        // Dropped rather than added, so these values reach a block built by the drop handler.
        const qint16 n = dropBlock(QString::fromLatin1(c.kind), c.values);
        const QString attribute = QString::fromLatin1(c.attribute);
        // Found by name, since each kind places its value at a different row.
        const int row = rowOf(attribute);
        fake.clearMessageBoxes();
        // Boxes are cleared first, so the check below covers only typing and leaving.
        typeValue(row, QString::fromLatin1(c.typed));
        // Leaves the edited row, so the view shows what it finally stored.
        clickTreeBackground();

        EXPECT_EQ(shown(row), c.shown) << "the view";
        EXPECT_EQ(stored(n, attribute), c.shown) << "the store";
        EXPECT_EQ(caption(n), c.caption);
        EXPECT_TRUE(shownTexts().empty());
        EXPECT_EQ(compiled(), c.program);
    }
}

} // namespace
} // namespace ostrel::testing
