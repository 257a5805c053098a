/*
 * Tests AttributeRules in two layers. First, the pure function typedValueRule turns one table row
 * into a value and an out-of-range flag; the row gives the attribute, the attribute above it, the
 * variable, the unit and the typed text. Then the fixture tests run the editor path. openEditor
 * records the edited row and picks the editor kind. commitChoice, commitText or dropChoice ends
 * the edit, and the fixture checks what lands in the store, the attribute grid, the block caption,
 * the modified flag and the captured message boxes. openEditor must come before any commit,
 * because a finished commit leaves attrEditRow at -1 and later commits find nothing to write.
 */
#include "app/model/AttributeRules.h"

#include "tests/app/editor/EditorFixture.h"

#include <map>

namespace ostrel::testing {
namespace {

using Editor = AttributeRules::Editor;
using Values = std::vector<std::pair<const char*, const char*>>;

// ---- Typed values: pure rules ---------------------------------------------

struct TypedCase {
    // Attribute being edited; copied into TypedTarget together with the three fields after it.
    const char* attribute;
    const char* above; // attribute of the row above
    const char* row1;  // the variable (VARIABLE NAME / Select Variable)
    const char* unit;
    // Raw bytes, read as Latin-1 by the test, so a single 0xA0 byte becomes one character rather
    // than broken UTF-8.
    const char* typed;
    // Value the rule keeps; in every refused row it is empty.
    const char* expected;
    // True where the rule refuses the value instead of limiting it to the nearest bound.
    bool outOfRange;
};

// Halves round to even: Timer "2.5" gives 2 and "3.5" gives 4, CHAR3 "12.5" gives 12 and "13.5"
// gives 14. Limits apply after rounding for limited kinds: CNT4 "255.6" gives 255. Text with no
// number falls back per kind: Timer "abc" gives 0, INT7 "12abc" keeps 12, CHAR3 "abc" gives the
// quoted first character 'a'. Variables outside the ruled kinds, such as LDR_Value or Switch1,
// keep the text as typed. So does Output Text under "LCD Output Type" with "No", where "-300"
// stays as is.
const TypedCase kTypedCases[] = {
    {"Timer Value", "Unit of Measure", "", "Millisecond", "70000", "65535", false},
    {"Timer Value", "Unit of Measure", "", "Millisecond", "-70000", "0", false}, // no wait below nothing
    {"Timer Value", "Unit of Measure", "", "Microsecond", "65535.4", "65535", false},
    {"Timer Value", "Unit of Measure", "", "Millisecond", "2.5", "2", false},
    {"Timer Value", "Unit of Measure", "", "Millisecond", "3.5", "4", false},
    {"Timer Value", "Unit of Measure", "", "Millisecond", "abc", "0", false},
    {"Timer Value", "Unit of Measure", "", "Millisecond", "-5", "0", false},
    {"Timer Value", "Unit of Measure", "", "Second", "300", "255", false},
    {"Timer Value", "Unit of Measure", "", "Second", "-2.5", "0", false},
    // numbers too large to convert are beyond every limit of their sign
    {"Timer Value", "Unit of Measure", "", "Millisecond", "1e400", "65535", false},
    {"Timer Value", "Unit of Measure", "", "Microsecond", "1e309", "65535", false},
    {"Timer Value", "Unit of Measure", "", "Millisecond", "-1e400", "0", false},
    {"Timer Value", "Unit of Measure", "", "Second", "1e400", "255", false},
    {"Timer Value", "Unit of Measure", "", "Millisecond", "\xA0" "42", "42", false}, // a pasted no-break space
    // CHAR variables: refused beyond 8 bits, tested before rounding
    {"CONSTANT Value", "VARIABLE Value", "CHAR3", "", "300", "", true},
    {"CONSTANT Value", "VARIABLE Value", "CHAR3", "", "-300", "", true},
    {"CONSTANT Value", "VARIABLE Value", "CHAR3", "", "255.4", "", true},
    {"CONSTANT Value", "VARIABLE Value", "CHAR3", "", "255", "255", false},
    {"CONSTANT Value", "VARIABLE Value", "CHAR3", "", "-3", "0", false},
    {"CONSTANT Value", "VARIABLE Value", "CHAR3", "", "12.5", "12", false},
    {"CONSTANT Value", "VARIABLE Value", "CHAR3", "", "13.5", "14", false},
    {"CONSTANT Value", "VARIABLE Value", "CHAR3", "", "abc", "'a'", false},
    {"CONSTANT Value", "VARIABLE Value", "CHAR3", "", "a", "a", false},
    // one character with blanks behind it already shows what is sent
    {"CONSTANT Value", "VARIABLE Value", "CHAR3", "", "a ", "a ", false},
    {"CONSTANT Value", "VARIABLE Value", "CHAR3", "", "Y  ", "Y  ", false},
    {"CONSTANT Value", "VARIABLE Value", "CHAR3", "", "ab ", "'a'", false},
    {"CONSTANT Value", "VARIABLE Value", "CHAR3", "", " a", "' '", false},
    {"CONSTANT Value", "VARIABLE Value", "CHAR3", "", "   ", "   ", false},
    {"CONSTANT Value", "VARIABLE Value", "CHAR3", "", "", "", false},
    {"CONSTANT Value", "VARIABLE Value", "CHAR3", "", "1e400", "", true},
    {"CONSTANT Value", "VARIABLE Value", "CHAR3", "", "-1e400", "", true},
    {"CONSTANT Value", "VARIABLE Value", "CHAR3", "", "1e309", "", true},
    {"CONSTANT Value", "VARIABLE Value", "CHAR3", "", "\xA0" "42", "42", false},
    {"CONSTANT Value", "VARIABLE Value", "INT7", "", "40000", "32767", false},
    {"CONSTANT Value", "VARIABLE Value", "INT7", "", "32767.2", "32767", false},
    {"CONSTANT Value", "VARIABLE Value", "INT7", "", "-40000", "-32768", false},
    {"CONSTANT Value", "VARIABLE Value", "INT7", "", "12abc", "12", false},
    {"CONSTANT Value", "VARIABLE Value", "INT7", "", "", "0", false},
    {"CONSTANT Value", "VARIABLE Value", "INT7", "", "-0.5", "0", false},
    {"CONSTANT Value", "VARIABLE Value", "INT7", "", "1e400", "32767", false},
    {"CONSTANT Value", "VARIABLE Value", "INT7", "", "-1e400", "-32768", false},
    {"CONSTANT Value", "VARIABLE Value", "INT7", "", "\xA0" "42", "42", false},
    {"CONSTANT Value", "VARIABLE Value", "LONG2", "", "3000000000", "2147483647", false},
    {"CONSTANT Value", "VARIABLE Value", "LONG2", "", "-3000000000", "-2147483648", false},
    {"CONSTANT Value", "VARIABLE Value", "LONG2", "", "1.5", "2", false},
    {"CONSTANT Value", "VARIABLE Value", "LONG2", "", "1e309", "2147483647", false},
    {"CONSTANT Value", "VARIABLE Value", "LONG2", "", "-1e400", "-2147483648", false},
    // counters are one unsigned byte on the robot
    {"CONSTANT Value", "VARIABLE Value", "CNT4", "", "300", "255", false},
    {"CONSTANT Value", "VARIABLE Value", "CNT4", "", "255.6", "255", false},
    {"CONSTANT Value", "VARIABLE Value", "CNT4", "", "-300", "0", false},
    {"CONSTANT Value", "VARIABLE Value", "CNT4", "", "-20", "0", false},
    {"CONSTANT Value", "VARIABLE Value", "CNT4", "", "-1", "0", false},
    {"CONSTANT Value", "VARIABLE Value", "CNT4", "", "0.5", "0", false},
    {"CONSTANT Value", "VARIABLE Value", "CNT4", "", "1e400", "255", false},
    {"CONSTANT Value", "VARIABLE Value", "CNT4", "", "-1e400", "0", false},
    {"Variable Value", "Operator", "CNT1", "", "-5", "0", false},
    {"Variable Value", "Operator", "CHAR1", "", "a ", "a ", false},
    {"Variable Value", "Operator", "CHAR1", "", "Y  ", "Y  ", false},
    {"Variable Value", "Operator", "CHAR1", "", "ab ", "'a'", false},
    {"Variable Value", "Operator", "CHAR1", "", " a", "' '", false},
    {"Variable Value", "Operator", "LEFT_MOTOR_COUNT", "", "3000000000", "2147483647", false},
    {"Variable Value", "Operator", "RIGHT_MOTOR_COUNT", "", "0.5", "0", false},
    {"Variable Value", "Operator", "LDR_Value", "", "999.5x", "999.5x", false},
    {"Variable Value", "Operator", "Switch1", "", "ON", "ON", false},
    {"Variable Value", "Operator", "INT2", "", "70000", "32767", false},
    {"Variable Value", "Operator", "LEFT_MOTOR_COUNT", "", "-1e400", "-2147483648", false},
    // the robot's one-byte inputs follow the serial input's rule
    {"Variable Value", "Operator", "UART_Input", "", "256", "255", false},
    {"Variable Value", "Operator", "UART_Input", "", "300", "255", false},
    {"Variable Value", "Operator", "UART_Input", "", "-1", "0", false},
    {"Variable Value", "Operator", "UART_Input", "", "1e3", "255", false},
    {"Variable Value", "Operator", "UART_Input", "", "2.5", "2", false},
    {"Variable Value", "Operator", "UART_Input", "", "'A' and more", "'A'", false},
    {"Variable Value", "Operator", "UART_Input", "", "1e400", "255", false},
    {"Variable Value", "Operator", "IR_Input", "", "256", "255", false},
    {"Variable Value", "Operator", "IR_Input", "", "300", "255", false},
    {"Variable Value", "Operator", "IR_Input", "", "-1", "0", false},
    {"Variable Value", "Operator", "IR_Input", "", "1e3", "255", false},
    {"Variable Value", "Operator", "IR_Input", "", "-1e400", "0", false},
    {"CONSTANT", "VARIABLE2", "CHAR1", "", "256", "255", false},
    {"CONSTANT", "VARIABLE2", "CHAR1", "", "-1", "0", false},
    {"CONSTANT", "VARIABLE2", "CHAR1", "", "7.5", "8", false},
    {"CONSTANT", "VARIABLE2", "CHAR1", "", "1e400", "255", false},
    {"CONSTANT", "VARIABLE2", "CHAR1", "", "-1e400", "0", false},
    {"CONSTANT", "VARIABLE2", "CHAR1", "", "\xA0" "42", "42", false},
    {"LDR Value", "Operator", "", "", "1e309", "255", false},
    {"IR Value", "Operator", "", "", "-1e400", "0", false},
    {"LDR Value", "Operator", "", "", "999", "255", false},
    {"IR Value", "Operator", "", "", "6.5", "6", false},
    {"UART Input", "Operator", "", "", "'A'", "'A'", false},
    {"UART Input", "Operator", "", "", "'A' and more", "'A'", false},
    {"UART Input", "Operator", "", "", "300", "255", false},
    {"UART Input", "Operator", "", "", "-4", "0", false},
    {"UART Input", "Operator", "", "", "2.5", "2", false},
    {"UART Input", "Operator", "", "", "1e400", "255", false},
    {"UART Input", "Operator", "", "", "-1e400", "0", false},
    {"Output Text", "UART Output Type", "TEXT", "", "'A' and more", "'A'", false},
    {"Output Text", "UART Output Type", "TEXT", "", "-300", "", true},
    {"Output Text", "UART Output Type", "TEXT", "", "256", "", true},
    {"Output Text", "UART Output Type", "TEXT", "", "-3", "0", false},
    {"Output Text", "UART Output Type", "TEXT", "", "Hello", "Hello", false},
    {"Output Text", "UART Output Type", "TEXT", "", "12.7", "13", false},
    {"Output Text", "UART Output Type", "TEXT", "", "12.5", "12", false},
    {"Output Text", "UART Output Type", "TEXT", "", "2.5", "2", false},
    {"Output Text", "UART Output Type", "TEXT", "", "12abc", "12abc", false},
    {"Output Text", "UART Output Type", "TEXT", "", "1e400", "", true},
    {"Output Text", "UART Output Type", "TEXT", "", "-1e400", "", true},
    {"Output Text", "UART Output Type", "TEXT", "", "1e309", "", true},
    {"Output Text", "UART Output Type", "TEXT", "", "\xA0" "42", "42", false},
    {"Output Text", "LCD Output Type", "No", "", "-300", "-300", false},
    {"COUNT Value", "Operator", "", "", "2147483648", "2147483647", false},
    {"COUNT Value", "Operator", "", "", "-2147483649", "-2147483648", false},
    {"COUNT Value", "Operator", "", "", "-2147483648", "-2147483648", false},
    {"COUNT Value", "Operator", "", "", "10.5", "10", false},
    {"COUNT Value", "Operator", "", "", "1e400", "2147483647", false},
    {"COUNT Value", "Operator", "", "", "-1e309", "-2147483648", false},
    {"Condition", "", "", "", "CNT1 > 300", "CNT1 > 300", false},
};

// Every row runs through one loop; SCOPED_TRACE names the failing row in the output.
TEST(AttributeTypedValue, LimitsThenRoundsByAttributeAndVariableKind)
{
    for (const TypedCase& c : kTypedCases) {
        // In every row either the variable or the unit is empty, so joining the two shows just the
        // one that applies.
        SCOPED_TRACE(std::string(c.attribute) + " / " + c.row1 + c.unit + " : '" + c.typed + "'");
        TypedTarget target{c.attribute, c.above, c.row1, c.unit};
        const TypedValue got = typedValueRule(target, QString::fromLatin1(c.typed));
        // Compared as std::string so a failure prints both values readably.
        EXPECT_EQ(got.value.toStdString(), QString::fromLatin1(c.expected).toStdString());
        // Checked separately, because a refused value and a plain empty value (CHAR3 with "") both
        // give an empty string.
        EXPECT_EQ(got.outOfRange, c.outOfRange);
    }
}

// ---- The editor's rules over a project ---------------------------------------

class AttributeRulesTest : public EditorFixture {
protected:
    // model, captions and flow belong to EditorFixture, so they exist before rules is built. The
    // lambda hands the rules a way to re-flatten the flow tree.
    AttributeRulesTest() : rules(model, captions, [this] { flow.flattenTree(); })
    {
        // Every message box is answered Ok so refusals never wait on a user; tests that need more
        // replace this handler.
        services.onMessageBox = [](const platform::MessageBoxRequest&) {
            return platform::MessageResult::Ok;
        };
    }

    // A block of `kind` in the tree with some stored values, shown in the view.
    int show(const QString& kind, const Values& values = {})
    {
        // dropAtEnd returns the new block's number, which the store and componentKey use to find
        // it.
        const int n = dropAtEnd(kind);
        // Values go straight into the model, past the rules, so a test can start from unruled
        // values such as "40000" on an INT2.
        for (const auto& [attribute, value] : values)
            model.setAttrValue(static_cast<qint16>(n), attribute, value);
        // Fills the attribute grid from the store, so the view matches the values just set.
        model.showBlock(static_cast<qint16>(n));
        // Cleared so the later checks see only what the rules themselves mark as modified.
        state.isModified = false;
        return n;
    }

    // Row 0 is the title row and column 1 holds values, so the result lists one value per
    // attribute row, top down.
    QStringList viewValues() const
    {
        QStringList out;
        for (int r = 1; r < tables.attributeGrid.rows(); ++r)
            out << tables.attributeGrid.text(r, 1);
        return out;
    }

    // Reads the store directly, independent of what the grid shows.
    QString stored(int n, const char* attribute) const
    {
        return model.getAttrValue(static_cast<qint16>(n), QString::fromLatin1(attribute));
    }

    AttributeRules rules;
};

// Row 2 is opened first. The title row and the name column refuse afterwards, yet the row recorded
// by the first open stays 2.
TEST_F(AttributeRulesTest, TitleRowAndNameColumnOpenNothingAndKeepTheEditedRow)
{
    show("TIMER");
    ASSERT_EQ(rules.openEditor(2, 1).editor, Editor::Text);
    EXPECT_EQ(rules.openEditor(0, 1).editor, Editor::None);
    EXPECT_EQ(rules.openEditor(1, 0).editor, Editor::None);
    EXPECT_EQ(rules.attrEditRow(), 2);
}

struct OpenCase {
    const char* kind;
    Values values;
    int row;
    Editor editor;
};

// Whether a row opens depends on its siblings. For example, LCD with TEXT opens the text row 6 and
// refuses list row 7, VARIABLE reverses this, and UART with NEWLINE refuses both rows.
TEST_F(AttributeRulesTest, RefusalMatrixAndEditorKind)
{
    // Each case stores its values, shows the block fresh and opens one row.
    const OpenCase cases[] = {
        {"VAROPERATOR", {{"VARIABLE2", "CHAR2"}}, 5, Editor::None},
        {"VAROPERATOR", {{"VARIABLE2", "CONSTANT"}}, 5, Editor::Text},
        {"VAROPERATOR", {{"VARIABLE2", "CHAR2"}}, 4, Editor::List},
        {"LCD", {{"LCD Output Type", "TEXT"}}, 6, Editor::Text},
        {"LCD", {{"LCD Output Type", "TEXT"}}, 7, Editor::None},
        {"LCD", {{"LCD Output Type", "VARIABLE"}}, 6, Editor::None},
        {"LCD", {{"LCD Output Type", "VARIABLE"}}, 7, Editor::List},
        {"UART", {{"UART Output Type", "TEXT"}}, 2, Editor::Text},
        {"UART", {{"UART Output Type", "TEXT"}}, 3, Editor::None},
        {"UART", {{"UART Output Type", "VARIABLE"}}, 2, Editor::None},
        {"UART", {{"UART Output Type", "VARIABLE"}}, 3, Editor::List},
        {"UART", {{"UART Output Type", "NEWLINE"}}, 2, Editor::None},
        {"UART", {{"UART Output Type", "NEWLINE"}}, 3, Editor::None},
        {"VARIABLE", {{"VARIABLE NAME", "IR_Input"}}, 1, Editor::List},
        {"VARIABLE", {{"VARIABLE NAME", "IR_Input"}}, 2, Editor::None},
        {"VARIABLE", {{"VARIABLE NAME", "UART_Input"}}, 3, Editor::None},
        {"VARIABLE", {{"VARIABLE NAME", "UART_Input"}}, 4, Editor::None},
        {"VARIABLE", {{"VAR Value Type", "VARIABLE"}}, 3, Editor::List},
        {"VARIABLE", {{"VAR Value Type", "VARIABLE"}}, 4, Editor::None},
        {"VARIABLE", {{"VAR Value Type", "CONSTANT"}}, 3, Editor::None},
        {"VARIABLE", {{"VAR Value Type", "CONSTANT"}}, 4, Editor::Text},
        {"TIMER", {}, 2, Editor::Text},
        {"MOTOR", {}, 2, Editor::List},
        {"IFMOTORCNT", {}, 3, Editor::Text},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " row " + std::to_string(c.row) + " " +
                     (c.values.empty() ? "" : c.values.front().second));
        show(c.kind, c.values);
        EXPECT_EQ(rules.openEditor(c.row, 1).editor, c.editor);
        // Unlike the title row and name column, a refusal of a disabled value row still records
        // the requested row.
        EXPECT_EQ(rules.attrEditRow(), c.row); // also kept by a refusal
    }
}

// MOTOR row 2 lists 10 down to 0, so choices are not sorted. LCD row 3 keeps a leading empty item
// among its 17 choices. listChoices drops the space after each comma.
TEST_F(AttributeRulesTest, ChoicesKeepTheCatalogueOrderAndEmptyItems)
{
    show("MOTOR");
    EXPECT_EQ(rules.openEditor(2, 1).choices.join(','), "10,9,8,7,6,5,4,3,2,1,0");
    show("LCD");
    const auto opening = rules.openEditor(3, 1);
    EXPECT_EQ(opening.choices.size(), 17);
    EXPECT_EQ(opening.choices.front(), "");
    EXPECT_EQ(AttributeRules::listChoices("List(CONSTANT, VARIABLE)"), QStringList({"CONSTANT", "VARIABLE"}));
}

// The condition flag lets the caller open its dialog instead of editing the cell in place.
TEST_F(AttributeRulesTest, ConditionOpensTheTextEditorForTheDialog)
{
    show("IFCNT");
    const auto opening = rules.openEditor(1, 1);
    EXPECT_EQ(opening.editor, Editor::Text);
    EXPECT_TRUE(opening.condition);
}

// view is the whole value column after the commit; storedAfter lists only the attributes worth
// checking, not every one.
struct CascadeCase {
    const char* name;
    const char* kind;
    Values values;
    int row;
    const char* choice;
    QStringList view;   // the view's value column afterwards
    Values storedAfter; // stored attributes afterwards
};

// Examples: switching the value type to VARIABLE fills VARIABLE Value with CHAR1 and empties
// CONSTANT Value. Switching to CONSTANT empties VARIABLE Value and stores 0. Choosing IR_Input
// blanks rows 2 to 4 in the view, while the store keeps VAR Value Type VARIABLE and VARIABLE Value
// CHAR1.
TEST_F(AttributeRulesTest, ListCommitCascades)
{
    const CascadeCase cases[] = {
        {"variable name with a constant",
         "VARIABLE",
         {{"VAR Value Type", "CONSTANT"}, {"CONSTANT Value", "7"}},
         1,
         "INT2",
         {"INT2", "CONSTANT", "CHAR1", "7"},
         {{"VARIABLE NAME", "INT2"}, {"CONSTANT Value", "7"}}},
        {"variable name with a variable value",
         "VARIABLE",
         {{"VAR Value Type", "VARIABLE"}, {"VARIABLE Value", "INT3"}, {"CONSTANT Value", "7"}},
         1,
         "INT2",
         {"INT2", "VARIABLE", "INT3", "7"},
         {{"VARIABLE NAME", "INT2"}, {"CONSTANT Value", "7"}}},
        {"value type unchanged",
         "VARIABLE",
         {{"VAR Value Type", "VARIABLE"}, {"VARIABLE Value", "INT3"}},
         2,
         "VARIABLE",
         {"CHAR1", "VARIABLE", "INT3", ""},
         {{"VARIABLE Value", "INT3"}}},
        {"value type to variable",
         "VARIABLE",
         {{"VAR Value Type", "CONSTANT"}, {"CONSTANT Value", "5"}},
         2,
         "VARIABLE",
         {"CHAR1", "VARIABLE", "CHAR1", ""},
         {{"VARIABLE Value", "CHAR1"}, {"CONSTANT Value", ""}}},
        {"value type to constant",
         "VARIABLE",
         {{"VAR Value Type", "VARIABLE"}},
         2,
         "CONSTANT",
         {"CHAR1", "CONSTANT", "", "0"},
         {{"VARIABLE Value", ""}, {"CONSTANT Value", "0"}}},
        {"second operand back to a constant",
         "VAROPERATOR",
         {{"VARIABLE2", "INT1"}, {"CONSTANT", ""}},
         4,
         "CONSTANT",
         {"CHAR1", "CHAR1", "+", "CONSTANT", "0"},
         {{"CONSTANT", "0"}}},
        {"second operand a variable",
         "VAROPERATOR",
         {{"CONSTANT", "9"}},
         4,
         "INT1",
         {"CHAR1", "CHAR1", "+", "INT1", ""},
         {{"CONSTANT", ""}, {"VARIABLE2", "INT1"}}},
        {"LCD text after a variable",
         "LCD",
         {{"LCD Output Type", "VARIABLE"}, {"Output Text", ""}, {"Output Variable", "INT4"}},
         5,
         "TEXT",
         {"No", "No", "", "", "TEXT", "", ""},
         {{"Output Text", ""}, {"Output Variable", ""}}},
        {"LCD variable",
         "LCD",
         {},
         5,
         "VARIABLE",
         {"No", "No", "", "", "VARIABLE", "", "CHAR1"},
         {{"Output Text", ""}, {"Output Variable", "CHAR1"}}},
        {"UART newline",
         "UART",
         {},
         1,
         "NEWLINE",
         {"NEWLINE", "", ""},
         {{"Output Text", ""}, {"Output Variable", ""}}},
        {"UART text after a variable",
         "UART",
         {{"UART Output Type", "VARIABLE"}, {"Output Text", ""}, {"Output Variable", "INT4"}},
         1,
         "TEXT",
         {"TEXT", "", ""},
         {{"Output Text", ""}, {"Output Variable", ""}}},
        {"UART variable",
         "UART",
         {},
         1,
         "VARIABLE",
         {"VARIABLE", "", "CHAR1"},
         {{"Output Text", ""}, {"Output Variable", "CHAR1"}}},
        {"input as variable",
         "VARIABLE",
         {{"VAR Value Type", "VARIABLE"}},
         1,
         "IR_Input",
         {"IR_Input", "", "", ""},
         {{"VAR Value Type", "VARIABLE"}, {"VARIABLE Value", "CHAR1"}}},
        {"operator block keeps its operands",
         "VAROPERATOR",
         {},
         1,
         "UART_Input",
         {"UART_Input", "CHAR1", "+", "CONSTANT", "0"},
         {{"VARIABLE1", "CHAR1"}}},
        {"plain attribute", "MOTOR", {}, 2, "7", {"STOP", "7"}, {{"Speed", "7"}}},
    };
    for (const CascadeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = show(c.kind, c.values);
        // ASSERT, so a refused open stops the case before a commit that could only report
        // NotEditing.
        ASSERT_NE(rules.openEditor(c.row, 1).editor, Editor::None);
        EXPECT_EQ(rules.commitChoice(c.choice), AttributeRules::ListCommit::Committed);
        EXPECT_EQ(viewValues(), c.view);
        for (const auto& [attribute, value] : c.storedAfter)
            EXPECT_EQ(stored(n, attribute), value) << attribute;
        // A finished commit ends the edit.
        EXPECT_EQ(rules.attrEditRow(), -1);
        // Modified is expected in every case, including "value type unchanged", where the choice
        // equals the stored value.
        EXPECT_TRUE(state.isModified);
    }
}

// The list commits also when the user only opened it, or picked the item it
// shows: every other value of the block stays as it was, in the view and in
// the store, whatever the list's choice would otherwise reset or rule again.
TEST_F(AttributeRulesTest, TheStoredChoiceCommittedAgainChangesNoOtherValue)
{
    // Stored values may be ones the typed rule would change. For example, CONSTANT Value 40000 on
    // INT2 would be limited to 32767, and Timer Value 2.5 would round to 2. Committing the same
    // choice must not rule them again.
    const struct {
        const char* name;
        const char* kind;
        Values values; // also stored as a project file would hold them
        int row;
    } kCases[] = {
        {"variable name with a constant",
         "VARIABLE",
         {{"VARIABLE NAME", "INT2"}, {"VAR Value Type", "CONSTANT"}, {"CONSTANT Value", "40000"}},
         1},
        {"variable name with an empty value type",
         "VARIABLE",
         {{"VAR Value Type", ""}, {"VARIABLE Value", ""}, {"CONSTANT Value", "7"}},
         1},
        {"variable name of an input",
         "VARIABLE",
         {{"VARIABLE NAME", "IR_Input"}, {"VAR Value Type", "CONSTANT"}, {"CONSTANT Value", "7"}},
         1},
        {"value type", "VARIABLE", {{"VAR Value Type", "CONSTANT"}, {"CONSTANT Value", "7"}}, 2},
        {"second operand a constant", "VAROPERATOR", {{"CONSTANT", "9"}}, 4},
        {"second operand a variable", "VAROPERATOR", {{"VARIABLE2", "INT1"}, {"CONSTANT", "9"}}, 4},
        {"LCD text", "LCD", {{"Output Text", "Hi"}}, 5},
        {"LCD variable", "LCD", {{"LCD Output Type", "VARIABLE"}, {"Output Variable", "INT4"}}, 5},
        {"UART text", "UART", {{"Output Text", "'Q'"}}, 1},
        {"UART variable", "UART", {{"UART Output Type", "VARIABLE"}, {"Output Variable", "INT4"}}, 1},
        {"UART new line", "UART", {{"UART Output Type", "NEWLINE"}, {"Output Text", "7"}}, 1},
        {"IF VAR variable", "IFVAR", {{"Select Variable", "INT7"}, {"Variable Value", "40000"}}, 1},
        {"timer unit", "TIMER", {{"Unit of Measure", "Millisecond"}, {"Timer Value", "2.5"}}, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const int n = show(c.kind, c.values);
        const QStringList before = viewValues();
        std::map<QString, QString> storedBefore;
        // Snapshot of the stored value under each attribute name shown in column 0, taken before
        // the commit.
        for (int r = 1; r < tables.attributeGrid.rows(); ++r) {
            const QString attribute = tables.attributeGrid.text(r, 0);
            storedBefore[attribute] = stored(n, attribute.toLatin1().constData());
        }
        // The committed choice is exactly what the grid already shows for that row.
        const QString choice = tables.attributeGrid.text(c.row, 1);

        ASSERT_EQ(rules.openEditor(c.row, 1).editor, Editor::List);
        EXPECT_EQ(rules.commitChoice(choice), AttributeRules::ListCommit::Committed);
        EXPECT_EQ(viewValues(), before);
        for (const auto& [attribute, value] : storedBefore)
            EXPECT_EQ(stored(n, attribute.toLatin1().constData()), value) << attribute.toStdString();
        // No message either, so an unruled value such as 40000 is not reported as out of range.
        EXPECT_TRUE(services.messageBoxes().empty());
        EXPECT_EQ(rules.attrEditRow(), -1);
    }
}

// After UART_Input has blanked the value rows, choosing an ordinary variable does not bring back
// the earlier values. It restarts as CONSTANT with value 0 and an empty VARIABLE Value.
TEST_F(AttributeRulesTest, OrdinaryVariableAfterAnInputBecomesAConstantZero)
{
    const int n = show("VARIABLE");
    rules.openEditor(1, 1);
    rules.commitChoice("UART_Input");
    rules.openEditor(1, 1);
    rules.commitChoice("CHAR5");
    EXPECT_EQ(viewValues(), QStringList({"CHAR5", "CONSTANT", "", "0"}));
    EXPECT_EQ(stored(n, "VAR Value Type"), "CONSTANT");
    EXPECT_EQ(stored(n, "VARIABLE Value"), "");
    EXPECT_EQ(stored(n, "CONSTANT Value"), "0");
}

// Committing "0" to Speed marks the project modified; the later MOVE FORWARD commit then shows
// that the caption is rebuilt from the store through captions.blockCaption.
TEST_F(AttributeRulesTest, CommitRefreshesTheCaptionAndMarksModifiedEvenWhenUnchanged)
{
    const int n = show("MOTOR");
    const QString before = node(componentKey(n))->text();
    rules.openEditor(2, 1);
    rules.commitChoice("0");
    EXPECT_TRUE(state.isModified);
    rules.openEditor(1, 1);
    rules.commitChoice("MOVE FORWARD");
    EXPECT_NE(node(componentKey(n))->text(), before);
    EXPECT_EQ(node(componentKey(n))->text(), captions.blockCaption(static_cast<qint16>(n)));
}

// The first commit sets attrEditRow to -1, so the repeated commit returns NotEditing and
// commitText returns nullopt, and neither one sets the modified flag.
TEST_F(AttributeRulesTest, SecondCommitOfTheSameChoiceStoresNothing)
{
    show("MOTOR");
    rules.openEditor(2, 1);
    rules.commitChoice("5");
    state.isModified = false;
    EXPECT_EQ(rules.commitChoice("5"), AttributeRules::ListCommit::NotEditing);
    EXPECT_FALSE(state.isModified);
    EXPECT_EQ(rules.commitText("9"), std::nullopt);
    EXPECT_FALSE(state.isModified);
}

// The stored "42" is not among the choices 10 to 0, so the list opens with nothing selected;
// dropChoice then ends the edit without storing.
TEST_F(AttributeRulesTest, ListLeftWithoutAChoiceStoresNothing)
{
    const int n = show("MOTOR", {{"Speed", "42"}});
    const auto opening = rules.openEditor(2, 1);
    EXPECT_FALSE(opening.choices.contains(opening.value)); // opens without a selection
    rules.dropChoice();
    EXPECT_EQ(stored(n, "Speed"), "42");
    EXPECT_FALSE(state.isModified);
    EXPECT_EQ(rules.attrEditRow(), -1);
}

// Block 0 holds LCD INIT. The LCD block is dropped first, and block 0 is then shown so that row 1
// is LCD INIT.
TEST_F(AttributeRulesTest, LcdInitNoIsRefusedWhileTheTreeHoldsAnLcdBlock)
{
    model.setAttrValue(0, "LCD INIT", "Yes");
    const int lcd = show("LCD");
    model.showBlock(0);
    state.isModified = false;
    rules.openEditor(1, 1);
    // Refused: store, grid and modified flag are left as they were, and one message box with the
    // given text and title is shown.
    EXPECT_EQ(rules.commitChoice("No"), AttributeRules::ListCommit::Refused);
    ASSERT_EQ(services.messageBoxes().size(), 1u);
    EXPECT_EQ(services.messageBoxes()[0].request.text, "Please Delete all used LCDs first");
    EXPECT_EQ(services.messageBoxes()[0].title, "Ostrel 4.0");
    EXPECT_EQ(stored(0, "LCD INIT"), "Yes");
    EXPECT_EQ(tables.attributeGrid.text(1, 1), "Yes");
    EXPECT_FALSE(state.isModified);
    // The refusal keeps the edited row, so the later commit works without reopening the editor.
    EXPECT_EQ(rules.attrEditRow(), 1);

    // With the LCD block gone from the tree, the same choice now commits and no second message
    // appears.
    oTree.remove(node(componentKey(lcd)));
    EXPECT_EQ(rules.commitChoice("No"), AttributeRules::ListCommit::Committed);
    EXPECT_EQ(stored(0, "LCD INIT"), "No");
    EXPECT_EQ(services.messageBoxes().size(), 1u);
}

// The Second unit limits 300 to 255. commitText returns the ruled text, and that same text goes to
// the grid and the store.
TEST_F(AttributeRulesTest, TypedValueIsRuledStoredAndShown)
{
    const int n = show("TIMER", {{"Unit of Measure", "Second"}});
    rules.openEditor(2, 1);
    EXPECT_EQ(rules.commitText("300"), "255");
    EXPECT_EQ(tables.attributeGrid.text(2, 1), "255");
    EXPECT_EQ(stored(n, "Timer Value"), "255");
    EXPECT_TRUE(state.isModified);
    EXPECT_EQ(rules.attrEditRow(), -1);
}

// Row 4 is CONSTANT Value. For CHAR3, 300 is refused: the store and the cell are emptied and a
// critical message is shown.
TEST_F(AttributeRulesTest, OutOfRangeCharacterValueIsToldAndEmptied)
{
    const int n = show("VARIABLE", {{"VARIABLE NAME", "CHAR3"}, {"VAR Value Type", "CONSTANT"}});
    ASSERT_EQ(rules.openEditor(4, 1).editor, Editor::Text);
    EXPECT_EQ(rules.commitText("300"), "");
    ASSERT_EQ(services.messageBoxes().size(), 1u);
    EXPECT_EQ(services.messageBoxes()[0].request.text, "Please Enter Valid Output Value(0-255)");
    EXPECT_EQ(services.messageBoxes()[0].request.icon, platform::MessageIcon::Critical);
    EXPECT_EQ(stored(n, "CONSTANT Value"), "");
    EXPECT_EQ(tables.attributeGrid.text(4, 1), "");
}

// Each typed text would put something into Output Text that, by the test's name, the project file
// cannot hold. Only the euro case is expected to be stored.
TEST_F(AttributeRulesTest, TextThatWouldBreakTheProjectFileIsRefused)
{
    const QString cases[] = {"a\tb",
                             "a\rb",
                             "a\nb",
                             QString("a") + QChar(0),
                             "x Don't change this file.",
                             QString::fromUtf8("\xE2\x82\xAC ok"),
                             QString::fromUtf8("\xE4\xB8\xAD")};
    // Counts the messages expected so far; boxes are never cleared in this loop, so the count
    // grows by one per refused case.
    int shown = 0;
    for (const QString& typed : cases) {
        SCOPED_TRACE(typed.toStdString());
        const int n = show("LCD", {{"Output Text", "Hello"}});
        rules.openEditor(6, 1);
        // savable is true only for the text starting with the euro sign; the other non-Latin case
        // stays refused.
        const bool savable = typed.startsWith(QChar(0x20AC)); // the euro sign is in the code page
        const auto shownText = rules.commitText(typed);
        // For the savable case only the store is checked, and the loop moves on.
        if (savable) {
            EXPECT_EQ(stored(n, "Output Text"), typed);
            continue;
        }
        // A refused text returns and keeps the previous "Hello" in the store and the cell, and it
        // still ends the edit.
        EXPECT_EQ(shownText, "Hello");
        EXPECT_EQ(stored(n, "Output Text"), "Hello");
        EXPECT_EQ(tables.attributeGrid.text(6, 1), "Hello");
        EXPECT_EQ(services.messageBoxes().size(), size_t(++shown));
        EXPECT_EQ(rules.attrEditRow(), -1);
    }
}

// Row 3, Variable Value, is ruled by the variable shown in row 1. INT2 limits 40000 to 32767.
TEST_F(AttributeRulesTest, VariableValueRuleFollowsTheShownVariable)
{
    const int n = show("IFVAR", {{"Select Variable", "INT2"}});
    rules.openEditor(3, 1);
    EXPECT_EQ(rules.commitText("40000"), "32767");
    EXPECT_EQ(stored(n, "Variable Value"), "32767");
}

// The choice of a variable or a unit sets the rule of the value typed before
// it; the value is ruled again, so that the caption shows what the robot gets.
TEST_F(AttributeRulesTest, ValueIsRuledAgainWhenTheAttributeSettingItsRuleChanges)
{
    // Each case types a value under one variable or unit, then changes it. For example, 1000 typed
    // under INT7 is refused once CHAR3 is chosen, so the value is emptied and a message is shown.
    // 70000 under LONG2 is silently limited to 32767 under INT7. Millisecond 60000 becomes 255
    // under Second.
    const struct {
        const char* kind;
        Values values;
        int valueRow;
        const char* typed; // nullptr: nothing typed, the value stays as the block has it
        int governingRow;
        const char* choice;
        const char* shown;
        bool told;
        const char* caption;
    } kCases[] = {
        {"IFVAR", {{"Select Variable", "INT7"}}, 3, "1000", 1, "CHAR3", "", true, "CHAR3 == "},
        {"IFVAR", {{"Select Variable", "LONG2"}}, 3, "70000", 1, "INT7", "32767", false, "INT7 == 32767"},
        {"IFVAR", {{"Select Variable", "INT7"}}, 3, "-5", 1, "CNT1", "0", false, "CNT1 == 0"},
        {"IFVAR", {{"Select Variable", "INT7"}}, 3, "300", 1, "UART_Input", "255", false, "UART_Input == 255"},
        {"IFVAR", {{"Select Variable", "CHAR3"}}, 3, "abc", 1, "CHAR5", "'a'", false, "CHAR5 == 'a'"},
        {"IFVAR", {{"Select Variable", "LDR_Value"}}, 3, "abc", 1, "CHAR3", "'a'", false, "CHAR3 == 'a'"},
        {"IFVAR", {{"Select Variable", "CHAR3"}}, 3, "200", 1, "INT7", "200", false, "INT7 == 200"},
        // an empty value is no value yet: the compile still asks for one
        {"IFVAR", {{"Select Variable", "INT7"}}, 3, nullptr, 1, "CHAR3", "", false, "CHAR3 == "},
        {"TIMER", {{"Unit of Measure", "Millisecond"}}, 2, "60000", 1, "Second", "255", false, "255 Second"},
        {"TIMER", {{"Unit of Measure", "Millisecond"}}, 2, "60000", 1, "Microsecond", "60000", false,
         "60000 Microsecond"},
        {"TIMER", {{"Unit of Measure", "Second"}}, 2, "200", 1, "Millisecond", "200", false, "200 Millisecond"},
    };
    // Each case starts from a freshly shown block, so values and messages from earlier cases do
    // not carry over.
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.kind) + " " + (c.typed ? c.typed : "(nothing typed)") + " then " + c.choice);
        const int n = show(c.kind, c.values);
        const QString attribute = tables.attributeGrid.text(c.valueRow, 0);
        // A nullptr entry skips typing, so the ruling runs on the block's own empty value, which
        // stays empty with no message.
        if (c.typed) {
            ASSERT_EQ(rules.openEditor(c.valueRow, 1).editor, Editor::Text);
            rules.commitText(QString::fromLatin1(c.typed));
        }
        // Drops any message from typing, so only the governing commit's message is counted.
        services.clearMessageBoxes();
        // A second commit while the message is open (the list losing the
        // focus to it) finds no row left to write to.
        std::vector<AttributeRules::ListCommit> lateCommits;
        // Replaces the Ok-only handler. Each message box now makes a nested commit, as a list
        // losing focus to the message would.
        services.onMessageBox = [&](const platform::MessageBoxRequest&) {
            lateCommits.push_back(rules.commitChoice(QString::fromLatin1(c.choice)));
            return platform::MessageResult::Ok;
        };
        ASSERT_EQ(rules.openEditor(c.governingRow, 1).editor, Editor::List);
        EXPECT_EQ(rules.commitChoice(QString::fromLatin1(c.choice)), AttributeRules::ListCommit::Committed);

        // The value row shows the ruled value, which equals what is stored.
        EXPECT_EQ(tables.attributeGrid.text(c.valueRow, 1), c.shown);
        EXPECT_EQ(model.getAttrValue(static_cast<qint16>(n), attribute), c.shown);
        // The caption is built from the ruled value, such as "INT7 == 32767" or "255 Second", not
        // from the text typed earlier.
        EXPECT_EQ(node(componentKey(n))->text(), c.caption);
        ASSERT_EQ(services.messageBoxes().size(), c.told ? 1u : 0u);
        if (c.told)
            EXPECT_EQ(services.messageBoxes()[0].request.text, AttributeRules::kOutOfRange);
        // Exactly one nested commit per message, each returning NotEditing, so the edit row is
        // already cleared when the message is shown.
        EXPECT_EQ(lateCommits, std::vector<AttributeRules::ListCommit>(c.told ? 1 : 0,
                                                                         AttributeRules::ListCommit::NotEditing));
        // Ends with no edit row, whether or not a message was shown.
        EXPECT_EQ(rules.attrEditRow(), -1);
    }
}

} // namespace
} // namespace ostrel::testing
