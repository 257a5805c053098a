/*
 * Keeps the block table (componentGrid) and the attribute store (attrValuesGrid) and serves their
 * reads through indexes, so no look-up scans a table. A new block gets one store row per catalogue
 * row of its kind (LoadAttrValues), then its initial values. Every value write passes through
 * storeAttrValue, which marks the project modified and caps timer durations by their unit. It also
 * keeps the variable-name list current and copies that list into the IFVAR "Select Variable"
 * default of the catalogue. LoadAttributes and showBlock copy a block into the attribute view and
 * the selection record.
 */
#include "app/model/BlockModel.h"

#include "app/model/BlockKey.h"
#include "app/model/Catalogue.h"
#include "app/model/ComponentType.h"
#include "platform/core/TextNumber.h"
#include "platform/core/VariantConvert.h"

namespace ostrel {

namespace {
// Compared with the attribute of every store write.
const QString kTimerValue = QStringLiteral("Timer Value");
const QString kVariableName = QStringLiteral("VARIABLE NAME");
} // namespace

// Holds references only: the tables and the editor state must outlive the model. The indexes are
// declared after m_tables, so they are built over tables that already exist.
BlockModel::BlockModel(ModelTables& tables, EditorState& state)
    : m_tables(tables), m_state(state), m_blockIndex(tables.componentGrid, BlockCol::ComponentId),
      m_attrIndex(tables.attrValuesGrid, AttrCol::Id, AttrCol::Attribute),
      m_catalogueChoices(tables.compPropGrid), m_variableNames(tables.attrValuesGrid)
{
}

// No matching row (-1) or a table narrower than the "Type" column both give "", so a short table
// is never read out of range.
QString BlockModel::getCompType(const QString& key) const
{
    const int r = m_blockIndex.first(key);
    return r < 0 || m_tables.componentGrid.cols() <= BlockCol::Type ? QString()
                                                                     : m_tables.componentGrid.text(r, BlockCol::Type);
}

QString BlockModel::getCompName(const QString& key) const
{
    const int r = m_blockIndex.first(key);
    return r < 0 || m_tables.componentGrid.cols() <= BlockCol::Name ? QString()
                                                                     : m_tables.componentGrid.text(r, BlockCol::Name);
}

// Block 17 is read under the key "compArray(17)".
QString BlockModel::getAttrValue(qint16 Index, const QString& attrName) const
{
    return attrValueOfKey(componentKey(Index), attrName);
}

QString BlockModel::attrValueOfKey(const QString& key, const QString& attrName) const
{
    const int r = m_attrIndex.first(key, attrName);
    return r < 0 || m_tables.attrValuesGrid.cols() <= AttrCol::Value ? QString()
                                                                      : m_tables.attrValuesGrid.text(r, AttrCol::Value);
}

// The rows are taken now, so any later append or change to the store can leave the result pointing
// at the wrong rows.
BlockValues BlockModel::valuesOf(const QString& key) const
{
    return BlockValues(m_tables.attrValuesGrid, m_attrIndex.rowsOfFirstKey(key));
}

QString BlockValues::value(QLatin1String attrName) const
{
    // The first of the block's rows that names the attribute, as a look-up
    // of the key and the name finds it.
    for (int r : m_rows) {
        // Compared without converting the cell, as every caption reads several attributes this
        // way.
        if (m_store.cellText(r, AttrCol::Attribute) == attrName)
            return m_store.cols() <= AttrCol::Value ? QString() : m_store.text(r, AttrCol::Value);
    }
    return {};
}

void BlockModel::setAttrValue(qint16 Index, const QString& attrName, const QString& attrValue)
{
    storeAttrValue(componentKey(Index), attrName, attrValue);
}

void BlockModel::storeAttrValue(const QString& key, const QString& attrName, const QString& attrValue)
{
    // Set before any row is found, so a write that stores nothing still marks the project
    // modified.
    m_state.isModified = true;
    platform::TextTable& t = m_tables.attrValuesGrid;
    std::vector<int> rows = m_attrIndex.rows(key, attrName);
    // Only an attribute the catalogue lists for the block's kind gets a new row; any other
    // attribute gives no rows and nothing is written.
    if (rows.empty())
        rows = addMissingRow(key, attrName);
    // Taken before any row changes and handed to update together with the rows written.
    const bool namesWereCurrent = m_variableNames.isCurrent();
    for (int r : rows) {
        // Row 0 holds the titles and is never written.
        if (r < 1)
            continue;
        if (attrName != kTimerValue) {
            t.setText(r, AttrCol::Value, attrValue);
            continue;
        }
        // The robot keeps a timer's duration in 16 bits, and whole seconds
        // in one byte; only the upper bound is enforced here, the editor
        // enforces the rest.
        const QString unit = attrValueOfKey(key, QStringLiteral("Unit of Measure"));
        // A text that reads as 70000 with unit "Millisecond" is stored as "65535", and 300 with
        // "Second" as "255". A number within the limit is stored as toText writes it, not as it
        // was typed. The unit is the first "Unit of Measure" row of the same block.
        const double v = platform::readTextNumber(attrValue).value;
        if (unit == QLatin1String("Microsecond") || unit == QLatin1String("Millisecond"))
            t.setText(r, AttrCol::Value, v > 65535 ? QStringLiteral("65535") : platform::toText(v));
        else if (unit == QLatin1String("Second"))
            t.setText(r, AttrCol::Value, v > 255 ? QStringLiteral("255") : platform::toText(v));
        else
            // A file may leave the unit empty or unknown. The view shows what
            // was typed, so the store keeps it too; the unit, once picked,
            // rules it again, and until then the block does not compile.
            t.setText(r, AttrCol::Value, attrValue);
    }
    // Kept current after every write, so that the next variable name costs
    // the rows it wrote, not a scan of the store.
    m_variableNames.update(namesWereCurrent, rows);
    // Every IFVAR "Select Variable" catalogue row takes the new list text, but only a row whose
    // text differs is rewritten.
    if (attrName == kVariableName) {
        const QString names = m_variableNames.choiceListText();
        for (int r : m_catalogueChoices.rows(ComponentType::IFVAR, QStringLiteral("Select Variable"))) {
            if (m_tables.compPropGrid.text(r, CatalogueCol::Default) != names)
                m_tables.compPropGrid.setText(r, CatalogueCol::Default, names);
        }
    }
}

// An empty kind means the key names no block in the table, so nothing is appended.
std::vector<int> BlockModel::addMissingRow(const QString& key, const QString& attrName)
{
    const QString kind = getCompType(key);
    if (kind.isEmpty())
        return {};
    // The first catalogue row of the kind below the titles answers, so at most one store row is
    // appended, even if the catalogue lists the attribute twice.
    for (int c : m_catalogueChoices.rows(kind, attrName)) {
        if (c >= 1) // below the catalogue's titles
            return {appendAttrRow(key, c)};
    }
    return {};
}

// Type and attribute come from the catalogue row, not from the block table; the value cell is left
// as appended.
int BlockModel::appendAttrRow(const QString& key, int catalogueRow)
{
    const platform::TextTable& catalogue = m_tables.compPropGrid;
    platform::TextTable& store = m_tables.attrValuesGrid;
    const int r = store.appendRow();
    store.setText(r, AttrCol::Id, key);
    store.setText(r, AttrCol::Type, catalogue.text(catalogueRow, CatalogueCol::Type));
    store.setText(r, AttrCol::Attribute, catalogue.text(catalogueRow, CatalogueCol::Attribute));
    return r;
}

std::optional<QStringList> BlockModel::attributeChoices(const QString& kind, const QString& attrName) const
{
    return m_catalogueChoices.choices(kind, attrName);
}

std::optional<QStringList> BlockModel::attributeChoices(const QString& kind, QLatin1String attrName) const
{
    return m_catalogueChoices.choices(kind, attrName);
}

CatalogueChoices::OfKind BlockModel::choicesOfKind(const QString& kind) const
{
    return m_catalogueChoices.ofKind(kind);
}

void BlockModel::addComponentRow(const QString& key, const QString& name, const QString& kind)
{
    platform::TextTable& t = m_tables.componentGrid;
    const int r = t.appendRow();
    // "Sr" is the row's own number in the block table.
    t.setText(r, BlockCol::Sr, QString::number(r));
    t.setText(r, BlockCol::ComponentId, key);
    t.setText(r, BlockCol::Name, name);
    t.setText(r, BlockCol::Type, kind);
    t.setText(r, BlockCol::IsActive, QStringLiteral("1"));
}

bool BlockModel::allowUARTBoud() const
{
    const platform::TextTable& t = m_tables.componentGrid;
    // The first active UART row ends the scan with false; a UART row whose "IsActive" is not "1"
    // does not count.
    for (int r = 3; r < t.rows(); ++r) {
        if (t.text(r, BlockCol::IsActive) == QLatin1String("1")
            && t.text(r, BlockCol::Type) == ComponentType::UART)
            return false;
    }
    return true;
}

// A null result, unlike "", tells LoadAttrValues to keep what the catalogue default left in the
// row.
QString BlockModel::initialValue(const QString& kind, const QString& attribute)
{
    using namespace ComponentType;
    // The names carry their lengths, as every dropped block's attribute is
    // compared with them.
    struct Initial {
        QLatin1String attribute;
        const char* value;
    };
    // Attributes whose initial value does not depend on the kind.
    static constexpr Initial common[] = {
        {QLatin1String("LCD INIT"), "No"},
        {QLatin1String("VAR Value Type"), "VARIABLE"},
        {QLatin1String("VARIABLE Value"), "CHAR1"},
        {QLatin1String("Unit of Measure"), "Microsecond"},
        {QLatin1String("Timer Value"), "0"},
        {QLatin1String("VARIABLE1"), "CHAR1"},
        {QLatin1String("VARIABLE2"), "CONSTANT"},
        {QLatin1String("CONSTANT"), "0"},
        {QLatin1String("Operation"), "Increment"},
        {QLatin1String("OUTPUT"), "OFF"},
        {QLatin1String("Select Output"), "LED1 OFF"},
        {QLatin1String("Clear Screen"), "No"},
        {QLatin1String("Home"), "No"},
        {QLatin1String("LCD Output Type"), "TEXT"},
        {QLatin1String("Speed"), "0"},
        {QLatin1String("UART Output Type"), "TEXT"},
    };
    // The common table is tried first, so, for example, "Timer Value" starts at "0" for every
    // kind.
    for (const Initial& i : common) {
        if (attribute == i.attribute)
            return QString::fromLatin1(i.value);
    }
    if (attribute == kVariableName)
        return kind == COUNTER ? QStringLiteral("CNT1") : QStringLiteral("CHAR1");
    // Kinds not named here get null: an IFMOTORCNT block keeps the empty value stored for its list
    // default "Operator".
    if (attribute == QLatin1String("Operator")) {
        if (kind == VAROPERATOR)
            return QStringLiteral("+");
        if (kind == IFVAR || kind == IFLDR || kind == IFUART)
            return QStringLiteral("==");
        return {};
    }
    if (attribute == QLatin1String("Output Text")) {
        if (kind == LCD)
            return QStringLiteral("LCD");
        if (kind == UART)
            return QStringLiteral("UART");
        return {};
    }
    if (attribute == QLatin1String("Select Motor") && kind == MOTOR)
        return QStringLiteral("STOP");
    return {};
}

void BlockModel::LoadAttrValues(qint16 n)
{
    const QString key = componentKey(n);
    const QString kind = getCompType(key);
    const platform::TextTable& catalogue = m_tables.compPropGrid;
    platform::TextTable& store = m_tables.attrValuesGrid;
    // The kind's catalogue rows below the titles, found without reading
    // the whole catalogue for every block dropped.
    for (int c : m_catalogueChoices.rowsOfKind(kind)) {
        // A COUNTER block gets "VARIABLE NAME" and "Operation" stored empty, as both defaults are
        // lists, then "CNT1" and "Increment" through storeAttrValue. A literal default such as ""
        // for "Timer Value" is copied as it stands.
        const QString attribute = catalogue.text(c, CatalogueCol::Attribute);
        const QString defaultValue = catalogue.text(c, CatalogueCol::Default);
        const int r = appendAttrRow(key, c);
        store.setText(r, AttrCol::Value, Catalogue::isChoiceList(defaultValue) ? QString() : defaultValue);
        // Stored before the next row exists: "Timer Value" passes the unit
        // rule, which reads the "Unit of Measure" set just before it.
        const QString initial = initialValue(kind, attribute);
        // The initial write finds the row just appended, as the index follows the append. A
        // "VARIABLE NAME" initial also refreshes the IFVAR choice list.
        if (!initial.isNull())
            storeAttrValue(key, attribute, initial);
    }
}

void BlockModel::LoadAttributes(qint16 n)
{
    platform::TextTable& view = m_tables.attributeGrid;
    // The view is cut back to its title row before the kind's attributes are added, so no row of a
    // block shown before stays behind.
    view.setRows(1);
    view.setCols(2);
    view.setColWidth(0, 1750);
    view.setColWidth(1, 2400);
    view.setTitles({QStringLiteral("Attribute"), QStringLiteral("Value")});
    const QString kind = getCompType(componentKey(n));
    const platform::TextTable& catalogue = m_tables.compPropGrid;
    int k = 1;
    // Every catalogue row is scanned, titles included. View rows follow catalogue order, and an
    // attribute with no store row shows "".
    for (int c = 0; c < catalogue.rows(); ++c) {
        if (catalogue.text(c, CatalogueCol::Type) != kind)
            continue;
        const QString attribute = catalogue.text(c, CatalogueCol::Attribute);
        view.setRows(view.rows() + 1);
        view.setText(k, 0, attribute);
        view.setText(k, 1, getAttrValue(n, attribute));
        ++k;
    }
}

// Column 1 of the "Id", "Name" and "Type" rows carries the block. An unknown block shows "" for
// its name and type and an attribute view with no rows below the titles.
void BlockModel::showBlock(qint16 n)
{
    const QString key = componentKey(n);
    platform::TextTable& props = m_tables.propGrid;
    props.setText(PropRow::Id, 1, key);
    props.setText(PropRow::Name, 1, getCompName(key));
    props.setText(PropRow::Type, 1, getCompType(key));
    LoadAttributes(n);
}

} // namespace ostrel
