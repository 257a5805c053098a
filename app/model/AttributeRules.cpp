#include "app/model/AttributeRules.h"

#include "app/model/BlockKey.h"
#include "app/model/BlockModel.h"
#include "app/model/ComponentType.h"
#include "app/model/NodeCaptions.h"
#include "app/model/QuotedCharacter.h"
#include "platform/core/Rounding.h"
#include "platform/core/RuntimeError.h"
#include "platform/core/TextNumber.h"
#include "platform/core/Windows1252.h"
#include "platform/services/Services.h"

#include <algorithm>
#include <cmath>

namespace ostrel {

const QString AttributeRules::kRefusedLcdInit = QStringLiteral("Please Delete all used LCDs first");
const QString AttributeRules::kOutOfRange = QStringLiteral("Please Enter Valid Output Value(0-255)");
const QString AttributeRules::kUnsavableText =
    QStringLiteral("This value cannot be stored: it may not hold tabs, line breaks, the text "
                   "\"Don't change this file.\" or characters outside the Western (Windows-1252) character set.");

namespace {

const QString kApplicationTitle = QStringLiteral("Ostrel 4.0");
const QString kVariableName = QStringLiteral("VARIABLE NAME");
const QString kValueType = QStringLiteral("VAR Value Type");
const QString kVariableValue = QStringLiteral("VARIABLE Value");
const QString kConstantValue = QStringLiteral("CONSTANT Value");
const QString kConstant = QStringLiteral("CONSTANT");
const QString kVariable = QStringLiteral("VARIABLE");
const QString kOutputText = QStringLiteral("Output Text");
const QString kOutputVariable = QStringLiteral("Output Variable");
const QString kLcdOutputType = QStringLiteral("LCD Output Type");
const QString kUartOutputType = QStringLiteral("UART Output Type");
const QString kFirstChar = QStringLiteral("CHAR1");
const QString kZero = QStringLiteral("0");
const QString kSelectVariable = QStringLiteral("Select Variable");
const QString kIfVariableValue = QStringLiteral("Variable Value");
const QString kUnitOfMeasure = QStringLiteral("Unit of Measure");
const QString kTimerValue = QStringLiteral("Timer Value");

bool isInputVariable(const QString& name)
{
    return name == QLatin1String("IR_Input") || name == QLatin1String("UART_Input");
}

// Whole numbers go back into cells as plain digits with a leading minus.
QString numberText(double whole)
{
    if (std::fabs(whole) < 9.0e18)
        return QString::number(static_cast<qint64>(whole));
    return QString::number(whole, 'f', 0);
}

QString rounded(const platform::TextNumber& n)
{
    return numberText(platform::roundHalfEven(n.value));
}

// Upper and lower limit, then rounding; a limit written is already whole.
// A number too large to convert stands beyond every limit of its sign.
QString limitedThenRounded(const platform::TextNumber& n, double low, double high)
{
    if (n.value > high)
        return numberText(high);
    if (n.value < low)
        return numberText(low);
    return rounded(n);
}

bool isBlanks(const QString& t)
{
    return std::all_of(t.begin(), t.end(), [](QChar c) { return c == QLatin1Char(' '); });
}

// One character that is not a blank, with nothing but blanks behind it: the
// text shows the character the robot gets.
bool isOneCharacter(const QString& t)
{
    return !t.isEmpty() && t.at(0) != QLatin1Char(' ') && isBlanks(t.mid(1));
}

// The robot gets the code of a word's first character and nothing of the
// rest, so the value keeps that character alone, quoted so that a blank or
// an apostrophe reads as what is sent. One character already shows what is
// sent, also with blanks behind it (earlier versions kept "a " so, and the
// compile must take such a file as it stands); blanks alone are no value,
// for which the compile asks.
QString characterSent(const QString& t)
{
    if (isBlanks(t) || isOneCharacter(t))
        return t;
    return inQuotes(t.at(0));
}

// The robot's one-byte inputs: a quoted character or a number.
TypedValue byteInputRule(const QString& t, const platform::TextNumber& n)
{
    if (isQuotedCharacter(t))
        return {quotedCharacter(t)};
    return {limitedThenRounded(n, 0, 255)};
}

TypedValue variableValueRule(const QString& variable, const QString& t, const platform::TextNumber& n)
{
    // The robot holds its inputs in one byte and compares with the low byte
    // of the value, so they take the rule of the serial input's value.
    if (isInputVariable(variable))
        return byteInputRule(t, n);
    const QString prefix = variable.left(3);
    if (prefix == QLatin1String("CHA")) {
        // The robot takes the code of a quoted character and nothing after
        // it, so the value keeps only what is sent.
        if (isQuotedCharacter(t))
            return {quotedCharacter(t)};
        // A text that begins as a number is that number, as the condition
        // dialog reads it: the robot would otherwise get the code of its
        // first digit.
        if (n.kind == platform::TextNumber::Kind::None)
            return {characterSent(t)};
        if (std::fabs(n.value) > 255)
            return {QString(), true};
        if (n.value < 0)
            return {kZero};
        return {rounded(n)};
    }
    if (prefix == QLatin1String("INT"))
        return {limitedThenRounded(n, -32768, 32767)};
    if (prefix == QLatin1String("LON") || prefix == QLatin1String("LEF") || prefix == QLatin1String("RIG"))
        return {limitedThenRounded(n, -2147483648.0, 2147483647.0)};
    // Counters are one unsigned byte on the robot: a negative would be sent
    // as its low byte, far from the value shown.
    if (prefix == QLatin1String("CNT"))
        return {limitedThenRounded(n, 0, 255)};
    return {t};
}

} // namespace

TypedValue typedValueRule(const TypedTarget& target, const QString& t)
{
    const QString& a = target.attribute;
    // One reading of the text serves every test of its rule.
    const platform::TextNumber n = platform::readTextNumber(t);
    if (a == kOutputText && target.attributeAbove == kUartOutputType) {
        if (isQuotedCharacter(t))
            return {quotedCharacter(t)};
        if (std::fabs(n.value) > 255)
            return {QString(), true};
        if (n.value < 0)
            return {kZero};
        // The robot gets a number as one byte of its rounded value; the
        // caption shows that value, not the fraction typed.
        if (platform::isNumericText(t))
            return {rounded(n)};
        return {t};
    }
    if (a == kTimerValue) {
        // The robot cannot wait less than nothing; the compiler writes 0 for
        // a negative wait, so the caption shows the wait it makes.
        if (n.value < 0)
            return {kZero};
        if ((target.timerUnit == QLatin1String("Microsecond") || target.timerUnit == QLatin1String("Millisecond"))
            && std::fabs(n.value) > 65535)
            return {QStringLiteral("65535")};
        if (target.timerUnit == QLatin1String("Second") && std::fabs(n.value) > 255)
            return {QStringLiteral("255")};
        return {rounded(n)};
    }
    if (a == kConstantValue || a == kIfVariableValue)
        return variableValueRule(target.row1Value, t, n);
    if (a == kConstant || a == QLatin1String("LDR Value") || a == QLatin1String("IR Value"))
        return {limitedThenRounded(n, 0, 255)};
    if (a == QLatin1String("UART Input"))
        return byteInputRule(t, n);
    if (a == QLatin1String("COUNT Value"))
        return {limitedThenRounded(n, -2147483648.0, 2147483647.0)};
    return {t};
}

AttributeRules::AttributeRules(BlockModel& model, NodeCaptions& captions, std::function<void()> flattenTree)
    : m_model(model), m_captions(captions), m_flattenTree(std::move(flattenTree))
{
}

QString AttributeRules::cell(int row, int col) const
{
    const platform::TextTable& view = m_model.tables().attributeGrid;
    if (row < 1 || row >= view.rows())
        return {};
    return view.text(row, col);
}

QString AttributeRules::selectedKey() const
{
    return m_model.tables().propGrid.text(PropRow::Id, 1);
}

qint16 AttributeRules::selectedBlock() const
{
    return blockNumberOfKey(selectedKey());
}

void AttributeRules::refreshCaption()
{
    try {
        m_captions.setToolTip(selectedBlock());
    } catch (const platform::RuntimeError&) {
        // A selection without a readable key has no caption to refresh.
    }
}

QString AttributeRules::catalogueDefault(const QString& kind, const QString& attribute) const
{
    const platform::TextTable& catalogue = m_model.tables().compPropGrid;
    QString found;
    for (int r = 1; r < catalogue.rows(); ++r) {
        if (catalogue.text(r, CatalogueCol::Type) == kind && catalogue.text(r, CatalogueCol::Attribute) == attribute)
            found = catalogue.text(r, CatalogueCol::Default);
    }
    return found;
}

QStringList AttributeRules::listChoices(const QString& defaultValue)
{
    QStringList choices = defaultValue.mid(5, defaultValue.size() - 6).split(QLatin1Char(','));
    for (QString& c : choices)
        c = c.trimmed();
    return choices;
}

bool AttributeRules::isRefused(int row) const
{
    const QString attribute = cell(row, 0);
    if (attribute == kConstant && row == 5)
        return cell(4, 1) != kConstant;
    if (attribute == kOutputText && cell(row - 1, 0) == kLcdOutputType)
        return cell(5, 1) != QLatin1String("TEXT");
    if (attribute == kOutputVariable && cell(row - 2, 0) == kLcdOutputType)
        return cell(5, 1) != kVariable;
    if (attribute == kOutputText && cell(1, 0) == kUartOutputType)
        return cell(1, 1) != QLatin1String("TEXT");
    if (attribute == kOutputVariable && cell(1, 0) == kUartOutputType)
        return cell(1, 1) != kVariable;
    if (row != 1 && cell(1, 0) == kVariableName && isInputVariable(cell(1, 1)))
        return true;
    if (attribute == kVariableValue && cell(2, 0) == kValueType)
        return cell(2, 1) != kVariable;
    if (attribute == kConstantValue && cell(2, 0) == kValueType)
        return cell(2, 1) != kConstant;
    return false;
}

AttributeRules::Opening AttributeRules::openEditor(int row, int col)
{
    if (row == 0 || col != 1)
        return {};
    m_attrEditRow = static_cast<qint16>(row);
    const QString kind = m_model.tables().propGrid.text(PropRow::Type, 1);
    const QString attribute = cell(row, 0);
    const QString defaultValue = catalogueDefault(kind, attribute);
    if (isRefused(row))
        return {};
    Opening opening;
    opening.value = cell(row, 1);
    if (defaultValue.left(4) == QLatin1String("List")) {
        opening.editor = Editor::List;
        opening.choices = listChoices(defaultValue);
    } else {
        opening.editor = Editor::Text;
        opening.condition = attribute == QLatin1String("Condition");
    }
    return opening;
}

AttributeRules::ListCommit AttributeRules::commitChoice(const QString& choice)
{
    platform::TextTable& view = m_model.tables().attributeGrid;
    try {
        const QString attribute = view.text(m_attrEditRow, 0);
        const qint16 n = selectedBlock();
        const bool isVariableBlock = m_model.getCompType(selectedKey()) == ComponentType::VARIABLE;
        auto store = [&](const QString& name, const QString& value) { m_model.setAttrValue(n, name, value); };
        // The list commits also when it is only opened and left, or when the
        // item it shows is picked again: the values that depend on it were
        // set for the stored choice and stay as they are.
        const bool changed = choice != m_model.getAttrValue(n, attribute);

        if (changed && attribute == kValueType && choice != view.text(m_attrEditRow, 1)) {
            view.setText(3, 1, QString());
            view.setText(4, 1, QString());
            store(kVariableValue, QString());
            store(kConstantValue, QString());
            if (choice == kVariable) {
                view.setText(3, 1, kFirstChar);
                store(kVariableValue, kFirstChar);
            } else if (choice == kConstant) {
                view.setText(4, 1, kZero);
                store(kConstantValue, kZero);
            }
        }
        if (changed && attribute == QLatin1String("VARIABLE2")) {
            const QString constant = choice == kConstant ? kZero : QString();
            store(kConstant, constant);
            view.setText(5, 1, constant);
        }
        if (attribute == QLatin1String("LCD INIT") && choice == QLatin1String("No")) {
            m_model.state().lcdUsed = false;
            m_flattenTree();
            if (m_model.state().lcdUsed) {
                platform::messageBox(kRefusedLcdInit, platform::MessageButtons::Ok, platform::MessageIcon::None,
                                     kApplicationTitle);
                return ListCommit::Refused;
            }
        }
        view.setText(m_attrEditRow, 1, choice);
        if (changed && attribute == kLcdOutputType) {
            view.setText(6, 1, QString());
            view.setText(7, 1, QString());
            store(kOutputText, QString());
            store(kOutputVariable, QString());
            if (choice != QLatin1String("TEXT")) {
                view.setText(7, 1, kFirstChar);
                store(kOutputVariable, kFirstChar);
            }
        }
        if (changed && attribute == kUartOutputType) {
            view.setText(2, 1, QString());
            view.setText(3, 1, QString());
            store(kOutputText, QString());
            store(kOutputVariable, QString());
            if (choice == kVariable) {
                view.setText(3, 1, kFirstChar);
                store(kOutputVariable, kFirstChar);
            }
        }
        // Only a VARIABLE block has a value type in row 2; the operator
        // block also names its target "VARIABLE NAME" but must keep its
        // operands.
        if (changed && isVariableBlock && view.text(1, 0) == kVariableName) {
            if (isInputVariable(view.text(1, 1))) {
                for (int r = 2; r <= 4; ++r)
                    view.setText(r, 1, QString());
            } else if (view.text(2, 1).isEmpty()) {
                view.setText(2, 1, kConstant);
                view.setText(3, 1, QString());
                view.setText(4, 1, kZero);
                store(kValueType, kConstant);
                store(kVariableValue, QString());
                store(kConstantValue, kZero);
            }
        }
        store(attribute, choice);
        m_attrEditRow = -1;
        // The value whose rule this choice sets is checked again, so that the
        // caption shows the value the robot gets under the new setting.
        if (changed)
            ruleAgainTheValueSetBy(attribute);
    } catch (const platform::RuntimeError&) {
        // No row being edited (already committed) or no readable selection:
        // only the caption is refreshed.
        refreshCaption();
        return ListCommit::NotEditing;
    }
    refreshCaption();
    return ListCommit::Committed;
}

void AttributeRules::dropChoice()
{
    m_attrEditRow = -1;
}

TypedTarget AttributeRules::typedTarget(int row) const
{
    const platform::TextTable& view = m_model.tables().attributeGrid;
    TypedTarget target;
    target.attribute = view.text(row, 0);
    target.attributeAbove = row > 1 ? view.text(row - 1, 0) : QString();
    target.row1Value = view.rows() > 1 ? view.text(1, 1) : QString();
    target.timerUnit = m_model.getAttrValue(selectedBlock(), kUnitOfMeasure);
    return target;
}

void AttributeRules::tellOutOfRange()
{
    platform::messageBox(kOutOfRange, platform::MessageButtons::Ok, platform::MessageIcon::Critical,
                         kApplicationTitle);
}

void AttributeRules::ruleAgainTheValueSetBy(const QString& attribute)
{
    QString ruled;
    if (attribute == kSelectVariable)
        ruled = kIfVariableValue;
    else if (attribute == kUnitOfMeasure)
        ruled = kTimerValue;
    // A VARIABLE block keeps its constant under a new name. The view shows
    // no value type for an input, whose constant the robot does not use.
    else if (attribute == kVariableName && cell(2, 0) == kValueType && cell(2, 1) == kConstant)
        ruled = kConstantValue;
    else
        return;
    platform::TextTable& view = m_model.tables().attributeGrid;
    int row = 1;
    while (row < view.rows() && view.text(row, 0) != ruled)
        ++row;
    if (row >= view.rows())
        return;
    const qint16 n = selectedBlock();
    const QString value = m_model.getAttrValue(n, ruled);
    // A value not typed yet stays empty: the compile still asks for one.
    if (value.isEmpty())
        return;
    const TypedValue result = typedValueRule(typedTarget(row), value);
    if (result.value == value)
        return;
    view.setText(row, 1, result.value);
    m_model.setAttrValue(n, ruled, result.value);
    if (result.outOfRange)
        tellOutOfRange();
}

bool AttributeRules::isSavable(const QString& text)
{
    // Project files separate cells by TAB and rows by CR, end each table with
    // the marker line and hold one byte per character: such a value would
    // make the saved project unreadable.
    for (QChar c : text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0))
            return false;
    }
    return !text.contains(QLatin1String("Don't change this file.")) && platform::windows1252::isRepresentable(text);
}

std::optional<QString> AttributeRules::commitText(const QString& typed)
{
    platform::TextTable& view = m_model.tables().attributeGrid;
    try {
        const int row = m_attrEditRow;
        const QString attribute = view.text(row, 0);
        const qint16 n = selectedBlock();
        if (!isSavable(typed)) {
            platform::messageBox(kUnsavableText, platform::MessageButtons::Ok, platform::MessageIcon::Critical,
                                 kApplicationTitle);
            // The stored value stays; the cell shows it again.
            const QString stored = m_model.getAttrValue(n, attribute);
            view.setText(row, 1, stored);
            m_attrEditRow = -1;
            refreshCaption();
            return stored;
        }
        view.setText(row, 1, typed);
        const TypedValue result = typedValueRule(typedTarget(row), typed);
        if (result.outOfRange) {
            view.setText(row, 1, QString());
            tellOutOfRange();
        }
        view.setText(row, 1, result.value);
        const QString value = view.text(row, 1);
        m_model.setAttrValue(n, attribute, value);
        m_attrEditRow = -1;
        refreshCaption();
        return value;
    } catch (const platform::RuntimeError&) {
        refreshCaption();
        return std::nullopt;
    }
}

} // namespace ostrel
