/*
 * Supplies the names, operators and values that the condition editors offer, and classifies the
 * tokens of a condition text. The fixed input names and the comparisons are file-level lists
 * shared by the offering functions and the tests. A name added to kFixedInputs is therefore both
 * offered and read back as a whole variable name. Offered operators are padded with a blank on
 * each side, while the tests compare bare tokens.
 */
#include "app/model/ConditionNames.h"

#include "app/model/ModelTables.h"
#include "platform/controls/TextTable.h"

namespace ostrel {

namespace {

// Besides being offered, this list makes isWholeVariableName and isRobotVariable accept these
// names whole.
const QStringList kFixedInputs{"BOTTOM_LEFT", "BOTTOM_RIGHT", "BOTTOM_CENTER",    "FRONT_LEFT",
                               "FRONT_RIGHT", "FRONT_CENTER", "LEFT_MOTOR_COUNT", "RIGHT_MOTOR_COUNT",
                               "LDR_Value",   "Switch1",      "Switch2",          "Switch3"};
const QStringList kOnOffInputs{"Switch1",     "Switch2",     "Switch3",       "FRONT_LEFT",  "FRONT_CENTER",
                               "FRONT_RIGHT", "BOTTOM_LEFT", "BOTTOM_CENTER", "BOTTOM_RIGHT"};
const QStringList kComparisons{"==", "!=", "<", ">", "<=", ">="};

QString padded(const QString& word)
{
    return QLatin1Char(' ') + word + QLatin1Char(' ');
}

} // namespace

QStringList setVariableNames(const platform::TextTable& attrValuesGrid)
{
    QStringList names;
    // Row 0 is the titles. Every row whose attribute is "VARIABLE NAME" counts, whatever block it
    // belongs to.
    for (int r = 1; r < attrValuesGrid.rows(); ++r) {
        if (attrValuesGrid.text(r, AttrCol::Attribute) != QLatin1String("VARIABLE NAME"))
            continue;
        // A name of blanks would be an item nobody can compile.
        const QString name = attrValuesGrid.text(r, AttrCol::Value).trimmed();
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    // The fixed inputs are appended without a duplicate check, so a declared "Switch1" is offered
    // twice.
    return names + kFixedInputs;
}

QStringList allOperator()
{
    QStringList items;
    for (const QString& op : kComparisons)
        items.append(padded(op));
    return items;
}

QStringList someOperators()
{
    return {padded(QStringLiteral("==")), padded(QStringLiteral("!="))};
}

QStringList logicalOperators()
{
    return {padded(QStringLiteral("AND")), padded(QStringLiteral("OR"))};
}

QStringList onOffValues()
{
    return {QStringLiteral("0"), QStringLiteral("1")};
}

bool isOnOffInput(const QString& name)
{
    return kOnOffInputs.contains(name);
}

bool isWholeVariableName(const QString& token)
{
    // IR_Input and UART_Input are read back as whole names, but setVariableNames never offers
    // them.
    return kFixedInputs.contains(token) || token == QLatin1String("IR_Input") ||
           token == QLatin1String("UART_Input");
}

bool beginsLikeNumberedVariable(const QString& token)
{
    // Only the first three characters are tested, so "INTX" passes; a token shorter than three
    // characters is compared whole and fails.
    const QString prefix = token.left(3);
    return prefix == QLatin1String("CHA") || prefix == QLatin1String("INT") ||
           prefix == QLatin1String("LON") || prefix == QLatin1String("CNT");
}

bool isComparisonOperator(const QString& token)
{
    return kComparisons.contains(token);
}

bool isLogicalOperator(const QString& token)
{
    return token == QLatin1String("AND") || token == QLatin1String("OR");
}

bool isRobotVariable(const QString& name)
{
    if (isWholeVariableName(name))
        return true;
    const struct {
        const char* prefix;
        int count;
    } kNumbered[] = {{"CHAR", 32}, {"INT", 32}, {"LONG", 10}, {"CNT", 10}};
    for (const auto& family : kNumbered) {
        const QLatin1String prefix(family.prefix);
        if (!name.startsWith(prefix))
            continue;
        bool ok = false;
        const int n = name.mid(prefix.size()).toInt(&ok);
        // The first family whose prefix matches decides the result. Rebuilding the name rejects
        // forms that toInt accepts, such as "INT07" or "INT+7", since "INT7" differs from both.
        return ok && n >= 1 && n <= family.count && name == prefix + QString::number(n);
    }
    return false;
}

} // namespace ostrel
