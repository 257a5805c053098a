#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace platform {
class TextTable;
}

namespace ostrel {

// The block catalogue `compPropGrid`: for every block kind with attributes,
// its attributes in their fixed order and, for each, a choice list
// ("List(" + values + ")") or a literal default. The order within a kind is
// behaviour: the attribute view and the editors address attributes by it.
namespace Catalogue {

struct Row {
    QString type;
    QString attribute;
    QString defaultValue;
};

// The 48 rows the reset writes, in order (the IFVAR list at its "List()").
const std::vector<Row>& rows();

// The six variable lists, as the catalogue holds them.
QString variableNameList();      // VARIABLE "VARIABLE NAME"
QString variableValueList();     // VARIABLE "VARIABLE Value"
QString varOperatorNameList();   // VAROPERATOR "VARIABLE NAME"
QString varOperatorOperandList(); // VAROPERATOR "VARIABLE1"
QString varOperatorSecondList(); // VAROPERATOR "VARIABLE2"
QString outputVariableList();    // UART and LCD "Output Variable"

// Rebuilds the catalogue table: one fixed row, titles "Type", "Attribute",
// "Default", widths 800, 1200, 3500 twips, then the 48 rows one by one.
void fill(platform::TextTable& compPropGrid);

// Rewrites the Default of IFVAR / "Select Variable" from the non-empty
// "VARIABLE NAME" values of the attribute store, each name once, in store
// order: "List(CHAR5 ,INT2 )", or "List( )" without names.
void setVariableNames(const platform::TextTable& attrValuesGrid, platform::TextTable& compPropGrid);

// A Default whose first four characters are "List" is a choice list.
bool isChoiceList(const QString& defaultValue);
// The values a choice list offers, each with blanks at either end removed;
// "List()" offers none, "List( )" one empty value.
QStringList choiceListValues(const QString& defaultValue);

} // namespace Catalogue

} // namespace ostrel
