#include "app/loader/BlockCoder.h"

#include "app/loader/AttributeChoices.h"
#include "app/loader/CompileState.h"
#include "app/loader/ConditionCoder.h"
#include "app/loader/ConstantCoder.h"
#include "app/loader/VariableNumbers.h"
#include "app/model/BlockKey.h"
#include "app/model/QuotedCharacter.h"
#include "app/model/StoredValueRule.h"
#include "platform/core/Windows1252.h"

#include <QByteArray>

#include <array>
#include <cmath>

namespace ostrel {

namespace {

// Opcodes of the byte program.
enum Opcode {
    WaitMicroseconds = 0,
    WaitMilliseconds = 1,
    WaitSeconds = 2,
    SetOutput = 3,
    DriveMotors = 4,
    SetVariable = 7,
    ElseIf = 9,
    UartText = 13,
    LcdCommand = 15,
    LcdText = 16,
    UartVariable = 17,
    LcdVariable = 18,
    ArithmeticVariable = 20,
    ArithmeticConstant = 21,
    StepCounter = 22,
};

constexpr int kMarker = 255;
constexpr int kUartInput = 87;
constexpr int kIrInput = 33;
constexpr int kLdrValue = 32;
constexpr int kMaxTextLength = 255;

struct Code {
    const char* text;
    int code;
};

template <std::size_t N> int codeOf(const std::array<Code, N>& table, const QString& text)
{
    for (const Code& entry : table) {
        if (text == QLatin1String(entry.text))
            return entry.code;
    }
    return -1;
}

constexpr std::array<Code, 9> kLedCodes{{
    {"LED1 ON", 0},
    {"LED1 OFF", 1},
    {"LED2 ON", 2},
    {"LED2 OFF", 3},
    {"LED3 ON", 4},
    {"LED3 OFF", 5},
    {"TOGGLE LED1", 8},
    {"TOGGLE LED2", 9},
    {"TOGGLE LED3", 10},
}};

constexpr std::array<Code, 3> kBuzzerCodes{{{"ON", 6}, {"OFF", 7}, {"TOGGLE", 11}}};

constexpr std::array<Code, 11> kMotorCodes{{
    {"MOVE FORWARD", 0},
    {"MOVE BACKWARD", 1},
    {"TURN LEFT", 2},
    {"TURN RIGHT", 3},
    {"LEFT MOTOR FORWARD", 4},
    {"LEFT MOTOR BACKWARD", 5},
    {"RIGHT MOTOR FORWARD", 6},
    {"RIGHT MOTOR BACKWARD", 7},
    {"STOP", 8},
    {"LEFT MOTOR STOP", 9},
    {"RIGHT MOTOR STOP", 10},
}};
constexpr int kLastMotorCodeWithSpeed = 7;

constexpr std::array<Code, 4> kArithmeticCodes{{{"+", 1}, {"-", 2}, {"*", 3}, {"/", 4}}};

// One block's attributes, read and checked against the catalogue.
class Block {
public:
    Block(CompileState& state, qint16 index, const QString& key, QString kind)
        : m_state(state), m_kind(std::move(kind)), m_attributes(state.source.attributesOf(index, key, m_kind))
    {
    }

    QString value(const char* name) const { return m_attributes->value(QLatin1String(name)); }

    // A list attribute; a value that is not one of its choices is missing.
    QString choice(const char* name, bool* ok = nullptr) const
    {
        const QString text = value(name);
        const bool valid = isListed(name, text);
        if (!valid)
            m_state.missingAttribute();
        if (ok)
            *ok = valid;
        return text;
    }

    // A list attribute whose empty value means "not used".
    QString optionalChoice(const char* name) const
    {
        const QString text = value(name);
        if (!text.isEmpty() && !isListed(name, text))
            m_state.missingAttribute();
        return text;
    }

    // A typed attribute as the attribute view's rule stores it: a project
    // file may hold a value that no one could have typed. The caption shows
    // the stored text, so a value the view would not store as it stands (it
    // would limit, round, cut or refuse it) is missing: the robot must never run
    // another value than the caption shows.
    QString ruled(const char* name) const
    {
        const auto valueOf = [this](const QString& attribute) {
            const QByteArray latin1 = attribute.toLatin1();
            return m_attributes->value(QLatin1String(latin1));
        };
        const QString attribute = QLatin1String(name);
        const std::optional<QString> stored =
            storedValueUnderRule(storedValueTarget(m_kind, attribute, valueOf), value(name));
        if (!stored)
            m_state.missingAttribute();
        return stored.value_or(QString());
    }

    CompileState& state() const { return m_state; }

private:
    bool isListed(const char* name, const QString& text) const
    {
        return isAttributeChoice(m_state.source, *m_attributes, m_kind, QLatin1String(name), text);
    }

    CompileState& m_state;
    QString m_kind;
    // Read once per block: every attribute below is read through it.
    std::unique_ptr<CompileSource::BlockAttributes> m_attributes;
};

int byteField(const QString& text)
{
    return static_cast<int>(wholeClamped(numberOf(text), 0, 255));
}

// A constant that the robot reads in the width of variable n: a number, a
// character in the apostrophe form, or else the first character's code.
void appendTextConstant(CompileState& state, const QString& text, int varNumber)
{
    double value = 0;
    if (isNumeric(text))
        value = numberOf(text);
    else if (isQuotedCharacter(text))
        value = characterCode(text[1]);
    else if (!text.isEmpty())
        value = characterCode(text[0]);
    appendConstant(state.buffers, value, varNumber);
}

// A count byte and the text's ANSI codes; a text the count cannot hold
// fails the compile instead of wrapping.
void writeCountedText(CompileState& state, const QString& text)
{
    const QByteArray bytes = platform::windows1252::encode(text);
    if (bytes.size() > kMaxTextLength) {
        state.textTooLongFound();
        return;
    }
    state.write(static_cast<int>(bytes.size()));
    for (const char byte : bytes)
        state.write(static_cast<quint8>(byte));
}

void codeVariable(const Block& block)
{
    CompileState& state = block.state();
    state.write(SetVariable);
    const int first = state.buffers.codeLength() - 1;
    const QString name = block.choice("VARIABLE NAME");
    const QString valueType = block.choice("VAR Value Type");
    const int n = getVarNumber(name, state.flags);
    state.write(n);
    if (n == kUartInput || n == kIrInput) {
        // A capture: the robot takes the input when it runs the instruction.
        state.flags.uartUsed = true;
        return;
    }
    if (valueType == QLatin1String("VARIABLE")) {
        // A copy is destination = source + 0; the robot's instruction has
        // exactly five bytes, so nothing follows the constant 0.
        const QString source = block.choice("VARIABLE Value");
        state.buffers.overwrite(first, ArithmeticConstant);
        state.write(getVarNumber(source, state.flags));
        state.write(1);
        state.write(0);
        return;
    }
    QString constant = block.value("CONSTANT Value");
    // Blanks alone are as missing as an empty value.
    if (trimBlanks(constant).isEmpty())
        state.missingAttribute();
    else
        constant = block.ruled("CONSTANT Value");
    appendTextConstant(state, constant, n);
}

void codeCounter(const Block& block)
{
    CompileState& state = block.state();
    const QString name = block.choice("VARIABLE NAME");
    const QString operation = block.choice("Operation");
    if (name.isEmpty())
        return;
    state.write(StepCounter);
    state.write(getVarNumber(name, state.flags));
    state.write(operation == QLatin1String("Increment") ? 1 : 2);
}

void codeVarOperator(const Block& block)
{
    CompileState& state = block.state();
    const QString destination = block.choice("VARIABLE NAME");
    const QString first = block.choice("VARIABLE1");
    const QString op = block.choice("Operator");
    const QString second = block.choice("VARIABLE2");
    const bool withConstant = second == QLatin1String("CONSTANT");
    state.write(withConstant ? ArithmeticConstant : ArithmeticVariable);
    state.write(getVarNumber(destination, state.flags));
    state.write(getVarNumber(first, state.flags));
    state.write(std::max(codeOf(kArithmeticCodes, op), 0));
    if (withConstant) {
        const int constant = byteField(block.ruled("CONSTANT"));
        // The robot ends the program at a division by 0. A constant divisor
        // is known now; a variable one is the running program's affair.
        if (op == QLatin1String("/") && constant == 0)
            state.missingAttribute();
        state.write(constant);
    } else {
        state.write(getVarNumber(second, state.flags));
    }
}

void codeTimer(const Block& block)
{
    CompileState& state = block.state();
    const QString unit = block.choice("Unit of Measure");
    const QString text = block.ruled("Timer Value");
    const bool sixteenBits = unit == QLatin1String("Microsecond") || unit == QLatin1String("Millisecond");
    const qint64 t = isNumeric(text) ? wholeClamped(numberOf(text), 0, sixteenBits ? 65535 : 255) : 0;
    if (unit == QLatin1String("Microsecond") || unit == QLatin1String("Millisecond")) {
        state.write(unit == QLatin1String("Microsecond") ? WaitMicroseconds : WaitMilliseconds);
        state.write(static_cast<int>(t % 256));
        state.write(static_cast<int>(t / 256));
    } else if (unit == QLatin1String("Second")) {
        state.write(WaitSeconds);
        state.write(static_cast<int>(t));
    }
}

// LED and BUZZER: opcode 3 and the output's code; an output that is not
// one of the choices has no code and was reported missing.
void codeOutput(const Block& block, int code)
{
    CompileState& state = block.state();
    state.write(SetOutput);
    if (code >= 0)
        state.write(code);
}

void codeLed(const Block& block)
{
    const QString output = block.choice("Select Output");
    codeOutput(block, codeOf(kLedCodes, output));
}

void codeBuzzer(const Block& block)
{
    const QString output = block.choice("OUTPUT");
    codeOutput(block, codeOf(kBuzzerCodes, output));
}

void codeMotor(const Block& block)
{
    CompileState& state = block.state();
    state.write(DriveMotors);
    const QString motor = block.choice("Select Motor");
    const QString speed = block.choice("Speed");
    const int level = static_cast<int>(wholeClamped(numberOf(speed), 0, 10));
    const int speedByte = level * 255 / 10;
    const int code = codeOf(kMotorCodes, motor);
    if (code < 0)
        return;
    state.write(code);
    if (code <= kLastMotorCodeWithSpeed)
        state.write(speedByte);
}

// The caption shows the one output that the block's type names, while the
// robot gets every output the block holds. The view empties the other
// output whenever the type changes, so only an edited file holds it: such a
// block is refused, not sent with what the caption hides. Blanks are sent,
// so a text of blanks is held.
void refuseAnOutputTheTypeHides(const Block& block, const QString& type)
{
    const bool hidesText = type != QLatin1String("TEXT") && !block.value("Output Text").isEmpty();
    const bool hidesVariable = type != QLatin1String("VARIABLE") && !block.value("Output Variable").isEmpty();
    if (hidesText || hidesVariable)
        block.state().missingAttribute();
}

void codeLcd(const Block& block)
{
    CompileState& state = block.state();
    if (block.choice("Clear Screen") == QLatin1String("Yes")) {
        state.write(LcdCommand);
        state.write(1);
    }
    if (block.choice("Home") == QLatin1String("Yes")) {
        state.write(LcdCommand);
        state.write(2);
    }
    const QString x = block.choice("Goto X(0-15)");
    const QString y = block.choice("Goto Y(0-1)");
    if (x.isEmpty() != y.isEmpty()) {
        state.missingAttribute();
    } else if (!x.isEmpty()) {
        // The column goes into the high four bits, the line into the low four.
        state.write(LcdCommand);
        state.write(3);
        state.write(
            static_cast<int>(wholeClamped(numberOf(x), 0, 15) * 16 + wholeClamped(numberOf(y), 0, 15)));
    }
    // The caption shows the text or the variable by this type: a type that
    // its list does not offer would show neither.
    refuseAnOutputTheTypeHides(block, block.choice("LCD Output Type"));
    const QString text = block.value("Output Text");
    if (!text.isEmpty()) {
        state.write(LcdText);
        writeCountedText(state, text);
    }
    const QString variable = block.optionalChoice("Output Variable");
    if (!variable.isEmpty()) {
        state.write(LcdVariable);
        state.write(getVarNumber(variable, state.flags));
    }
}

void codeUart(const Block& block)
{
    CompileState& state = block.state();
    const QString type = block.choice("UART Output Type");
    refuseAnOutputTheTypeHides(block, type);
    const QString text = block.value("Output Text").isEmpty() ? QString() : block.ruled("Output Text");
    const QString variable = block.optionalChoice("Output Variable");
    if (type == QLatin1String("NEWLINE")) {
        // A line feed, then a carriage return.
        for (const int byte : {int(UartText), 2, 10, 13})
            state.write(byte);
    }
    if (!text.isEmpty()) {
        state.write(UartText);
        if (isNumeric(text)) {
            state.write(1);
            state.write(byteField(text));
        } else if (isQuotedCharacter(text)) {
            state.write(1);
            state.write(characterCode(text[1]));
        } else {
            writeCountedText(state, text);
        }
    }
    if (!variable.isEmpty()) {
        state.write(UartVariable);
        state.write(getVarNumber(variable, state.flags));
    }
    // Every UART block ends with a 10 ms pause.
    for (const int byte : {int(WaitMilliseconds), 10, 0})
        state.write(byte);
}

void codeElseIf(const Block& block)
{
    CompileState& state = block.state();
    state.write(ElseIf);
    state.write(kMarker);
    const QString condition = block.value("Condition");
    if (trimBlanks(condition).isEmpty())
        state.missingAttribute();
    else
        anlyzeConditon(condition, state);
}

// The comparison code of an IF block's "Operator"; -1 when it is missing.
int ifOperator(const Block& block)
{
    bool ok = false;
    const QString op = block.choice("Operator", &ok);
    return ok ? comparisonCode(op) : -1;
}

void codeIfUart(const Block& block)
{
    CompileState& state = block.state();
    const int op = ifOperator(block);
    const QString input = block.value("UART Input");
    if (op < 0 || input.isEmpty()) {
        state.missingAttribute();
        return;
    }
    const QString ruled = block.ruled("UART Input");
    state.write(kUartInput);
    state.flags.uartUsed = true;
    state.write(op);
    const QString trimmed = trimBlanks(ruled);
    state.write(isQuotedCharacter(trimmed) ? characterCode(trimmed[1]) : byteField(ruled));
}

void codeIfVar(const Block& block)
{
    CompileState& state = block.state();
    bool validVariable = false;
    const QString variable = block.choice("Select Variable", &validVariable);
    const int op = ifOperator(block);
    const QString value = block.value("Variable Value");
    if (variable.isEmpty() || !validVariable || op < 0 || trimBlanks(value).isEmpty()) {
        state.missingAttribute();
        return;
    }
    const int n = getVarNumber(variable, state.flags);
    state.write(n);
    state.write(op);
    appendTextConstant(state, block.ruled("Variable Value"), n);
}

// IFLDR and IFIR: the input's number, the operator, one value byte.
void codeIfByteInput(const Block& block, int input, const char* valueAttribute)
{
    CompileState& state = block.state();
    const int op = ifOperator(block);
    const QString value = block.value(valueAttribute);
    if (op < 0 || value.isEmpty()) {
        state.missingAttribute();
        return;
    }
    state.write(input);
    state.write(op);
    state.write(byteField(block.ruled(valueAttribute)));
}

// IFSENSOR and IFSWITCH: the input's number, "==", 1 for "ON" else 0.
void codeIfOnOff(const Block& block, const char* inputAttribute, const char* valueAttribute)
{
    CompileState& state = block.state();
    bool inputOk = false;
    bool valueOk = false;
    const QString input = block.choice(inputAttribute, &inputOk);
    const QString value = block.choice(valueAttribute, &valueOk);
    const std::optional<int> number = fixedVariableNumber(input);
    if (!inputOk || !valueOk || !number) {
        state.missingAttribute();
        return;
    }
    state.write(*number);
    state.write(0);
    state.write(value == QLatin1String("ON") ? 1 : 0);
}

void codeIfMotorCount(const Block& block)
{
    CompileState& state = block.state();
    bool motorOk = false;
    const QString motor = block.choice("Select Motor", &motorOk);
    const int op = ifOperator(block);
    const QString count = block.value("COUNT Value");
    const std::optional<int> number = fixedVariableNumber(motor);
    if (!motorOk || !number || op < 0 || count.isEmpty()) {
        state.missingAttribute();
        return;
    }
    const QString ruled = block.ruled("COUNT Value");
    state.write(*number);
    state.write(op);
    // The robot reads four bytes for a motor count, whatever the text.
    appendConstant(state.buffers, isNumeric(ruled) ? numberOf(trimBlanks(ruled)) : 0.0, *number);
}

} // namespace

QString blockKey(qint16 index)
{
    return componentKey(index);
}

void analyzeElement(qint16 index, CompileState& state)
{
    const QString key = blockKey(index);
    const QString kind = state.source.getCompType(key);
    const Block block(state, index, key, kind);
    if (kind == QLatin1String("VARIABLE"))
        codeVariable(block);
    else if (kind == QLatin1String("COUNTER"))
        codeCounter(block);
    else if (kind == QLatin1String("VAROPERATOR"))
        codeVarOperator(block);
    else if (kind == QLatin1String("TIMER"))
        codeTimer(block);
    else if (kind == QLatin1String("BUZZER"))
        codeBuzzer(block);
    else if (kind == QLatin1String("UART"))
        codeUart(block);
    else if (kind == QLatin1String("LED"))
        codeLed(block);
    else if (kind == QLatin1String("LCD"))
        codeLcd(block);
    else if (kind == QLatin1String("MOTOR"))
        codeMotor(block);
    else if (kind == QLatin1String("ELSIF"))
        codeElseIf(block);
    else if (kind == QLatin1String("IFUART"))
        codeIfUart(block);
    else if (kind == QLatin1String("IFVAR"))
        codeIfVar(block);
    else if (kind == QLatin1String("IFLDR"))
        codeIfByteInput(block, kLdrValue, "LDR Value");
    else if (kind == QLatin1String("IFSENSOR"))
        codeIfOnOff(block, "Input Sensor", "Sensor Value");
    else if (kind == QLatin1String("IFIR"))
        codeIfByteInput(block, kIrInput, "IR Value");
    else if (kind == QLatin1String("IFSWITCH"))
        codeIfOnOff(block, "Input Switch", "Value");
    else if (kind == QLatin1String("IFMOTORCNT"))
        codeIfMotorCount(block);
    // START, FINISH, DRAGDROP and keys the block table lacks write nothing.
}

} // namespace ostrel
