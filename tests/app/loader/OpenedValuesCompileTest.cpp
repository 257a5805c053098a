// A project file can hold attribute values that the attribute view would
// never store: the file's checksum holds whatever the values. After Open
// the caption shows the file's text, so a value the view's rule would limit,
// round, cut or refuse is refused as an empty value is: the robot would run
// another value than the caption shows. A number the rule only writes
// another way ("05" for 5) keeps its number and compiles.

#include "app/loader/CompiledProgram.h"
#include "app/model/BlockKey.h"
#include "app/model/ComponentType.h"
#include "tests/app/loader/CompilerFixture.h"
#include "tests/support/ProjectFilesModel.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>

namespace ostrel::testing {
namespace {

// A project of one block, its attribute values as the file holds them.
struct FileCase {
    const char* kind;
    Attributes values;
    std::optional<Bytes> code; // nothing: the compile refuses the project as it refuses an empty value
    QString caption;           // after Open
};

// The parts' bytes one after the other.
Bytes joined(std::initializer_list<Bytes> parts)
{
    Bytes code;
    for (const Bytes& part : parts) {
        for (const quint8 byte : part)
            code.push_back(byte);
    }
    return code;
}

// The bytes of a one-comparison IF block around an empty branch and ELSE.
Bytes ifBlock(const Bytes& comparison)
{
    return joined({{8, 255, 3}, comparison, {10, 255, 11, 255}});
}

const Bytes kUartSetUp{12, 5}; // START's 57600 baud
const Bytes kUartPause{1, 10, 0};

// A display block of the given output type, text and variable; its caption
// shows the text under TEXT and the variable otherwise.
FileCase displayCase(const QString& type, const QString& text, const QString& variable, std::optional<Bytes> code)
{
    return FileCase{"LCD",
                    {{"LCD Output Type", type}, {"Output Text", text}, {"Output Variable", variable}},
                    std::move(code),
                    "Clear Screen : No Home : No (X,Y) = (,) Output : " +
                        (type == QLatin1String("TEXT") ? text : variable)};
}

class OpenedValuesCompile : public ::testing::Test, protected FakedServices {
protected:
    struct Outcome {
        std::optional<Bytes> code;
        QString caption;
        QStringList messages;
        int block = 0;         // the block the file holds the values of
        int refusedBlock = -1; // the block the compile names for the user
    };

    // Writes the block into a project file with the program's own Save,
    // its values put into the attribute store as a file holds them; then
    // opens it in a fresh model, takes the caption and runs the Program
    // command's compile.
    Outcome openAndCompile(const FileCase& c)
    {
        const QString path = dir.filePath(QStringLiteral("values.orx"));
        int block = 0;
        {
            ProjectFilesModel writer;
            block = addBlock(writer, c);
            if (!writer.files.saveProject(path))
                return {std::nullopt, QStringLiteral("(not saved)"), {}};
        }
        ProjectFilesModel reader;
        services.clearMessageBoxes();
        services.answerNextFileDialog(path);
        reader.files.open();
        Outcome outcome;
        EXPECT_EQ(reader.files.txtFilename(), path) << "the file opens";
        const platform::TreeNode* node = reader.tree.find(componentKey(block));
        outcome.caption = node ? node->text() : QStringLiteral("(no node)");
        CompiledProgram program(reader.model, reader.codeFlow);
        program.prepareRun();
        const bool compiled = program.scanElements();
        if (compiled)
            outcome.code = program.buffers().code();
        outcome.block = block;
        outcome.refusedBlock = program.refusedBlock();
        for (const auto& shown : services.messageBoxes())
            outcome.messages << shown.request.text;
        if (!compiled)
            outcome.messages << program.refusalMessage();
        return outcome;
    }

    void expectCases(const std::vector<FileCase>& cases)
    {
        for (const FileCase& c : cases) {
            SCOPED_TRACE(
                QStringLiteral("%1 {%2}").arg(QLatin1String(c.kind), describe(c.values)).toStdString());
            const Outcome got = openAndCompile(c);
            EXPECT_EQ(got.code, c.code);
            EXPECT_EQ(got.caption, c.caption);
            const QStringList compileError{QStringLiteral("Please Set Attribute Value Properly!")};
            EXPECT_EQ(got.messages, c.code ? QStringList() : compileError);
            // The window shows that block after the message.
            EXPECT_EQ(got.refusedBlock, c.code ? -1 : got.block);
        }
    }

private:
    // A block dropped in front of the placeholder, an IF block with its
    // ELSE and END IF, a WHILE block with its end part, an ELSIF in the
    // chain of an IF whose condition never holds; then given the file's
    // values.
    static int addBlock(ProjectFilesModel& project, const FileCase& block)
    {
        const QString kind = QLatin1String(block.kind);
        if (kind == ComponentType::ELSIF) {
            const int chain =
                addNode(project, ComponentType::IFCNT, project.tree.find(QStringLiteral("DRAGDROP")),
                        platform::TreeRelationship::Previous);
            setValues(project, chain, {{"Condition", "CHAR32 == 99"}});
            const int n = addNode(project, kind, project.tree.find(componentKey(chain)),
                                  platform::TreeRelationship::Next);
            setValues(project, n, block.values);
            return n;
        }
        const int n = addNode(project, kind, project.tree.find(QStringLiteral("DRAGDROP")),
                              platform::TreeRelationship::Previous);
        setValues(project, n, block.values);
        return n;
    }

    static int addNode(ProjectFilesModel& project, const QString& kind, platform::TreeNode* at,
                       platform::TreeRelationship how)
    {
        const int n = ++project.state.nextComponentId;
        project.model.addComponentRow(componentKey(n), componentKey(n), kind);
        project.model.LoadAttrValues(static_cast<qint16>(n));
        platform::TreeNode* node = project.tree.add(at, how, componentKey(n), QString(), kind, kind);
        if (ComponentType::isIfKind(kind)) {
            ++project.state.nextComponentId;
            platform::TreeNode* els = project.tree.add(node, platform::TreeRelationship::Next, elseKey(n),
                                                       QString(), ComponentType::ELS, ComponentType::ELS);
            project.tree.add(els, platform::TreeRelationship::Next, endPartKey(n), QString(),
                             ComponentType::ENDIF, ComponentType::ENDIF);
        } else if (kind == ComponentType::WHILECNT) {
            ++project.state.nextComponentId;
            project.tree.add(node, platform::TreeRelationship::Next, endPartKey(n), QString(),
                             ComponentType::ENDWHILECNT, ComponentType::ENDWHILECNT);
        }
        return n;
    }

    static void setValues(ProjectFilesModel& project, int n, const Attributes& values)
    {
        platform::TextTable& store = project.tables.attrValuesGrid;
        for (const auto& [attribute, value] : values) {
            bool found = false;
            for (int r = 1; r < store.rows(); ++r) {
                if (store.text(r, AttrCol::Id) == componentKey(n) &&
                    store.text(r, AttrCol::Attribute) == attribute) {
                    store.setText(r, AttrCol::Value, value);
                    found = true;
                }
            }
            EXPECT_TRUE(found) << componentKey(n).toStdString() << " has no " << attribute.toStdString();
        }
    }

    QTemporaryDir dir;
};

const std::nullopt_t kRefused = std::nullopt;

TEST_F(OpenedValuesCompile, VariableConstantsByTheKindOfTheVariable)
{
    const auto set = [](const char* variable, const QString& value, std::optional<Bytes> code) {
        return FileCase{
            "VARIABLE",
            {{"VARIABLE NAME", variable}, {"VAR Value Type", "CONSTANT"}, {"CONSTANT Value", value}},
            std::move(code),
            QLatin1String(variable) + " = " + value};
    };
    expectCases({
        set("CHAR1", "", kRefused),
        set("CHAR1", " ", kRefused),
        set("CHAR1", "a", Bytes{7, 0, 97}), // the view keeps one character as it stands
        set("CHAR1", "'a'", Bytes{7, 0, 97}),
        set("CHAR1", "'''", Bytes{7, 0, 39}),
        set("CHAR1", "' '", Bytes{7, 0, 32}),
        set("CHAR1", "abc", kRefused),  // the view stores 'a', what the robot gets
        set("CHAR1", "'A", kRefused),   // the view stores ''', the apostrophe sent
        set("CHAR1", " 'A'", kRefused), // the view stores ' ', the blank sent
        // One character with blanks behind it, as the view of earlier
        // versions kept a typed value: the robot gets that character.
        set("CHAR1", "a ", Bytes{7, 0, 97}),
        set("CHAR1", "Y  ", Bytes{7, 0, 89}),
        set("CHAR1", "ab ", kRefused), // the view stores 'a'
        set("CHAR1", " a", kRefused),  // the view stores ' ', the blank sent
        set("CHAR1", "255", Bytes{7, 0, 255}),
        set("CHAR1", "'A'", Bytes{7, 0, 65}),
        set("CHAR1", "255", Bytes{7, 0, 255}),
        set("CHAR1", "0", Bytes{7, 0, 0}),
        set("CHAR1", "255.4", kRefused), // the view refuses it before rounding
        set("CHAR1", "300", kRefused),
        set("CHAR1", "-256", kRefused),
        set("CHAR1", "-1", kRefused),   // the view stores 0
        set("CHAR1", "12.5", kRefused), // the view stores 12
        set("CHAR1", "-0.4", kRefused),
        set("CHAR1", "1e400", kRefused),
        set("CHAR1", " 12 ", Bytes{7, 0, 12}), // the view writes 12: the same number
        set("CHAR1", "12abc", kRefused), // the view stores 12, the robot would get 49
        set("CHAR1", "1,5", kRefused),
        set("CHAR1", "0x41", kRefused),  // the view stores 0, the robot would get 48
        set("CHAR1", "'A'bc", kRefused), // the view stores 'A'
        set("INT1", "32767", Bytes{7, 34, 0xFF, 0x7F}),
        set("INT1", "32767.2", kRefused),
        set("INT1", "40000", kRefused),
        set("INT1", "65536", kRefused),
        set("INT1", "-32768", Bytes{7, 34, 0x00, 0x80}),
        set("INT1", "-32769", kRefused),
        set("INT1", "05", Bytes{7, 34, 5, 0}),
        set("INT1", "+5", Bytes{7, 34, 5, 0}),
        set("INT1", "1e2", Bytes{7, 34, 100, 0}),
        set("INT1", " ", kRefused),
        set("INT1", "abc", kRefused),
        set("INT1", "12abc", kRefused),
        set("INT1", "'A'", kRefused),
        set("LONG1", "2147483647", Bytes{7, 66, 0xFF, 0xFF, 0xFF, 0x7F}),
        set("LONG1", "3000000000", kRefused),
        set("LONG1", "-2147483648", Bytes{7, 66, 0x00, 0x00, 0x00, 0x80}),
        set("LONG1", "-2147483649", kRefused),
        set("LONG1", "x", kRefused),
        set("LEFT_MOTOR_COUNT", "2147483647", Bytes{7, 76, 0xFF, 0xFF, 0xFF, 0x7F}),
        set("LEFT_MOTOR_COUNT", "4294967296", kRefused),
        set("RIGHT_MOTOR_COUNT", "-2147483649", kRefused),
        set("CNT1", "0", Bytes{7, 88, 0}),
        set("CNT1", "255", Bytes{7, 88, 255}),
        set("CNT1", "300", kRefused),
        set("CNT1", "-1", kRefused), // the view stores 0
        set("CNT10", "2.5", kRefused),
        set("CNT1", "abc", kRefused),
    });
}

TEST_F(OpenedValuesCompile, ArithmeticConstants)
{
    const auto op = [](const char* oper, const char* second, const QString& constant,
                       std::optional<Bytes> code) {
        const QString shownSecond = QLatin1String(second) == QLatin1String("CONSTANT") ? constant : second;
        return FileCase{"VAROPERATOR",
                        {{"VARIABLE NAME", "CHAR1"},
                         {"VARIABLE1", "CHAR1"},
                         {"Operator", oper},
                         {"VARIABLE2", second},
                         {"CONSTANT", constant}},
                        std::move(code),
                        "CHAR1 = CHAR1 " + QLatin1String(oper) + " " + shownSecond};
    };
    expectCases({
        op("+", "CONSTANT", "", kRefused), op("+", "CONSTANT", " ", kRefused),
        op("+", "CONSTANT", "abc", kRefused), op("+", "CONSTANT", "255", Bytes{21, 0, 0, 1, 255}),
        op("+", "CONSTANT", "0", Bytes{21, 0, 0, 1, 0}), op("+", "CONSTANT", "256", kRefused),
        op("-", "CONSTANT", "-1", kRefused), op("*", "CONSTANT", "7.5", kRefused),
        op("+", "CHAR2", "", Bytes{20, 0, 0, 1, 1}), // no constant is read
    });
}

// The robot ends the program at a division by 0; a divisor held in a
// variable is known only when the program runs.
TEST_F(OpenedValuesCompile, ConstantDivisorsOfZeroAreRefused)
{
    const auto divide = [](const char* second, const QString& constant, std::optional<Bytes> code) {
        const QString shownSecond = QLatin1String(second) == QLatin1String("CONSTANT") ? constant : second;
        return FileCase{"VAROPERATOR",
                        {{"VARIABLE NAME", "INT1"},
                         {"VARIABLE1", "INT2"},
                         {"Operator", "/"},
                         {"VARIABLE2", second},
                         {"CONSTANT", constant}},
                        std::move(code),
                        "INT1 = INT2 / " + shownSecond};
    };
    expectCases({
        divide("CONSTANT", "0", kRefused),
        divide("CONSTANT", "0.4", kRefused), // the view stores 0
        divide("CONSTANT", "-3", kRefused),  // the view stores 0
        divide("CONSTANT", "1", Bytes{21, 34, 35, 4, 1}),
        divide("CONSTANT", "0.6", kRefused), // the view stores 1
        divide("CHAR2", "0", Bytes{20, 34, 35, 4, 1}),
    });
}

TEST_F(OpenedValuesCompile, TimerValuesByUnit)
{
    const auto timer = [](const char* unit, const QString& value, std::optional<Bytes> code) {
        return FileCase{"TIMER",
                        {{"Unit of Measure", unit}, {"Timer Value", value}},
                        std::move(code),
                        value + " " + QLatin1String(unit)};
    };
    expectCases({
        timer("Millisecond", "", kRefused),
        timer("Millisecond", " ", kRefused),
        timer("Millisecond", "abc", kRefused),
        timer("Millisecond", "12abc", kRefused),
        timer("Second", "1e400", kRefused),
        timer("Millisecond", "65535", Bytes{1, 0xFF, 0xFF}),
        timer("Millisecond", "0", Bytes{1, 0, 0}),
        timer("Millisecond", "70000", kRefused),
        timer("Millisecond", "99999", kRefused),
        timer("Microsecond", "65535", Bytes{0, 0xFF, 0xFF}),
        timer("Microsecond", "1e12", kRefused),
        timer("Millisecond", "-5", kRefused),
        timer("Millisecond", "040", Bytes{1, 40, 0}),
        timer("Second", "2.5", kRefused),
        timer("Second", "255", Bytes{2, 255}),
        timer("Second", "256", kRefused),
    });
}

TEST_F(OpenedValuesCompile, SerialAndDisplayTexts)
{
    const auto uart = [](const QString& text, std::optional<Bytes> sent) {
        std::optional<Bytes> code;
        if (sent)
            code = joined({kUartSetUp, *sent, kUartPause});
        return FileCase{"UART", {{"UART Output Type", "TEXT"}, {"Output Text", text}}, code, text};
    };
    const auto lcd = [](const QString& text, std::optional<Bytes> code) {
        return FileCase{"LCD",
                        {{"Clear Screen", "No"}, {"Home", "No"}, {"Output Text", text}},
                        std::move(code),
                        "Clear Screen : No Home : No (X,Y) = (,) Output : " + text};
    };
    Bytes longest{16, 255};
    longest.insert(longest.end(), 255, 'x');
    expectCases({
        uart("", Bytes{}),
        uart(" ", Bytes{13, 1, 32}),
        uart("Hi", Bytes{13, 2, 72, 105}),
        uart("255", Bytes{13, 1, 255}),
        uart("0", Bytes{13, 1, 0}),
        uart("12", Bytes{13, 1, 12}),
        uart("12.5", kRefused), // the view stores 12
        uart("2.5", kRefused),
        uart("255.4", kRefused),
        uart("300", kRefused),
        uart("-300", kRefused),
        uart("-3", kRefused), // the view stores 0
        uart("'A'", Bytes{13, 1, 65}),
        uart("'A'xyz", kRefused), // the view stores 'A': the caption would show a text never sent
        uart("'A'B", kRefused),
        lcd("", Bytes{}),
        lcd(" ", Bytes{16, 1, 32}),
        lcd("300", Bytes{16, 3, '3', '0', '0'}),
        lcd(QString(255, u'x'), longest),
    });
}

// The caption shows the Output Text only under the type TEXT, while the robot
// shows every text and variable the block holds: a type the list does not
// offer would show nothing of what the display gets.
TEST_F(OpenedValuesCompile, DisplayOutputTypes)
{
    const auto lcd = displayCase;
    expectCases({
        lcd("TEXT", "Hi", "", Bytes{16, 2, 'H', 'i'}),
        lcd("VARIABLE", "", "CHAR1", Bytes{18, 0}),
        lcd("xyz", "Hi", "", kRefused),
        lcd("", "Hi", "", kRefused),
        lcd("text", "Hi", "", kRefused),
        lcd(" TEXT", "Hi", "", kRefused),
        lcd("xyz", "", "CHAR1", kRefused),
    });
}

// The view empties the output that a display or serial block's type does
// not show whenever the type changes, so the program stores one output at
// most; a file can hold both, and the robot would get both while the
// caption shows one. A text of blanks is sent as blanks: it counts as held.
TEST_F(OpenedValuesCompile, OutputsTheTypeDoesNotShow)
{
    const auto lcd = displayCase;
    const auto uart = [](const QString& type, const QString& text, const QString& variable,
                         std::optional<Bytes> sent) {
        std::optional<Bytes> code;
        if (sent)
            code = joined({kUartSetUp, *sent, kUartPause});
        QString caption = type;
        if (type == QLatin1String("TEXT"))
            caption = text;
        else if (type == QLatin1String("VARIABLE"))
            caption = variable;
        return FileCase{"UART",
                        {{"UART Output Type", type}, {"Output Text", text}, {"Output Variable", variable}},
                        code,
                        caption};
    };
    expectCases({
        // As the view stores them.
        FileCase{
            "LCD", {}, Bytes{16, 3, 'L', 'C', 'D'}, "Clear Screen : No Home : No (X,Y) = (,) Output : LCD"},
        lcd("TEXT", "Hi", "", Bytes{16, 2, 'H', 'i'}),
        lcd("TEXT", " ", "", Bytes{16, 1, ' '}),
        lcd("TEXT", "", "", Bytes{}),
        lcd("VARIABLE", "", "CHAR1", Bytes{18, 0}),
        FileCase{"UART", {}, joined({kUartSetUp, {13, 4, 'U', 'A', 'R', 'T'}, kUartPause}), "UART"},
        uart("TEXT", "Hi", "", Bytes{13, 2, 'H', 'i'}),
        uart("TEXT", "", "", Bytes{}),
        uart("VARIABLE", "", "INT1", Bytes{17, 34}),
        uart("NEWLINE", "", "", Bytes{13, 2, 10, 13}),
        // Both outputs, or one under a type that shows none.
        lcd("TEXT", "Hi", "CHAR1", kRefused),
        lcd("TEXT", "", "CHAR1", kRefused),
        lcd("VARIABLE", "Hi", "CHAR1", kRefused),
        lcd("VARIABLE", " ", "CHAR1", kRefused),
        uart("TEXT", "Hi", "CHAR1", kRefused),
        uart("TEXT", "", "INT1", kRefused),
        uart("VARIABLE", "Hi", "INT1", kRefused),
        uart("VARIABLE", " ", "INT1", kRefused),
        uart("NEWLINE", "Hi", "CHAR2", kRefused),
        uart("NEWLINE", "Hi", "", kRefused),
        uart("NEWLINE", " ", "", kRefused),
        uart("NEWLINE", "", "CHAR2", kRefused),
    });
}

TEST_F(OpenedValuesCompile, ComparedValuesOfIfBlocks)
{
    const auto compared = [](const char* kind, const char* attribute, const char* prefix,
                             const QString& value, std::optional<Bytes> comparison) {
        std::optional<Bytes> code;
        if (comparison)
            code = ifBlock(*comparison);
        return FileCase{kind, {{"Operator", "=="}, {attribute, value}}, code, prefix + value};
    };
    const auto serial = [&](const QString& value, std::optional<Bytes> comparison) {
        FileCase c = compared("IFUART", "UART Input", "UART Input == ", value, comparison);
        if (c.code)
            c.code = joined({kUartSetUp, *c.code});
        return c;
    };
    const auto motorCount = [](const QString& value, std::optional<Bytes> comparison) {
        std::optional<Bytes> code;
        if (comparison)
            code = ifBlock(*comparison);
        return FileCase{"IFMOTORCNT",
                        {{"Select Motor", "LEFT_MOTOR_COUNT"}, {"Operator", "=="}, {"COUNT Value", value}},
                        code,
                        "LEFT_MOTOR_COUNT == " + value};
    };
    expectCases({
        compared("IFLDR", "LDR Value", "LDR == ", "", kRefused),
        compared("IFLDR", "LDR Value", "LDR == ", " ", kRefused),
        compared("IFLDR", "LDR Value", "LDR == ", "abc", kRefused),
        compared("IFLDR", "LDR Value", "LDR == ", "255", Bytes{32, 0, 255}),
        compared("IFLDR", "LDR Value", "LDR == ", "0", Bytes{32, 0, 0}),
        compared("IFLDR", "LDR Value", "LDR == ", "999", kRefused),
        compared("IFLDR", "LDR Value", "LDR == ", "-1", kRefused),
        compared("IFLDR", "LDR Value", "LDR == ", "7.5", kRefused),
        compared("IFIR", "IR Value", "IR == ", "", kRefused),
        compared("IFIR", "IR Value", "IR == ", "abc", kRefused),
        compared("IFIR", "IR Value", "IR == ", "255", Bytes{33, 0, 255}),
        compared("IFIR", "IR Value", "IR == ", "0", Bytes{33, 0, 0}),
        compared("IFIR", "IR Value", "IR == ", "300", kRefused),
        compared("IFIR", "IR Value", "IR == ", "-4", kRefused),
        serial("", kRefused),
        serial(" ", kRefused),
        serial("abc", kRefused),
        serial(" 'B' ", kRefused), // the view reads no character here
        serial("'A'", Bytes{87, 0, 65}),
        serial("'A'xyz", kRefused), // the view stores 'A'
        serial("'A''", kRefused),
        serial("255", Bytes{87, 0, 255}),
        serial("0", Bytes{87, 0, 0}),
        serial("300", kRefused),
        serial("-4", kRefused),
        serial("2.5", kRefused),
        motorCount("", kRefused),
        motorCount(" ", kRefused),
        motorCount("abc", kRefused),
        motorCount("2147483647", Bytes{76, 0, 0xFF, 0xFF, 0xFF, 0x7F}),
        motorCount("4294967296", kRefused),
        motorCount("-2147483648", Bytes{76, 0, 0x00, 0x00, 0x00, 0x80}),
        motorCount("-2147483649", kRefused),
        motorCount("0.5", kRefused),
    });
}

TEST_F(OpenedValuesCompile, ComparedValuesOfVariables)
{
    const auto ifVar = [](const char* variable, const QString& value, std::optional<Bytes> comparison) {
        std::optional<Bytes> code;
        if (comparison)
            code = ifBlock(*comparison);
        if (code && QLatin1String(variable) == QLatin1String("UART_Input"))
            code = joined({kUartSetUp, *code});
        return FileCase{"IFVAR",
                        {{"Select Variable", variable}, {"Operator", "<"}, {"Variable Value", value}},
                        code,
                        QLatin1String(variable) + " < " + value};
    };
    expectCases({
        ifVar("CHAR1", "", kRefused),
        ifVar("CHAR1", " ", kRefused),
        ifVar("CHAR1", "255", Bytes{0, 2, 255}),
        ifVar("CHAR1", "0", Bytes{0, 2, 0}),
        ifVar("CHAR1", "300", kRefused),
        ifVar("CHAR1", "a", Bytes{0, 2, 97}),
        ifVar("CHAR1", "'a'", Bytes{0, 2, 97}),
        ifVar("CHAR1", "abc", kRefused),
        ifVar("CHAR1", "a ", Bytes{0, 2, 97}),
        ifVar("CHAR1", "Y  ", Bytes{0, 2, 89}),
        ifVar("CHAR1", "ab ", kRefused),
        ifVar("CHAR1", " a", kRefused),
        ifVar("CHAR1", "''", kRefused),
        ifVar("CHAR1", "'A'", Bytes{0, 2, 65}),
        ifVar("CHAR1", "12abc", kRefused),
        ifVar("CHAR1", "'A'bc", kRefused),
        ifVar("CHAR1", "-5", kRefused),
        ifVar("CHAR1", "0.5", kRefused),
        ifVar("INT1", "32767", Bytes{34, 2, 0xFF, 0x7F}),
        ifVar("INT1", "-32768", Bytes{34, 2, 0x00, 0x80}),
        ifVar("INT1", "40000", kRefused),
        ifVar("INT1", "abc", kRefused),
        ifVar("LONG1", "2147483647", Bytes{66, 2, 0xFF, 0xFF, 0xFF, 0x7F}),
        ifVar("LONG1", "3000000000", kRefused),
        ifVar("CNT10", "255", Bytes{97, 2, 255}),
        ifVar("CNT10", "256", kRefused),
        ifVar("CNT1", "-1", kRefused),
        ifVar("UART_Input", "255", Bytes{87, 2, 255}),
        ifVar("UART_Input", "300", kRefused),
        ifVar("UART_Input", "'A'", Bytes{87, 2, 65}),
        ifVar("UART_Input", "'A'bc", kRefused),
        ifVar("IR_Input", "-1", kRefused),
    });
}

// The values of the clauses of IFCNT, ELSIF and WHILECNT, under the rule of
// the condition dialog. Every counter holds 0 at the start: "CNT1 > -5"
// holds as the caption shows it, while the robot would test "> 0".
TEST_F(OpenedValuesCompile, ConditionValuesOfEveryConditionBlock)
{
    struct Condition {
        const char* text;
        std::optional<Bytes> bytes; // the count and the tokens
        bool uart = false;          // the condition reads the serial input
    };
    const Condition kConditions[] = {
        {"CNT1 > 5", Bytes{3, 88, 3, 5}},
        {"CNT1 > 0", Bytes{3, 88, 3, 0}},
        {"CNT1 < 255", Bytes{3, 88, 2, 255}},
        {"CNT1 > -5", kRefused}, // the dialog stores 0
        {"CNT1 != -1", kRefused},
        {"CNT1 == -1", kRefused},
        {"CNT1 < 300", kRefused}, // the dialog stores 255
        {"CHAR1 == 'A'", Bytes{3, 0, 0, 65}},
        {"CHAR1 == abc", kRefused}, // the dialog stores 0, the caption shows a word
        {"CHAR1 == and", kRefused},
        {"CNT1 == abc", kRefused},
        {"CHAR1 < 0.5", kRefused},    // the dialog stores 0
        {"CHAR1 == 12abc", kRefused}, // the dialog stores 12, the robot would read 0
        {"INT1 == 32767", Bytes{3, 34, 0, 0xFF, 0x7F}},
        {"INT1 == 05", Bytes{3, 34, 0, 5, 0}},
        {"INT1 == 70000", kRefused},
        {"INT1 == 'A'", kRefused}, // the dialog stores 0, the robot would compare 65
        {"LEFT_MOTOR_COUNT >= 2147483647", Bytes{3, 76, 5, 0xFF, 0xFF, 0xFF, 0x7F}},
        {"LEFT_MOTOR_COUNT >= 4294967296", kRefused},
        {"UART_Input == 'A'", Bytes{3, 87, 0, 65}, true},
        {"UART_Input == 255", Bytes{3, 87, 0, 255}, true},
        {"UART_Input == 300", kRefused, true},
        {"LDR_Value > 255", Bytes{3, 32, 3, 255}},
        {"LDR_Value > -20", kRefused},
        {"LDR_Value > abc", kRefused},
        {"LEFT_MOTOR_COUNT < x", kRefused},
        {"Switch1 == 1", Bytes{3, 84, 0, 1}},
        {"Switch3 != 0", Bytes{3, 86, 1, 0}},
        {"FRONT_LEFT == 0", Bytes{3, 81, 0, 0}},
        {"BOTTOM_CENTER != 01", Bytes{3, 79, 1, 1}}, // the dialog's 1 written another way
        // The dialog offers only 0 and 1 for a switch or a line sensor.
        {"Switch1 == 256", kRefused},     // the robot compares with 0
        {"Switch1 >= -15", kRefused},     // with 241
        {"FRONT_LEFT >= 12.5", kRefused}, // with 12
        {"BOTTOM_RIGHT != 2", kRefused},
        {"Switch2 == 0.5", kRefused},
        {"Switch2 == abc", kRefused},
        {"FRONT_CENTER == 'A'", kRefused},
        {"CHAR1 == 1 AND CNT1 > -5", kRefused},
        {"CHAR1 == 1 OR CNT2 >= 3", Bytes{7, 0, 0, 1, 6, 89, 5, 3}},
    };
    std::vector<FileCase> cases;
    for (const Condition& c : kConditions) {
        const QString text = QLatin1String(c.text);
        const Bytes header = c.uart ? kUartSetUp : Bytes{};
        const auto code = [&](const Bytes& before, const Bytes& after) -> std::optional<Bytes> {
            if (!c.bytes)
                return std::nullopt;
            return joined({header, before, *c.bytes, after});
        };
        cases.push_back({"IFCNT", {{"Condition", text}}, code({8, 255}, {10, 255, 11, 255}), text});
        cases.push_back(
            {"ELSIF", {{"Condition", text}}, code({8, 255, 3, 31, 0, 99, 9, 255}, {10, 255, 11, 255}), text});
        cases.push_back({"WHILECNT", {{"Condition", text}}, code({6}, {6, 255}), text});
    }
    expectCases(cases);
}

// Attributes chosen from a list take one of the list's values only; a
// blank or a word is as missing as an empty value.
TEST_F(OpenedValuesCompile, ChosenValuesOutsideTheirLists)
{
    const auto one = [](const char* kind, Attributes values, const QString& caption) {
        return FileCase{kind, std::move(values), kRefused, caption};
    };
    expectCases({
        one("LED", {{"Select Output", " "}}, " "),
        one("BUZZER", {{"OUTPUT", "abc"}}, "abc"),
        one("MOTOR", {{"Select Motor", "STOP"}, {"Speed", "11"}}, "STOP, Speed : 11"),
        one("COUNTER", {{"VARIABLE NAME", " "}}, "  Increment"),
        one("IFSENSOR", {{"Input Sensor", "FRONT_LEFT"}, {"Sensor Value", " "}}, "FRONT_LEFT =  "),
        one("IFSWITCH", {{"Input Switch", "Switch4"}, {"Value", "ON"}}, "Switch4 = ON"),
    });
}

} // namespace
} // namespace ostrel::testing
