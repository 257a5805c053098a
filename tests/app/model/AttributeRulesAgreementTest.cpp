/*
 * A test fixture types a value into a block's attribute text box through AttributeRules and checks
 * that the value agrees across every layer. Those layers are the grid, the model store, the node
 * caption, a project saved and opened again, and the bytes a compile produces. Each case pairs a
 * Mode with the Latin-1 text typed, the text expected back, whether one message box appears, and
 * the expected program or none. expectEveryLayerHolds performs the steps in order: set up a block,
 * find the attribute's row, open the text editor, commit, then compare each layer. The second test
 * also writes the raw typed text straight into the store and expects the compile to refuse it.
 */
#include "app/editor/EndOfRunTimer.h"
#include "app/editor/ProjectFiles.h"
#include "app/editor/Settings.h"
#include "app/editor/clsCRC.h"
#include "app/loader/CompileFlags.h"
#include "app/loader/Compiler.h"
#include "app/loader/ModelCompileSource.h"
#include "app/loader/ProgramBuffers.h"
#include "app/model/AttributeRules.h"
#include "tests/app/editor/EditorFixture.h"
#include "tests/support/ProjectFilesModel.h"

#include <QTemporaryDir>

#include <optional>

namespace ostrel::testing {
namespace {

using Values = std::vector<std::pair<const char*, const char*>>;
using Bytes = std::vector<quint8>;

// Declared ahead because expectEveryLayerHolds takes a case by reference inside the fixture, while
// the struct needs Mode and Bytes defined first.
struct AgreementCase;

// A value typed into the attribute view, then seen by every layer: the view,
// the store, the node's caption, the project saved and opened again, and the
// bytes the compiler sends to the robot.
class AttributeRulesAgreementTest : public EditorFixture {
protected:
    AttributeRulesAgreementTest()
    {
        crc.setAlgorithm(0);
        // Every message box is answered Ok, so a refusal raised during commit, save or compile
        // returns at once. expectEveryLayerHolds counts the boxes through services.messageBoxes().
        services.onMessageBox = [](const platform::MessageBoxRequest&) { return platform::MessageResult::Ok; };
    }

    // The block's value as a project file holds it, read by the program's
    // own Open in a model of its own.
    QString reopened(qint16 n, const QString& attribute)
    {
        // Each call writes the same file in the one temporary directory, so every case overwrites
        // the previous case's project.
        const QString path = dir.filePath("values.orx");
        EXPECT_TRUE(files.saveProject(path));
        ProjectFilesModel reader;
        // Queues the path as the answer to the next file dialog, so Open reads it without a
        // prompt.
        services.answerNextFileDialog(path);
        reader.files.open();
        // If the open did not take the file, the value read below comes from an empty model and
        // the comparison that follows fails too.
        EXPECT_EQ(reader.files.txtFilename(), path);
        // The reader has its own model, so this value can only have come through the saved file.
        return reader.model.getAttrValue(n, attribute);
    }

    // Types the case's value into its text box and checks each layer.
    void expectEveryLayerHolds(const AgreementCase& c);
    // Kept so the second test can overwrite the stored attribute of the same block after the
    // layers have been checked.
    qint16 typedInto = 0; // the block of the last case

    // The program as one compile pass writes it; nothing when it fails.
    std::optional<Bytes> compiled() { return compiledCode(model, flow); }

    // Holds the saved project for the fixture's lifetime and is removed with it.
    QTemporaryDir dir;
    EndOfRunTimer endOfRunTimer{surface};
    clsCRC crc;
    Settings settings;
    // Members are built in declaration order, so endOfRunTimer, crc and settings must stay
    // declared above files, which is given references to them.
    ProjectFiles files{model, flow, reset, surface, endOfRunTimer, crc, settings};
    // AttributeRules edits the fixture's model and captions, and is handed a callback that
    // flattens the fixture's flow.
    AttributeRules rules{model, captions, [this] { flow.flattenTree(); }};
};

// A text box of a block kind in a mode that sets its rule.
struct Mode {
    // Labels the case in failure traces only.
    const char* name;
    // Passed to dropAtEnd to create the block the case types into.
    const char* kind;
    // Written into the block before it is shown, so the grid lists the row whose rule the case
    // tests.
    Values values;
    // Both the label searched for in grid column 0 and the key read back from the store and the
    // reopened file.
    const char* attribute;
};

// In the cases, these three modes compile to a leading 0, 1 or 2. Microseconds and milliseconds
// follow it with two little-endian bytes and cap at 65535. Seconds follow it with one byte and cap
// at 255.
const Mode kMicroseconds{"microseconds", "TIMER", {{"Unit of Measure", "Microsecond"}}, "Timer Value"};
const Mode kMilliseconds{"milliseconds", "TIMER", {{"Unit of Measure", "Millisecond"}}, "Timer Value"};
const Mode kSeconds{"seconds", "TIMER", {{"Unit of Measure", "Second"}}, "Timer Value"};
// Choosing CONSTANT as the value type is what makes the "CONSTANT Value" row the one edited. The
// cases expect one byte for CHAR3 and CNT4, two signed bytes for INT7, and four for LONG2 and
// LEFT_MOTOR_COUNT.
const Mode kSetChar{"CHAR3 =", "VARIABLE",
                    {{"VARIABLE NAME", "CHAR3"}, {"VAR Value Type", "CONSTANT"}}, "CONSTANT Value"};
const Mode kSetInt{"INT7 =", "VARIABLE",
                   {{"VARIABLE NAME", "INT7"}, {"VAR Value Type", "CONSTANT"}}, "CONSTANT Value"};
const Mode kSetLong{"LONG2 =", "VARIABLE",
                    {{"VARIABLE NAME", "LONG2"}, {"VAR Value Type", "CONSTANT"}}, "CONSTANT Value"};
const Mode kSetMotorCount{"LEFT_MOTOR_COUNT =", "VARIABLE",
                          {{"VARIABLE NAME", "LEFT_MOTOR_COUNT"}, {"VAR Value Type", "CONSTANT"}},
                          "CONSTANT Value"};
const Mode kSetCounter{"CNT4 =", "VARIABLE",
                       {{"VARIABLE NAME", "CNT4"}, {"VAR Value Type", "CONSTANT"}}, "CONSTANT Value"};
const Mode kAddConstant{"CHAR1 + constant", "VAROPERATOR", {}, "CONSTANT"};
// UART text parses numbers, clamping or refusing them, while LCD text keeps "1e400" as five
// characters.
const Mode kUartText{"UART text", "UART", {}, "Output Text"};
const Mode kLcdText{"LCD text", "LCD", {}, "Output Text"};
const Mode kIfUart{"IF UART", "IFUART", {}, "UART Input"};
// The compared width follows the selected variable. For example, INT7 compares two bytes and LONG2
// compares four.
const Mode kIfChar{"IF CHAR3", "IFVAR", {{"Select Variable", "CHAR3"}}, "Variable Value"};
const Mode kIfInt{"IF INT7", "IFVAR", {{"Select Variable", "INT7"}}, "Variable Value"};
const Mode kIfLong{"IF LONG2", "IFVAR", {{"Select Variable", "LONG2"}}, "Variable Value"};
const Mode kIfCounter{"IF CNT1", "IFVAR", {{"Select Variable", "CNT1"}}, "Variable Value"};
const Mode kIfUartInput{"IF UART_Input", "IFVAR", {{"Select Variable", "UART_Input"}}, "Variable Value"};
const Mode kIfIrInput{"IF IR_Input", "IFVAR", {{"Select Variable", "IR_Input"}}, "Variable Value"};
const Mode kIfMotorCount{"IF motor count", "IFMOTORCNT",
                         {{"Select Motor", "LEFT_MOTOR_COUNT"}, {"Operator", "=="}}, "COUNT Value"};
const Mode kIfLdr{"IF LDR", "IFLDR", {}, "LDR Value"};
const Mode kIfIr{"IF IR", "IFIR", {{"Operator", "=="}}, "IR Value"};

// Takes the left side by value, so appending never changes the caller's vector. Expected byte runs
// such as a text block followed by kUartPause are joined this way.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// An IF block with its ELSE and END IF: one "==" comparison of input or
// variable `n` with the value's bytes.
Bytes ifEquals(quint8 n, const Bytes& value)
{
    // For example, ifEquals(87, {255}) gives 8, 255, 3, 87, 0, 255, 10, 255, 11, 255: the value's
    // bytes sit between the fixed head and tail.
    return Bytes{8, 255, 3, n, 0} + value + Bytes{10, 255, 11, 255};
}

// Expected after every UART text block; the block is still compiled when its text was refused and
// cleared.
const Bytes kUartPause{1, 10, 0};
// Split into two literals because "\xA042" would be read as one hex escape swallowing the digits.
const char* const kNbsp42 = "\xA0" "42"; // a no-break space, pasted or typed with AltGr+Space

struct AgreementCase {
    // Refers to one of the global Modes, which outlive every case table.
    const Mode& mode;
    const char* typed; // Latin-1
    // Empty together with told means the commit refuses the text and clears the value rather than
    // keeping the old one.
    const char* shown; // Latin-1; also stored, captioned and saved
    // True expects exactly one message box from the commit, false expects none.
    bool told;         // "Please Enter Valid Output Value(0-255)"
    std::optional<Bytes> program; // nothing: the compile asks for the value
};

void AttributeRulesAgreementTest::expectEveryLayerHolds(const AgreementCase& c)
{
    // Latin-1 decoding turns single bytes such as \xA0 and \xE9 into single characters.
    const QString typed = QString::fromLatin1(c.typed);
    const QString shown = QString::fromLatin1(c.shown);
    SCOPED_TRACE(std::string(c.mode.name) + " typed '" + typed.toStdString() + "'");
    reset.refreshAll();
    // The block number from dropAtEnd is narrowed to qint16, the type the model calls take.
    const auto n = static_cast<qint16>(dropAtEnd(QString::fromLatin1(c.mode.kind)));
    typedInto = n;
    // Preset attributes go in before showBlock, so the grid is built with them.
    for (const auto& [attribute, value] : c.mode.values)
        model.setAttrValue(n, attribute, value);
    model.showBlock(n);
    // The search starts at row 1. If no row carries the attribute, row ends at rows() and the
    // editor check below fails.
    int row = 1;
    while (row < tables.attributeGrid.rows() && tables.attributeGrid.text(row, 0) != c.mode.attribute)
        ++row;
    // An ASSERT here returns from this method only, so the test's loop goes on with the next case.
    ASSERT_EQ(rules.openEditor(row, 1).editor, AttributeRules::Editor::Text);
    // Cleared before the commit, so only boxes raised by the commit are counted.
    services.clearMessageBoxes();

    const std::string expected = shown.toStdString();
    // A refusal still commits an empty string rather than nothing. "(no commit)" marks the case
    // where commitText returned no value, and it never equals an expected text.
    EXPECT_EQ(rules.commitText(typed).value_or("(no commit)").toStdString(), expected);
    EXPECT_EQ(services.messageBoxes().size(), c.told ? 1u : 0u);
    EXPECT_EQ(tables.attributeGrid.text(row, 1).toStdString(), expected) << "the view";
    EXPECT_EQ(model.getAttrValue(n, c.mode.attribute).toStdString(), expected) << "the store";
    // The node's caption must equal what captions builds from the store. When shown is empty, the
    // contains check below holds for any caption.
    const QString caption = node(componentKey(n))->text();
    EXPECT_EQ(caption, captions.blockCaption(n));
    EXPECT_TRUE(caption.contains(shown)) << caption.toStdString();
    EXPECT_EQ(reopened(n, c.mode.attribute).toStdString(), expected) << "the file";
    // Compares optionals, so a refused compile must be nullopt and a good one must match byte for
    // byte.
    EXPECT_EQ(compiled(), c.program);
}

// Covers texts beyond double range (1e309, 1e400), a leading no-break space, and fractions. The
// fraction cases expect 12.5 to give 12, 2.5 to give 2, 12.7 to give 13 and 254.5 to give 254.
// Counters clamp out-of-range values, while CHAR3 and UART text refuse 255.4 and 1e400.
TEST_F(AttributeRulesAgreementTest, EveryLayerHoldsTheValueTheCommitShows)
{
    const AgreementCase kCases[] = {
        {kMicroseconds, "1e309", "65535", false, Bytes{0, 255, 255}},
        {kMicroseconds, "65536", "65535", false, Bytes{0, 255, 255}},
        {kMilliseconds, "1e400", "65535", false, Bytes{1, 255, 255}},
        {kMilliseconds, "-1e400", "0", false, Bytes{1, 0, 0}},
        {kMilliseconds, "1e308", "65535", false, Bytes{1, 255, 255}},
        {kMilliseconds, kNbsp42, "42", false, Bytes{1, 42, 0}},
        {kMilliseconds, "65535.4", "65535", false, Bytes{1, 255, 255}},
        {kSeconds, "1e400", "255", false, Bytes{2, 255}},
        {kSeconds, "255.5", "255", false, Bytes{2, 255}},
        {kSeconds, kNbsp42, "42", false, Bytes{2, 42}},

        {kSetChar, "1e400", "", true, std::nullopt},
        {kSetChar, "-1e400", "", true, std::nullopt},
        {kSetChar, "1e309", "", true, std::nullopt},
        {kSetChar, kNbsp42, "42", false, Bytes{7, 2, 42}},
        {kSetChar, "255", "255", false, Bytes{7, 2, 255}},
        {kSetChar, "255.4", "", true, std::nullopt},
        {kSetChar, "-0.4", "0", false, Bytes{7, 2, 0}},
        {kSetInt, "1e400", "32767", false, Bytes{7, 40, 0xFF, 0x7F}},
        {kSetInt, "-1e400", "-32768", false, Bytes{7, 40, 0x00, 0x80}},
        {kSetInt, kNbsp42, "42", false, Bytes{7, 40, 42, 0}},
        {kSetInt, "-32768.5", "-32768", false, Bytes{7, 40, 0x00, 0x80}},
        {kSetLong, "1e309", "2147483647", false, Bytes{7, 67, 0xFF, 0xFF, 0xFF, 0x7F}},
        {kSetLong, "-1e400", "-2147483648", false, Bytes{7, 67, 0, 0, 0, 0x80}},
        {kSetLong, kNbsp42, "42", false, Bytes{7, 67, 42, 0, 0, 0}},
        {kSetMotorCount, "1e400", "2147483647", false, Bytes{7, 76, 0xFF, 0xFF, 0xFF, 0x7F}},
        {kSetCounter, "1e400", "255", false, Bytes{7, 91, 255}},
        {kSetCounter, "-1e400", "0", false, Bytes{7, 91, 0}},
        {kSetCounter, "-1", "0", false, Bytes{7, 91, 0}},
        {kSetCounter, "256", "255", false, Bytes{7, 91, 255}},
        {kSetCounter, kNbsp42, "42", false, Bytes{7, 91, 42}},

        {kAddConstant, "1e400", "255", false, Bytes{21, 0, 0, 1, 255}},
        {kAddConstant, "-1e400", "0", false, Bytes{21, 0, 0, 1, 0}},
        {kAddConstant, "1e309", "255", false, Bytes{21, 0, 0, 1, 255}},
        {kAddConstant, kNbsp42, "42", false, Bytes{21, 0, 0, 1, 42}},
        {kAddConstant, "255.5", "255", false, Bytes{21, 0, 0, 1, 255}},

        {kUartText, "1e400", "", true, kUartPause},
        {kUartText, "-1e400", "", true, kUartPause},
        {kUartText, "1e309", "", true, kUartPause},
        {kUartText, kNbsp42, "42", false, Bytes{13, 1, 42} + kUartPause},
        {kUartText, "255", "255", false, Bytes{13, 1, 255} + kUartPause},
        {kUartText, "12.5", "12", false, Bytes{13, 1, 12} + kUartPause},
        {kUartText, "2.5", "2", false, Bytes{13, 1, 2} + kUartPause},
        {kUartText, "12.7", "13", false, Bytes{13, 1, 13} + kUartPause},
        {kUartText, "254.5", "254", false, Bytes{13, 1, 254} + kUartPause},
        {kUartText, "'A'", "'A'", false, Bytes{13, 1, 65} + kUartPause},
        {kUartText, "abc", "abc", false, Bytes{13, 3, 'a', 'b', 'c'} + kUartPause},
        {kUartText, "12abc", "12abc", false, Bytes{13, 5, '1', '2', 'a', 'b', 'c'} + kUartPause},
        {kUartText, "-255", "0", false, Bytes{13, 1, 0} + kUartPause},
        {kUartText, "255.4", "", true, kUartPause},
        {kLcdText, "1e400", "1e400", false, Bytes{16, 5, '1', 'e', '4', '0', '0'}},

        {kIfUart, "1e400", "255", false, ifEquals(87, {255})},
        {kIfUart, "-1e400", "0", false, ifEquals(87, {0})},
        {kIfUart, kNbsp42, "42", false, ifEquals(87, {42})},
        {kIfUart, "256", "255", false, ifEquals(87, {255})},
        {kIfChar, "1e400", "", true, std::nullopt},
        {kIfChar, kNbsp42, "42", false, ifEquals(2, {42})},
        {kIfInt, "1e309", "32767", false, ifEquals(40, {0xFF, 0x7F})},
        {kIfInt, "-1e400", "-32768", false, ifEquals(40, {0x00, 0x80})},
        {kIfInt, "32767.5", "32767", false, ifEquals(40, {0xFF, 0x7F})},
        {kIfLong, "1e400", "2147483647", false, ifEquals(67, {0xFF, 0xFF, 0xFF, 0x7F})},
        {kIfLong, "-2147483648.5", "-2147483648", false, ifEquals(67, {0, 0, 0, 0x80})},
        {kIfCounter, "-5", "0", false, ifEquals(88, {0})},
        {kIfCounter, "-1e400", "0", false, ifEquals(88, {0})},
        {kIfCounter, "255", "255", false, ifEquals(88, {255})},
        {kIfUartInput, "256", "255", false, ifEquals(87, {255})},
        {kIfUartInput, "300", "255", false, ifEquals(87, {255})},
        {kIfUartInput, "-1", "0", false, ifEquals(87, {0})},
        {kIfUartInput, "1e3", "255", false, ifEquals(87, {255})},
        {kIfUartInput, "1e400", "255", false, ifEquals(87, {255})},
        {kIfUartInput, "'A'", "'A'", false, ifEquals(87, {65})},
        {kIfIrInput, "256", "255", false, ifEquals(33, {255})},
        {kIfIrInput, "300", "255", false, ifEquals(33, {255})},
        {kIfIrInput, "-1", "0", false, ifEquals(33, {0})},
        {kIfIrInput, "1e3", "255", false, ifEquals(33, {255})},
        {kIfIrInput, kNbsp42, "42", false, ifEquals(33, {42})},
        {kIfMotorCount, "1e400", "2147483647", false, ifEquals(76, {0xFF, 0xFF, 0xFF, 0x7F})},
        {kIfMotorCount, "-1e309", "-2147483648", false, ifEquals(76, {0, 0, 0, 0x80})},
        {kIfMotorCount, kNbsp42, "42", false, ifEquals(76, {42, 0, 0, 0})},
        {kIfLdr, "1e400", "255", false, ifEquals(32, {255})},
        {kIfLdr, "-1e400", "0", false, ifEquals(32, {0})},
        {kIfLdr, "255.5", "255", false, ifEquals(32, {255})},
        {kIfIr, "1e309", "255", false, ifEquals(33, {255})},
        {kIfIr, kNbsp42, "42", false, ifEquals(33, {42})},
    };
    // All cases run in order on one fixture, each on the block returned by its own dropAtEnd.
    for (const AgreementCase& c : kCases)
        expectEveryLayerHolds(c);
}

// A character variable's value and the robot's one-byte inputs take a number
// or a quoted character. A text that begins as a number is that number, as
// the condition dialog reads it; a quoted character sends its code alone;
// a longer word is sent as its first character, and keeps that character
// alone, quoted so that a blank or an apostrophe shows as what is sent; one
// character with blanks behind it stays as typed and is sent alone. The
// caption shows no more than the byte the robot gets. The text as typed, held
// by an older file, is refused at compile.
TEST_F(AttributeRulesAgreementTest, ACharacterOrByteValueIsShownAsTheByteSent)
{
    // Each expected text is what the robot gets. For example, "abc" is shown as "'a'" and sends
    // 'a', "12abc" is shown as "12" and sends 12, and "300abc" is refused because 300 exceeds one
    // byte.
    const AgreementCase kCases[] = {
        {kSetChar, "12abc", "12", false, Bytes{7, 2, 12}},
        {kSetChar, "1,5", "1", false, Bytes{7, 2, 1}},
        {kSetChar, "0x41", "0", false, Bytes{7, 2, 0}},
        {kSetChar, "12.5abc", "12", false, Bytes{7, 2, 12}},
        {kSetChar, " 7 dwarfs", "7", false, Bytes{7, 2, 7}},
        {kSetChar, "-5abc", "0", false, Bytes{7, 2, 0}},
        {kSetChar, "300abc", "", true, std::nullopt},
        {kSetChar, "'A'bc", "'A'", false, Bytes{7, 2, 65}},
        {kSetChar, "'A'", "'A'", false, Bytes{7, 2, 65}},
        {kSetChar, "abc", "'a'", false, Bytes{7, 2, 'a'}},
        {kSetChar, "Hello", "'H'", false, Bytes{7, 2, 'H'}},
        {kSetChar, "'A", "'''", false, Bytes{7, 2, '\''}},
        {kSetChar, "''", "'''", false, Bytes{7, 2, '\''}},
        {kSetChar, " 'A'", "' '", false, Bytes{7, 2, ' '}},
        {kSetChar, "-x", "'-'", false, Bytes{7, 2, '-'}},
        {kSetChar, "\xE9t\xE9", "'\xE9'", false, Bytes{7, 2, 0xE9}},
        {kSetChar, "a", "a", false, Bytes{7, 2, 'a'}}, // one character shows what is sent
        {kSetChar, "a ", "a ", false, Bytes{7, 2, 'a'}}, // and so with blanks behind it
        {kSetChar, "Y  ", "Y  ", false, Bytes{7, 2, 'Y'}},
        {kSetChar, "ab ", "'a'", false, Bytes{7, 2, 'a'}},
        {kSetChar, " a", "' '", false, Bytes{7, 2, ' '}},
        {kSetChar, "'", "'", false, Bytes{7, 2, '\''}},
        {kSetChar, "   ", "   ", false, std::nullopt}, // blanks alone are no value yet
        {kIfChar, "12abc", "12", false, ifEquals(2, {12})},
        {kIfChar, "1,5", "1", false, ifEquals(2, {1})},
        {kIfChar, "'A'bc", "'A'", false, ifEquals(2, {65})},
        {kIfChar, "abc", "'a'", false, ifEquals(2, {'a'})},
        {kIfChar, "'A", "'''", false, ifEquals(2, {'\''})},
        {kIfChar, "''", "'''", false, ifEquals(2, {'\''})},
        {kIfChar, " 'A'", "' '", false, ifEquals(2, {' '})},
        {kIfChar, "x", "x", false, ifEquals(2, {'x'})},
        {kIfChar, "a ", "a ", false, ifEquals(2, {'a'})},
        {kIfChar, "Y  ", "Y  ", false, ifEquals(2, {'Y'})},
        {kIfChar, "ab ", "'a'", false, ifEquals(2, {'a'})},
        {kIfChar, " a", "' '", false, ifEquals(2, {' '})},
        {kIfUart, "'A'bc", "'A'", false, ifEquals(87, {65})},
        {kIfUart, "'A''", "'A'", false, ifEquals(87, {65})},
        {kIfUart, "'A'", "'A'", false, ifEquals(87, {65})},
        {kIfUartInput, "'A'xyz", "'A'", false, ifEquals(87, {65})},
        {kIfIrInput, "'A'xyz", "'A'", false, ifEquals(33, {65})},
    };
    for (const AgreementCase& c : kCases) {
        expectEveryLayerHolds(c);
        // When the commit kept the text unchanged, storing it again would test nothing new.
        if (QString::fromLatin1(c.typed) == QString::fromLatin1(c.shown))
            continue;
        SCOPED_TRACE(std::string(c.mode.name) + " stored '" + c.typed + "'");
        // Writes the typed text straight into the store, bypassing the rules, as an older file
        // could hold it. The compile must then refuse it.
        model.setAttrValue(typedInto, QString::fromLatin1(c.mode.attribute),
                           QString::fromLatin1(c.typed));
        EXPECT_EQ(compiled(), std::nullopt);
    }
}

} // namespace
} // namespace ostrel::testing
