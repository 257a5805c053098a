/*
 * Builds the attribute catalogue: for each block kind, its attributes and their defaults. A
 * default that starts with "List" holds comma-separated choices, and any other default is literal
 * text. The long choice lists are put together from numbered name runs. fill writes the catalogue
 * into compPropGrid below one title row, in the order of rows(). setVariableNames later replaces
 * the empty IFVAR "Select Variable" list with the variable names the store holds. isChoiceList and
 * choiceListValues read a default back.
 */
#include "app/model/Catalogue.h"

#include "app/model/ComponentType.h"
#include "app/model/ModelTables.h"
#include "app/model/VariableNameList.h"
#include "platform/controls/TextTable.h"

namespace ostrel::Catalogue {

namespace {

// run("CHAR", 1, 3) gives CHAR1, CHAR2, CHAR3; a `from` past `to` gives an empty list.
QStringList run(const QString& prefix, int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << prefix + QString::number(i);
    return out;
}

// 32 CHAR, 32 INT, 10 LONG, 10 CNT and 3 Switch names.
QStringList chars() { return run(QStringLiteral("CHAR"), 1, 32); }
QStringList ints() { return run(QStringLiteral("INT"), 1, 32); }
QStringList longs() { return run(QStringLiteral("LONG"), 1, 10); }
QStringList counters() { return run(QStringLiteral("CNT"), 1, 10); }
QStringList switches() { return run(QStringLiteral("Switch"), 1, 3); }
QStringList motorCounts() { return {QStringLiteral("LEFT_MOTOR_COUNT"), QStringLiteral("RIGHT_MOTOR_COUNT")}; }
QStringList lineSensors()
{
    return {QStringLiteral("BOTTOM_LEFT"), QStringLiteral("BOTTOM_RIGHT"), QStringLiteral("BOTTOM_CENTER"),
            QStringLiteral("FRONT_LEFT"),  QStringLiteral("FRONT_RIGHT"),  QStringLiteral("FRONT_CENTER")};
}

// {"A", "B"} gives "List(A,B)"; no names give "List()".
QString list(const QStringList& names)
{
    return QStringLiteral("List(") + names.join(QLatin1Char(',')) + QLatin1Char(')');
}

QStringList operandNames()
{
    return chars() + ints() + longs() + counters() + motorCounts() + lineSensors()
           + QStringList{QStringLiteral("LDR_Value"), QStringLiteral("IR_Input"), QStringLiteral("UART_Input")}
           + switches();
}

} // namespace

// Unlike the value list, puts the motor counts before the counters, leaves out the line sensors,
// LDR_Value and the switches, and ends with IR_Input.
QString variableNameList()
{
    return list(chars() + ints() + longs() + motorCounts() + counters()
                + QStringList{QStringLiteral("UART_Input"), QStringLiteral("IR_Input")});
}

// The operands of variableValueList, without IR_Input.
QString variableValueList()
{
    return list(chars() + ints() + longs() + counters() + motorCounts() + lineSensors()
                + QStringList{QStringLiteral("LDR_Value"), QStringLiteral("UART_Input")} + switches());
}

QString varOperatorNameList()
{
    return list(chars() + ints() + longs() + motorCounts());
}

QString varOperatorOperandList()
{
    return list(operandNames());
}

QString varOperatorSecondList()
{
    // "CONSTANT" leads the choices, ahead of every operand name.
    return list(QStringList{QStringLiteral("CONSTANT")} + operandNames());
}

QString outputVariableList()
{
    // The motor counts stand twice in this list, so its drop-down shows them twice.
    return list(chars() + ints() + longs() + counters() + motorCounts() + lineSensors() + motorCounts()
                + QStringList{QStringLiteral("LDR_Value"), QStringLiteral("IR_Input"), QStringLiteral("UART_Input")}
                + switches());
}

// Built on the first call and kept for the program's run, so the reference stays valid.
const std::vector<Row>& rows()
{
    using namespace ComponentType;
    static const QString yesNo = QStringLiteral("List(Yes,No)");
    static const QString onOff = QStringLiteral("List(ON,OFF)");
    static const QString compareGtFirst = QStringLiteral("List(==,!=,>,<,<=,>=)");
    static const QString compareLtFirst = QStringLiteral("List(==,!=,<,>,<=,>=)");
    // Order matters: TIMER lists "Unit of Measure" before "Timer Value", so a new timer stores its
    // unit before its value is capped by it. Some lists carry blanks after commas, which
    // choiceListValues trims. "List(,0,1)" starts with an empty choice, and "List()" stays empty
    // until setVariableNames fills it.
    static const std::vector<Row> table = {
        {START, "LCD INIT", yesNo},
        {START, "UART Baud Rate", "List(2400,4800,9600,19200,38400,57600,115200)"},
        {VARIABLE, "VARIABLE NAME", variableNameList()},
        {VARIABLE, "VAR Value Type", "List(CONSTANT, VARIABLE)"},
        {VARIABLE, "VARIABLE Value", variableValueList()},
        {VARIABLE, "CONSTANT Value", ""},
        {VAROPERATOR, "VARIABLE NAME", varOperatorNameList()},
        {VAROPERATOR, "VARIABLE1", varOperatorOperandList()},
        {VAROPERATOR, "Operator", "List(+,-,*,/)"},
        {VAROPERATOR, "VARIABLE2", varOperatorSecondList()},
        {VAROPERATOR, "CONSTANT", ""},
        {COUNTER, "VARIABLE NAME", list(counters())},
        {COUNTER, "Operation", "List(Increment,Decrement)"},
        {TIMER, "Unit of Measure", "List(Microsecond,Millisecond,Second)"},
        {TIMER, "Timer Value", ""},
        {UART, "UART Output Type", "List(TEXT,VARIABLE,NEWLINE)"},
        {UART, "Output Text", ""},
        {UART, "Output Variable", outputVariableList()},
        {LED, "Select Output",
         "List(LED1 ON,LED1 OFF,LED2 ON,LED2 OFF,LED3 ON,LED3 OFF,TOGGLE LED1,TOGGLE LED2,TOGGLE LED3)"},
        {BUZZER, "OUTPUT", "List(ON,OFF,TOGGLE)"},
        {MOTOR, "Select Motor",
         "List(TURN LEFT,TURN RIGHT,MOVE FORWARD,MOVE BACKWARD,LEFT MOTOR FORWARD, LEFT MOTOR BACKWARD,"
         "RIGHT MOTOR FORWARD, RIGHT MOTOR BACKWARD, STOP, LEFT MOTOR STOP, RIGHT MOTOR STOP)"},
        {MOTOR, "Speed", "List(10,9,8,7,6,5,4,3,2,1,0)"},
        {LCD, "Clear Screen", yesNo},
        {LCD, "Home", yesNo},
        {LCD, "Goto X(0-15)", "List(,0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15)"},
        {LCD, "Goto Y(0-1)", "List(,0,1)"},
        {LCD, "LCD Output Type", "List(TEXT,VARIABLE)"},
        {LCD, "Output Text", ""},
        {LCD, "Output Variable", outputVariableList()},
        {IFUART, "Operator", compareGtFirst},
        {IFUART, "UART Input", ""},
        {IFVAR, "Select Variable", "List()"},
        {IFVAR, "Operator", compareGtFirst},
        {IFVAR, "Variable Value", ""},
        {IFSENSOR, "Input Sensor",
         "List(BOTTOM_LEFT,BOTTOM_RIGHT,BOTTOM_CENTER,FRONT_LEFT,FRONT_RIGHT,FRONT_CENTER)"},
        {IFSENSOR, "Sensor Value", onOff},
        {IFMOTORCNT, "Select Motor", "List(LEFT_MOTOR_COUNT,RIGHT_MOTOR_COUNT)"},
        {IFMOTORCNT, "Operator", compareLtFirst},
        {IFMOTORCNT, "COUNT Value", ""},
        {IFSWITCH, "Input Switch", "List(Switch1,Switch2,Switch3)"},
        {IFSWITCH, "Value", onOff},
        {IFLDR, "Operator", compareLtFirst},
        {IFLDR, "LDR Value", ""},
        {IFIR, "Operator", compareLtFirst},
        {IFIR, "IR Value", ""},
        {IFCNT, "Condition", ""},
        {ELSIF, "Condition", ""},
        {WHILECNT, "Condition", ""},
    };
    return table;
}

void fill(platform::TextTable& compPropGrid)
{
    // Cutting back to the title row drops any earlier fill, so a second call does not duplicate
    // the rows.
    compPropGrid.setRows(1);
    compPropGrid.setFixedRows(1);
    compPropGrid.setCols(CatalogueCol::Count);
    compPropGrid.setTitles({QStringLiteral("Type"), QStringLiteral("Attribute"), QStringLiteral("Default")});
    compPropGrid.setColWidth(0, 800);
    compPropGrid.setColWidth(1, 1200);
    compPropGrid.setColWidth(2, 3500);
    for (const Row& row : rows()) {
        const int r = compPropGrid.appendRow();
        compPropGrid.setText(r, CatalogueCol::Type, row.type);
        compPropGrid.setText(r, CatalogueCol::Attribute, row.attribute);
        compPropGrid.setText(r, CatalogueCol::Default, row.defaultValue);
    }
}

// Scans the whole catalogue and writes each matching row, whether or not its text changes.
void setVariableNames(const platform::TextTable& attrValuesGrid, platform::TextTable& compPropGrid)
{
    const QString text = VariableNameList::choiceListTextOf(attrValuesGrid);
    for (int r = 0; r < compPropGrid.rows(); ++r) {
        if (compPropGrid.text(r, CatalogueCol::Type) == ComponentType::IFVAR
            && compPropGrid.text(r, CatalogueCol::Attribute) == QLatin1String("Select Variable"))
            compPropGrid.setText(r, CatalogueCol::Default, text);
    }
}

bool isChoiceList(const QString& defaultValue)
{
    // Only the first four characters count: "" is no list, while any default starting "List" is
    // one.
    return defaultValue.left(4) == QLatin1String("List");
}

QStringList choiceListValues(const QString& defaultValue)
{
    if (!isChoiceList(defaultValue))
        return {};
    // Skips "List(" and drops one closing ")". "List()" gives no values, not one empty value,
    // while "List(,0,1)" gives "", "0" and "1".
    QString inner = defaultValue.mid(5);
    if (inner.endsWith(QLatin1Char(')')))
        inner.chop(1);
    if (inner.isEmpty())
        return {};
    QStringList values = inner.split(QLatin1Char(','));
    for (QString& v : values)
        v = v.trimmed();
    return values;
}

} // namespace ostrel::Catalogue
