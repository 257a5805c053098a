/*
 * Tests the byte code that the compiler writes for each block kind, using the fixture's helpers.
 * compileSingleBlock returns one block's bytes for a kind and attribute map, singleBlockFailure
 * returns its CompileFailure, and compileProject compiles a FakeProject and reports its code and
 * flags. Each table runs through expectBytes, so a failing row names its kind and attributes. The
 * failure tables show that missing, unlisted, out-of-range or hidden values all fail with
 * MissingAttribute, and that texts over 255 characters fail with TextTooLong.
 */
#include "CompilerFixture.h"

#include <gtest/gtest.h>

namespace ostrel::testing {
namespace {

// Holds one row of a table: the block kind, its attributes, and the exact bytes expected.
struct BlockCase {
    const char* kind;
    Attributes attributes;
    Bytes bytes;
};

void expectBytes(const std::vector<BlockCase>& cases)
{
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1 {%2}").arg(QLatin1String(c.kind), describe(c.attributes)).toStdString());
        EXPECT_EQ(compileSingleBlock(QLatin1String(c.kind), c.attributes), c.bytes);
    }
}

// Builds the 255- and 256-character texts that test the length limit.
QString repeated(char ch, int count)
{
    return QString(count, QLatin1Char(ch));
}

TEST(BlockCoderTimer, WritesUnitAndClampedDuration)
{
    // The first byte gives the unit: 0 for Microsecond, 1 for Millisecond, 2 for Second. Micro-
    // and milliseconds follow it with a 16-bit little-endian value (1500 = 0x05DC, written DC 05),
    // while seconds take a single byte.
    const auto timer = [](const char* unit, const QString& value, Bytes bytes) {
        return BlockCase{"TIMER", {{"Unit of Measure", unit}, {"Timer Value", value}}, std::move(bytes)};
    };
    expectBytes({
        timer("Millisecond", "1500", {1, 0xDC, 0x05}), timer("Millisecond", "250", {1, 250, 0}),
        timer("Millisecond", "65535", {1, 0xFF, 0xFF}), timer("Microsecond", "65535", {0, 0xFF, 0xFF}),
        timer("Microsecond", "100", {0, 100, 0}), timer("Second", "255", {2, 255}),
        timer("Second", "2", {2, 2}), timer("Millisecond", "0", {1, 0, 0}),
        timer("Millisecond", " 40 ", {1, 40, 0}),
        timer("Millisecond", "4e1", {1, 40, 0}), // the view writes 40: the same number
    });
}

TEST(BlockCoderOutputs, WritesEveryLedAndBuzzerCode)
{
    // LED and BUZZER share the leading byte 3. LED on/off pairs use codes 0..5, the buzzer uses 6
    // and 7, and the toggles use 8..10 for the LEDs and 11 for the buzzer.
    const auto led = [](const char* output, int code) {
        return BlockCase{"LED", {{"Select Output", output}}, {3, static_cast<quint8>(code)}};
    };
    const auto buzzer = [](const char* output, int code) {
        return BlockCase{"BUZZER", {{"OUTPUT", output}}, {3, static_cast<quint8>(code)}};
    };
    expectBytes({
        led("LED1 ON", 0),
        led("LED1 OFF", 1),
        led("LED2 ON", 2),
        led("LED2 OFF", 3),
        led("LED3 ON", 4),
        led("LED3 OFF", 5),
        led("TOGGLE LED1", 8),
        led("TOGGLE LED2", 9),
        led("TOGGLE LED3", 10),
        buzzer("ON", 6),
        buzzer("OFF", 7),
        buzzer("TOGGLE", 11),
    });
}

TEST(BlockCoderMotor, WritesMotorCodeAndSpeedByteForDrivingCodes)
{
    // The speed byte is the speed 0..10 times 25.5, truncated: 9 gives 229.5, written 229, and 5
    // gives 127.5, written 127.
    const auto motor = [](const char* action, const char* speed, Bytes bytes) {
        return BlockCase{"MOTOR", {{"Select Motor", action}, {"Speed", speed}}, std::move(bytes)};
    };
    expectBytes({
        motor("MOVE FORWARD", "10", {4, 0, 255}),
        motor("MOVE BACKWARD", "9", {4, 1, 229}),
        motor("TURN LEFT", "5", {4, 2, 127}),
        motor("TURN RIGHT", "8", {4, 3, 204}),
        motor("LEFT MOTOR FORWARD", "1", {4, 4, 25}),
        motor("LEFT MOTOR BACKWARD", "2", {4, 5, 51}),
        motor("RIGHT MOTOR FORWARD", "3", {4, 6, 76}),
        motor("RIGHT MOTOR BACKWARD", "4", {4, 7, 102}),
        motor("MOVE FORWARD", "6", {4, 0, 153}),
        motor("MOVE FORWARD", "7", {4, 0, 178}),
        motor("MOVE FORWARD", "0", {4, 0, 0}),
        motor("STOP", "10", {4, 8}), // the stop actions carry no speed
        motor("LEFT MOTOR STOP", "5", {4, 9}),
        motor("RIGHT MOTOR STOP", "0", {4, 10}),
    });
}

TEST(BlockCoderVariable, WritesConstantsInTheWidthOfTheVariable)
{
    // The byte after 7 is the variable's index: CHARn is n − 1, INT1 is 34, LONG1 is 66, CNT1 is
    // 88. The value follows in the variable's width: one byte for CHAR and CNT, two little-endian
    // bytes for INT, four for LONG and the motor counts (70000 = 0x011170, written 70 11 01 00). A
    // digit string is read as a number, so CHAR1 "5" writes 5, while a letter, quoted or bare,
    // writes its character code.
    const auto constant = [](const char* name, const QString& value, Bytes bytes) {
        return BlockCase{"VARIABLE",
                         {{"VARIABLE NAME", name}, {"VAR Value Type", "CONSTANT"}, {"CONSTANT Value", value}},
                         std::move(bytes)};
    };
    expectBytes({
        constant("CHAR1", "5", {7, 0, 5}),
        constant("CHAR1", "0", {7, 0, 0}),
        constant("CHAR2", "'A'", {7, 1, 65}),
        constant("CHAR2", "'H'", {7, 1, 72}),
        constant("CHAR2", "H", {7, 1, 72}),
        constant("CHAR2", "H ", {7, 1, 72}), // blanks behind the character are not sent
        constant("CHAR2", "Y  ", {7, 1, 89}),
        constant("CHAR32", "255", {7, 31, 255}),
        constant("CNT10", "5", {7, 97, 5}),
        constant("INT1", "300", {7, 34, 0x2C, 0x01}),
        constant("INT3", "-2", {7, 36, 0xFE, 0xFF}),
        constant("INT1", "32767", {7, 34, 0xFF, 0x7F}),
        constant("INT1", "-32768", {7, 34, 0x00, 0x80}),
        constant("LONG1", "70000", {7, 66, 0x70, 0x11, 0x01, 0x00}),
        constant("LONG10", "-1", {7, 75, 0xFF, 0xFF, 0xFF, 0xFF}),
        constant("LONG1", "2147483647", {7, 66, 0xFF, 0xFF, 0xFF, 0x7F}),
        constant("LONG1", "-2147483648", {7, 66, 0x00, 0x00, 0x00, 0x80}),
        constant("LEFT_MOTOR_COUNT", "0", {7, 76, 0, 0, 0, 0}),
        constant("RIGHT_MOTOR_COUNT", "-3", {7, 77, 0xFD, 0xFF, 0xFF, 0xFF}),
        constant("UART_Input", "", {7, 87}), // captures take no value
        constant("IR_Input", "", {7, 33}),
    });
}

TEST(BlockCoderVariable, CopiesOneVariableIntoAnotherInFiveBytes)
{
    // A copy uses the operator form shown below with + and a constant 0, so INT1 = CHAR1 is
    // written as 21, 34, 0, then + (1), then 0.
    const auto copy = [](const char* destination, const char* source, Bytes bytes) {
        return BlockCase{
            "VARIABLE",
            {{"VARIABLE NAME", destination}, {"VAR Value Type", "VARIABLE"}, {"VARIABLE Value", source}},
            std::move(bytes)};
    };
    expectBytes({
        copy("INT1", "CHAR1", {21, 34, 0, 1, 0}),
        copy("LONG2", "LEFT_MOTOR_COUNT", {21, 67, 76, 1, 0}),
        copy("CNT3", "Switch3", {21, 90, 86, 1, 0}),
    });
}

TEST(BlockCoderVariable, CapturesMarkTheUartAsUsed)
{
    for (const char* input : {"UART_Input", "IR_Input"}) {
        SCOPED_TRACE(input);
        FakeProject project;
        project.add("VARIABLE", {{"VARIABLE NAME", input}, {"VAR Value Type", "CONSTANT"}});
        const CompileRun run = compileProject(project);
        ASSERT_TRUE(run.result.ok());
        EXPECT_TRUE(run.flags.uartUsed);
        // The uartUsed flag comes from a capture alone; no UART block is needed.
        EXPECT_EQ(run.code[0], 12) << "the second pass carries the UART set-up";
    }
}

TEST(BlockCoderVarOperator, WritesOperandsOperatorAndSecondOperand)
{
    const auto op = [](const char* destination, const char* first, const char* oper, const char* second,
                       const char* constant, Bytes bytes) {
        // With a constant second operand, the leading byte is 21 and the last byte is the
        // constant. With a variable, it is 20 and the last byte is that variable's index, and the
        // CONSTANT attribute is ignored (CNT2 writes 89, not 7). The operator codes are + 1, − 2,
        // * 3, / 4.
        return BlockCase{"VAROPERATOR",
                         {{"VARIABLE NAME", destination},
                          {"VARIABLE1", first},
                          {"Operator", oper},
                          {"VARIABLE2", second},
                          {"CONSTANT", constant}},
                         std::move(bytes)};
    };
    expectBytes({
        op("INT1", "CHAR5", "*", "CONSTANT", "7", {21, 34, 4, 3, 7}),
        op("INT1", "CHAR5", "*", "CNT2", "7", {20, 34, 4, 3, 89}),
        op("CHAR1", "CHAR1", "+", "CONSTANT", "1", {21, 0, 0, 1, 1}),
        op("LONG1", "LDR_Value", "-", "IR_Input", "", {20, 66, 32, 2, 33}),
        op("RIGHT_MOTOR_COUNT", "UART_Input", "/", "CONSTANT", "2", {21, 77, 87, 4, 2}),
        op("CHAR1", "CHAR2", "+", "CONSTANT", "255", {21, 0, 1, 1, 255}),
        op("CHAR1", "CHAR2", "+", "CONSTANT", "0", {21, 0, 1, 1, 0}),
        op("CHAR1", "CHAR2", "/", "CONSTANT", "1", {21, 0, 1, 4, 1}),
        op("CHAR1", "CHAR2", "/", "CHAR3", "0", {20, 0, 1, 4, 2}), // a variable divisor is the robot's affair
    });
}

TEST(BlockCoderCounter, StepsTheCounterUpOrDown)
{
    // Opcode 22 is followed by the counter's index, then 1 for Increment or 2 for Decrement.
    expectBytes({
        {"COUNTER", {{"VARIABLE NAME", "CNT1"}, {"Operation", "Increment"}}, {22, 88, 1}},
        {"COUNTER", {{"VARIABLE NAME", "CNT10"}, {"Operation", "Decrement"}}, {22, 97, 2}},
    });
}

TEST(BlockCoderUart, WritesNewlineTextVariableAndThePause)
{
    const auto uart = [](const char* type, const QString& text, const char* variable, Bytes bytes) {
        // Every UART row ends with 1, 10, 0: the Millisecond timer encoding of 10, which is the
        // pause. A text is written as 13, its length, then one byte per character, so é and € each
        // take a single byte. NEWLINE sends 10 and then 13, a variable is written as 17 plus its
        // index, and an empty text writes only the pause.
        return BlockCase{"UART",
                         {{"UART Output Type", type}, {"Output Text", text}, {"Output Variable", variable}},
                         std::move(bytes)};
    };
    expectBytes({
        uart("TEXT", "Hi", "", {13, 2, 72, 105, 1, 10, 0}),
        uart("TEXT", "65", "", {13, 1, 65, 1, 10, 0}), // a number is one character code
        uart("TEXT", "0", "", {13, 1, 0, 1, 10, 0}),
        uart("TEXT", "'A'", "", {13, 1, 65, 1, 10, 0}),
        uart("TEXT", QString::fromUtf8("\xC3\xA9\xE2\x82\xAC"), "", {13, 2, 0xE9, 0x80, 1, 10, 0}),
        uart("NEWLINE", "", "", {13, 2, 10, 13, 1, 10, 0}),
        uart("VARIABLE", "", "INT1", {17, 34, 1, 10, 0}),
        uart("TEXT", "", "", {1, 10, 0}),
    });
}

TEST(BlockCoderUart, TakesTextsUpTo255Characters)
{
    // A length of 255 still fits the single length byte, so this is the longest text that is
    // accepted.
    Bytes expected{13, 255};
    expected.insert(expected.end(), 255, 'x');
    expected.insert(expected.end(), {1, 10, 0});
    EXPECT_EQ(compileSingleBlock("UART", {{"UART Output Type", "TEXT"}, {"Output Text", repeated('x', 255)}}),
              expected);
}

TEST(BlockCoderLcd, WritesCommandsPositionTextAndVariable)
{
    const auto lcd = [](const char* clear, const char* home, const char* x, const char* y,
                        const QString& text, const char* variable, Bytes bytes) {
        // The output type is derived from the arguments, so a row with only a variable is sent as
        // VARIABLE and every other row as TEXT.
        const bool variableOnly = text.isEmpty() && *variable;
        // Each LCD command is 15 followed by a sub-code: 1 clears the screen, 2 returns home, 3
        // goes to a position, 16 writes a text with its length. The position byte is X·16 + Y, so
        // X 3, Y 1 gives 49 and X 15, Y 0 gives 240. An empty X and Y write no position, and a
        // block with nothing to do writes no bytes.
        return BlockCase{"LCD",
                         {{"Clear Screen", clear},
                          {"Home", home},
                          {"Goto X(0-15)", x},
                          {"Goto Y(0-1)", y},
                          {"LCD Output Type", variableOnly ? "VARIABLE" : "TEXT"},
                          {"Output Text", text},
                          {"Output Variable", variable}},
                         std::move(bytes)};
    };
    expectBytes({
        lcd("No", "No", "3", "1", "OK", "", {15, 3, 49, 16, 2, 79, 75}),
        lcd("Yes", "No", "", "", "", "", {15, 1}),
        lcd("No", "Yes", "", "", "", "", {15, 2}),
        lcd("Yes", "Yes", "15", "0", "", "", {15, 1, 15, 2, 15, 3, 240}),
        lcd("No", "No", "0", "0", "", "", {15, 3, 0}),
        lcd("No", "No", "", "", "", "INT2", {18, 35}),
        lcd("No", "No", "", "", "", "", {}),
    });
}

TEST(BlockCoderIf, WritesOneComparisonBehindTheIfMark)
{
    const auto ifVar = [](const char* variable, const char* op, const char* value, Bytes bytes) {
        return BlockCase{"IFVAR",
                         {{"Select Variable", variable}, {"Operator", op}, {"Variable Value", value}},
                         std::move(bytes)};
    };
    const auto withOperator = [](const char* kind, const char* valueName, const char* op, const char* value,
                                 Bytes bytes) {
        return BlockCase{kind, {{"Operator", op}, {valueName, value}}, std::move(bytes)};
    };
    const auto onOff = [](const char* kind, const char* inputName, const char* input, const char* valueName,
                          const char* value, Bytes bytes) {
        return BlockCase{kind, {{inputName, input}, {valueName, value}}, std::move(bytes)};
    };
    const auto motorCount = [](const char* motor, const char* op, const char* value, Bytes bytes) {
        return BlockCase{"IFMOTORCNT",
                         {{"Select Motor", motor}, {"Operator", op}, {"COUNT Value", value}},
                         std::move(bytes)};
    };
    // Each comparison follows 8, 255 (ELSIF uses 9, 255) and a count of 3 per comparison plus 1
    // for OR, whatever the value's width: ELSIF with OR gives 7. A comparison is the input's
    // index, the operator (== 0, != 1, < 2, > 3, >= 5), then the value in the input's width. ON is
    // 1 and OFF is 0, and IFCNT and ELSIF parse their values from the Condition text.
    expectBytes({
        ifVar("INT2", ">", "300", {8, 255, 3, 35, 3, 0x2C, 0x01}),
        ifVar("CHAR1", "==", "'x'", {8, 255, 3, 0, 0, 120}),
        ifVar("CHAR3", "!=", "'a'", {8, 255, 3, 2, 1, 97}),
        ifVar("CHAR3", "!=", "a", {8, 255, 3, 2, 1, 97}),
        ifVar("CHAR3", "!=", "a ", {8, 255, 3, 2, 1, 97}),
        ifVar("CHAR3", "!=", "Y  ", {8, 255, 3, 2, 1, 89}),
        ifVar("LONG1", "<", "-1", {8, 255, 3, 66, 2, 0xFF, 0xFF, 0xFF, 0xFF}),
        ifVar("CNT2", ">=", "7", {8, 255, 3, 89, 5, 7}),
        withOperator("IFUART", "UART Input", "==", "'A'", {8, 255, 3, 87, 0, 65}),
        withOperator("IFUART", "UART Input", ">", "255", {8, 255, 3, 87, 3, 255}),
        withOperator("IFUART", "UART Input", "<", "13", {8, 255, 3, 87, 2, 13}),
        withOperator("IFLDR", "LDR Value", "<", "100", {8, 255, 3, 32, 2, 100}),
        withOperator("IFLDR", "LDR Value", ">", "255", {8, 255, 3, 32, 3, 255}),
        withOperator("IFIR", "IR Value", "==", "5", {8, 255, 3, 33, 0, 5}),
        withOperator("IFIR", "IR Value", ">=", "0", {8, 255, 3, 33, 5, 0}),
        onOff("IFSENSOR", "Input Sensor", "BOTTOM_LEFT", "Sensor Value", "ON", {8, 255, 3, 78, 0, 1}),
        onOff("IFSENSOR", "Input Sensor", "BOTTOM_CENTER", "Sensor Value", "OFF", {8, 255, 3, 79, 0, 0}),
        onOff("IFSENSOR", "Input Sensor", "BOTTOM_RIGHT", "Sensor Value", "ON", {8, 255, 3, 80, 0, 1}),
        onOff("IFSENSOR", "Input Sensor", "FRONT_LEFT", "Sensor Value", "OFF", {8, 255, 3, 81, 0, 0}),
        onOff("IFSENSOR", "Input Sensor", "FRONT_CENTER", "Sensor Value", "ON", {8, 255, 3, 82, 0, 1}),
        onOff("IFSENSOR", "Input Sensor", "FRONT_RIGHT", "Sensor Value", "ON", {8, 255, 3, 83, 0, 1}),
        onOff("IFSWITCH", "Input Switch", "Switch1", "Value", "ON", {8, 255, 3, 84, 0, 1}),
        onOff("IFSWITCH", "Input Switch", "Switch2", "Value", "OFF", {8, 255, 3, 85, 0, 0}),
        onOff("IFSWITCH", "Input Switch", "Switch3", "Value", "ON", {8, 255, 3, 86, 0, 1}),
        motorCount("RIGHT_MOTOR_COUNT", ">=", "1000", {8, 255, 3, 77, 5, 0xE8, 0x03, 0x00, 0x00}),
        motorCount("LEFT_MOTOR_COUNT", "<", "-3", {8, 255, 3, 76, 2, 0xFD, 0xFF, 0xFF, 0xFF}),
        {"IFCNT", {{"Condition", "CHAR1 == 5"}}, {8, 255, 3, 0, 0, 5}},
        {"ELSIF", {{"Condition", "CHAR1 == 5 OR Switch1 == 1"}}, {9, 255, 7, 0, 0, 5, 6, 84, 0, 1}},
    });
}

TEST(BlockCoderIf, SerialComparisonsMarkTheUartAsUsed)
{
    FakeProject project;
    // add returns the row's id, which addEndRow needs to close the IF.
    const qint16 check = project.add("IFUART", {{"Operator", "=="}, {"UART Input", "'A'"}});
    project.addEndRow(check, "ENDIF");
    const CompileRun run = compileProject(project);
    ASSERT_TRUE(run.result.ok());
    // The 12, 5 pair comes before the IF's bytes because a serial comparison sets uartUsed, and
    // the ENDIF row closes the code with 11, 255.
    EXPECT_EQ(run.code, (Bytes{12, 5, 8, 255, 3, 87, 0, 65, 11, 255}));
}

TEST(BlockCoderMissing, EmptyOrUnlistedRequiredAttributesFailTheCompile)
{
    // Each row either leaves out a required attribute or holds a value the coder does not list:
    // CHAR99, operator %, LED4, speed 11, "=<". Other rows give CNT1 as an operator's destination,
    // or copy IR_Input. A Condition of blanks counts as empty.
    const std::vector<std::pair<const char*, Attributes>> cases = {
        {"VARIABLE", {{"VAR Value Type", "CONSTANT"}, {"CONSTANT Value", "1"}}},
        {"VARIABLE", {{"VARIABLE NAME", "CHAR1"}, {"CONSTANT Value", "1"}}},
        {"VARIABLE", {{"VARIABLE NAME", "CHAR1"}, {"VAR Value Type", "CONSTANT"}}},
        {"VARIABLE", {{"VARIABLE NAME", "CHAR1"}, {"VAR Value Type", "VARIABLE"}}},
        {"VARIABLE", {{"VARIABLE NAME", "CHAR99"}, {"VAR Value Type", "CONSTANT"}, {"CONSTANT Value", "1"}}},
        {"VARIABLE",
         {{"VARIABLE NAME", "CHAR1"}, {"VAR Value Type", "VARIABLE"}, {"VARIABLE Value", "IR_Input"}}},
        {"COUNTER", {{"Operation", "Increment"}}},
        {"COUNTER", {{"VARIABLE NAME", "CNT1"}}},
        {"VAROPERATOR",
         {{"VARIABLE NAME", "CHAR1"}, {"VARIABLE1", "CHAR1"}, {"Operator", "%"}, {"VARIABLE2", "CONSTANT"}}},
        {"VAROPERATOR", {{"VARIABLE NAME", "CHAR1"}, {"VARIABLE1", "CHAR1"}, {"Operator", "+"}}},
        {"VAROPERATOR",
         {{"VARIABLE NAME", "CNT1"}, {"VARIABLE1", "CHAR1"}, {"Operator", "+"}, {"VARIABLE2", "CONSTANT"}}},
        {"TIMER", {{"Timer Value", "5"}}},
        {"UART", {{"Output Text", "Hi"}}},
        {"UART", {{"UART Output Type", "VARIABLE"}, {"Output Variable", "CHAR99"}}},
        {"LED", {{"Select Output", "LED4 ON"}}},
        {"BUZZER", {}},
        {"MOTOR", {{"Speed", "5"}}}, // the empty "Select Motor" of a new block
        {"MOTOR", {{"Select Motor", "STOP"}, {"Speed", "11"}}},
        {"LCD", {{"Clear Screen", "No"}, {"Home", "No"}, {"Goto X(0-15)", "3"}}},
        {"LCD", {{"Clear Screen", "No"}, {"Home", "No"}, {"Goto Y(0-1)", "1"}}},
        {"LCD", {{"Home", "No"}}},
        {"LCD", {{"Clear Screen", "No"}, {"Home", "No"}, {"Output Variable", "CHAR0"}}},
        {"IFUART", {{"Operator", "=="}}},
        {"IFUART", {{"UART Input", "5"}}},
        {"IFVAR", {{"Operator", "=="}, {"Variable Value", "5"}}},
        {"IFVAR", {{"Select Variable", "CHAR1"}, {"Operator", "=="}, {"Variable Value", "   "}}},
        {"IFVAR", {{"Select Variable", "CHAR1"}, {"Operator", "=<"}, {"Variable Value", "5"}}},
        {"IFLDR", {{"Operator", "=="}}},
        {"IFIR", {{"IR Value", "5"}}}, // a new IFIR block has no operator
        {"IFSENSOR", {{"Sensor Value", "ON"}}},
        {"IFSENSOR", {{"Input Sensor", "BOTTOM_LEFT"}}},
        {"IFSWITCH", {{"Input Switch", "Switch1"}}},
        {"IFMOTORCNT", {{"Operator", "=="}, {"COUNT Value", "5"}}},
        {"IFMOTORCNT", {{"Select Motor", "LEFT_MOTOR_COUNT"}, {"COUNT Value", "5"}}},
        {"IFMOTORCNT", {{"Select Motor", "LEFT_MOTOR_COUNT"}, {"Operator", "=="}}},
        {"IFCNT", {{"Condition", "   "}}},
        {"ELSIF", {}},
        {"WHILECNT", {{"Condition", " "}}},
    };
    for (const auto& [kind, attributes] : cases) {
        SCOPED_TRACE(QStringLiteral("%1 {%2}").arg(QLatin1String(kind), describe(attributes)).toStdString());
        EXPECT_EQ(singleBlockFailure(QLatin1String(kind), attributes), CompileFailure::MissingAttribute);
    }
}

// Values that the attribute view would never store, as a project file may
// hold them: refused as an empty value is.
TEST(BlockCoderMissing, ValuesTheViewWouldNotStoreFailTheCompile)
{
    const auto constant = [](const char* name, const char* value) {
        return std::pair<const char*, Attributes>{
            "VARIABLE", {{"VARIABLE NAME", name}, {"VAR Value Type", "CONSTANT"}, {"CONSTANT Value", value}}};
    };
    // These rows are refused: values outside the variable's width, fractions, a quoted character
    // given to INT or LONG, a UART text of 300 or −3 that no single byte can hold, and division by
    // the constant 0, even though a variable divisor compiles.
    const std::vector<std::pair<const char*, Attributes>> cases = {
        {"TIMER", {{"Unit of Measure", "Millisecond"}, {"Timer Value", "abc"}}},
        {"TIMER", {{"Unit of Measure", "Millisecond"}, {"Timer Value", "12abc"}}},
        {"TIMER", {{"Unit of Measure", "Millisecond"}, {"Timer Value", ""}}},
        // Values the view would limit or round: the robot would run another
        // value than the caption shows.
        {"TIMER", {{"Unit of Measure", "Millisecond"}, {"Timer Value", "70000"}}},
        {"TIMER", {{"Unit of Measure", "Microsecond"}, {"Timer Value", "1e12"}}},
        {"TIMER", {{"Unit of Measure", "Second"}, {"Timer Value", "300"}}},
        {"TIMER", {{"Unit of Measure", "Second"}, {"Timer Value", "2.5"}}},
        {"TIMER", {{"Unit of Measure", "Millisecond"}, {"Timer Value", "-5"}}},
        constant("CHAR1", "-1"),
        constant("CHAR32", "12.5"),
        constant("INT1", "65535"),
        constant("INT1", "-40000"),
        constant("LONG1", "5e9"),
        constant("LONG1", "-5e9"),
        {"VAROPERATOR",
         {{"VARIABLE NAME", "CHAR1"},
          {"VARIABLE1", "CHAR2"},
          {"Operator", "+"},
          {"VARIABLE2", "CONSTANT"},
          {"CONSTANT", "7.5"}}},
        {"UART", {{"UART Output Type", "TEXT"}, {"Output Text", "-3"}}},
        {"IFUART", {{"Operator", ">"}, {"UART Input", "300"}}},
        {"IFLDR", {{"Operator", ">"}, {"LDR Value", "999"}}},
        {"IFIR", {{"Operator", ">="}, {"IR Value", "-4"}}},
        constant("CHAR1", "300"),
        constant("CHAR1", " "),
        // A word, or a blank before the character: the robot gets its
        // first character alone.
        constant("CHAR1", "abc"),
        constant("CHAR1", "ab "),
        constant("CHAR1", " a"),
        {"IFVAR", {{"Select Variable", "CHAR1"}, {"Operator", "=="}, {"Variable Value", "ab "}}},
        {"IFVAR", {{"Select Variable", "CHAR1"}, {"Operator", "=="}, {"Variable Value", " a"}}},
        constant("INT32", "'A'"),
        constant("INT1", "Hi"),
        constant("LONG1", "'x'"),
        {"VAROPERATOR",
         {{"VARIABLE NAME", "CHAR1"},
          {"VARIABLE1", "CHAR2"},
          {"Operator", "+"},
          {"VARIABLE2", "CONSTANT"},
          {"CONSTANT", ""}}},
        {"VAROPERATOR",
         {{"VARIABLE NAME", "CHAR1"},
          {"VARIABLE1", "CHAR2"},
          {"Operator", "/"},
          {"VARIABLE2", "CONSTANT"},
          {"CONSTANT", "0"}}},
        {"UART", {{"UART Output Type", "TEXT"}, {"Output Text", "300"}}},
        {"IFVAR", {{"Select Variable", "INT1"}, {"Operator", "<="}, {"Variable Value", "'A'"}}},
        {"IFUART", {{"Operator", "!="}, {"UART Input", " 'B' "}}},
        {"IFMOTORCNT", {{"Select Motor", "LEFT_MOTOR_COUNT"}, {"Operator", "=="}, {"COUNT Value", "abc"}}},
    };
    for (const auto& [kind, attributes] : cases) {
        SCOPED_TRACE(QStringLiteral("%1 {%2}").arg(QLatin1String(kind), describe(attributes)).toStdString());
        EXPECT_EQ(singleBlockFailure(QLatin1String(kind), attributes), CompileFailure::MissingAttribute);
    }
}

// The caption shows the one output that the block's type names, and the
// view empties the other whenever the type changes; a file may still hold
// both. Sent, the robot would show or send what the caption hides. Blanks
// are sent as blanks, so a text of blanks counts as held.
TEST(BlockCoderMissing, AnOutputTheTypeDoesNotShowFailsTheCompile)
{
    const auto lcd = [](const char* type, const char* text, const char* variable) {
        return std::pair<const char*, Attributes>{"LCD",
                                                  {{"Clear Screen", "No"},
                                                   {"Home", "No"},
                                                   {"LCD Output Type", type},
                                                   {"Output Text", text},
                                                   {"Output Variable", variable}}};
    };
    const auto uart = [](const char* type, const char* text, const char* variable) {
        return std::pair<const char*, Attributes>{
            "UART", {{"UART Output Type", type}, {"Output Text", text}, {"Output Variable", variable}}};
    };
    // Each row holds an output that its type does not show, or lacks the one it does show. Even a
    // text of a single blank counts as held.
    const std::vector<std::pair<const char*, Attributes>> cases = {
        lcd("TEXT", "A", "CHAR3"),     lcd("TEXT", "", "CHAR3"),       lcd("VARIABLE", "Hi", "CHAR1"),
        lcd("VARIABLE", " ", "CHAR1"), lcd("VARIABLE", "Hi", ""),      uart("TEXT", "Hi", "INT1"),
        uart("TEXT", "", "INT1"),      uart("VARIABLE", "Hi", "INT1"), uart("VARIABLE", " ", "INT1"),
        uart("VARIABLE", "65", ""),    uart("NEWLINE", "A", "CHAR1"),  uart("NEWLINE", "Hi", ""),
        uart("NEWLINE", " ", ""),      uart("NEWLINE", "", "CHAR2"),
    };
    for (const auto& [kind, attributes] : cases) {
        SCOPED_TRACE(QStringLiteral("%1 {%2}").arg(QLatin1String(kind), describe(attributes)).toStdString());
        EXPECT_EQ(singleBlockFailure(QLatin1String(kind), attributes), CompileFailure::MissingAttribute);
    }
}

TEST(BlockCoderMissing, CounterWithoutAVariableWritesNothing)
{
    FakeProject project;
    project.add("COUNTER", {{"Operation", "Increment"}});
    project.add("LED", {{"Select Output", "LED1 ON"}});
    testsupport::FakeServices services;
    ProgramBuffers buffers;
    CompileFlags flags;
    // Calling scanElements directly exposes the buffer: only the LED's 3, 0 appear, so the counter
    // row adds no bytes and the row after it is still written.
    Compiler(project, buffers, flags).scanElements();
    EXPECT_EQ(buffers.code(), (Bytes{3, 0}));
}

TEST(BlockCoderLongText, TextsBeyond255CharactersFailTheCompile)
{
    // A text of 256 characters, one past the 255 accepted above, fails with TextTooLong rather
    // than MissingAttribute, for UART and for LCD.
    EXPECT_EQ(singleBlockFailure("UART", {{"UART Output Type", "TEXT"}, {"Output Text", repeated('x', 256)}}),
              CompileFailure::TextTooLong);
    EXPECT_EQ(singleBlockFailure("LCD", {{"Clear Screen", "No"},
                                         {"Home", "No"},
                                         {"LCD Output Type", "TEXT"},
                                         {"Output Text", repeated('y', 300)}}),
              CompileFailure::TextTooLong);
}

TEST(BlockCoderOther, BlocksWithoutCodeWriteNothing)
{
    // The list includes a kind the coder does not know, which also writes no bytes instead of
    // failing.
    for (const char* kind : {"START", "FINISH", "DRAGDROP", "UNKNOWN"}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(compileSingleBlock(QLatin1String(kind), {}), Bytes{});
    }
}

} // namespace
} // namespace ostrel::testing
