#include "app/loader/ConditionCoder.h"

#include "app/loader/CompileState.h"
#include "app/loader/ConstantCoder.h"
#include "app/loader/VariableNumbers.h"
#include "app/model/ConditionNames.h"
#include "app/model/QuotedCharacter.h"
#include "app/model/StoredValueRule.h"

#include <QStringList>

#include <array>
#include <utility>

namespace ostrel {

namespace {

constexpr std::array<const char*, 6> kComparisons{"==", "!=", "<", ">", "<=", ">="};
constexpr int kOrCode = 6;
constexpr int kAndCode = 7;
// The count byte says how many tokens follow.
constexpr qsizetype kMostTokens = 255;

bool isConnective(const QString& token)
{
    return token == QLatin1String("AND") || token == QLatin1String("OR");
}

// A value is whatever does not read as a variable, an operator or a
// connective.
bool isValueToken(const QString& token)
{
    return !fixedVariableNumber(token) && !beginsLikeNumberedVariable(token) && comparisonCode(token) < 0 &&
           !isConnective(token);
}

// The caption shows the stored text: a value the condition dialog would
// refuse, limit or round (CNT1 > -5 stored as 0) fails the compile instead
// of sending another comparison than the caption shows. Any other text
// keeps the code it has always had.
QString valueAsStored(const QString& variable, const QString& value, CompileState& state)
{
    const std::optional<QString> kept = storedConditionValue(variable, value);
    if (!kept) {
        state.missingAttribute();
        return value;
    }
    return *kept;
}

} // namespace

int comparisonCode(const QString& op)
{
    for (std::size_t i = 0; i < kComparisons.size(); ++i) {
        if (op == QLatin1String(kComparisons[i]))
            return static_cast<int>(i);
    }
    return -1;
}

bool isReadableCondition(const QString& condition)
{
    QStringList tokens = condition.split(QLatin1Char(' '));
    tokens.removeAll(QString());
    if (tokens.size() > kMostTokens)
        return false;
    qsizetype i = 0;
    while (i + 3 <= tokens.size()) {
        if (!isRobotVariable(tokens[i]) || comparisonCode(tokens[i + 1]) < 0 || !isValueToken(tokens[i + 2]))
            return false;
        i += 3;
        if (i == tokens.size())
            return true;
        if (!isConnective(tokens[i]))
            return false;
        ++i;
    }
    return false;
}

void anlyzeConditon(const QString& condition, CompileState& state)
{
    // Such a text comes from an older file or was typed; the robot would
    // run something else than the user sees, so nothing is sent.
    const bool readable = isReadableCondition(condition);
    if (!readable)
        state.unreadableConditionFound(condition);

    // Two blanks in a row give an empty token, which writes nothing.
    const QStringList tokens = condition.split(QLatin1Char(' '));

    int connectives = 0;
    for (const QString& token : tokens) {
        if (isConnective(trimBlanks(token)))
            ++connectives;
    }
    // The count is of tokens, not bytes: the robot derives each constant's
    // width from its clause's variable.
    state.write(3 + 4 * connectives);

    // The token after a comparison is the clause's value. The robot reads it
    // in the width of the clause's variable, written two slots before it,
    // whatever form the text gives it.
    bool valuePosition = false;
    auto writeValue = [&](int value) {
        if (valuePosition)
            appendConstant(state.buffers, value, state.buffers.slot(state.buffers.codeLength() - 2));
        else
            state.write(value);
    };

    // The clause's variable: the token before its comparison. Its rule
    // holds for the value of a readable condition.
    QString previous;
    QString variable;
    for (const QString& token : tokens) {
        QString t = trimBlanks(token);
        if (t.isEmpty())
            continue;
        if (valuePosition && readable)
            t = valueAsStored(variable, t, state);
        const QString before = std::exchange(previous, t);
        if (const std::optional<int> fixed = fixedVariableNumber(t)) {
            writeValue(getVarNumber(t, state.flags));
        } else if (const int code = comparisonCode(t); code >= 0) {
            state.write(code);
            variable = before;
            valuePosition = true;
            continue;
        } else if (t == QLatin1String("OR")) {
            state.write(kOrCode);
        } else if (t == QLatin1String("AND")) {
            state.write(kAndCode);
        } else if (beginsLikeNumberedVariable(t)) {
            writeValue(getVarNumber(t, state.flags));
        } else if (isQuotedCharacter(t)) {
            writeValue(characterCode(t[1]));
        } else if (isNumeric(t)) {
            appendConstant(state.buffers, numberOf(t), state.buffers.slot(state.buffers.codeLength() - 2));
        } else if (valuePosition) {
            writeValue(0);
        } else {
            state.advance();
        }
        valuePosition = false;
    }
}

} // namespace ostrel
