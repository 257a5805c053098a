/*
 * Puts the model tables back to the layout of a new project: the tree, block, selection, attribute
 * view and attribute store tables are cut to their title row and given their column counts, titles
 * and widths, and the catalogue is filled again by Catalogue::fill.
 */
#include "app/model/TableLayouts.h"

#include "app/model/Catalogue.h"
#include "app/model/ModelTables.h"

namespace ostrel {

namespace {

// Cutting to one row drops every row but the title row, which setTitles then writes; widths are
// set only for as many columns as are listed.
void layout(platform::TextTable& t, int cols, const QStringList& titles, const QList<int>& widths)
{
    t.setRows(1);
    t.setCols(cols);
    for (int c = 0; c < widths.size(); ++c)
        t.setColWidth(c, widths[c]);
    t.setTitles(titles);
}

} // namespace

void resetTableLayouts(ModelTables& tables)
{
    layout(tables.treeGrid, 4,
           {QStringLiteral("NodeIndex"), QStringLiteral("NodeKey"), QStringLiteral("NodeImage"),
            QStringLiteral("Ref.Start")},
           {800, 1800, 1800, 1500});

    Catalogue::fill(tables.compPropGrid);

    platform::TextTable& blocks = tables.componentGrid;
    blocks.setRows(1);
    blocks.setFixedRows(1);
    layout(blocks, BlockCol::Count,
           {QStringLiteral("Sr."), QStringLiteral("ComponentId"), QStringLiteral("Name"), QStringLiteral("Type"),
            QStringLiteral("Position"), QStringLiteral("isActive"), QStringLiteral("PosTop"),
            QStringLiteral("PosLeft"), QStringLiteral("Level")},
           {300, 1100, 1800, 1000, 1000, 1000, 700, 700, 700});
    blocks.setRows(3);
    // The six cells fill Sr. through isActive; PosTop and PosLeft stay as setRows left them, and
    // Level is written separately.
    const QStringList start = {"1", "compArray(0)", "Start", "START", "1", "1"};
    const QStringList finish = {"2", "compArray(1)", "Finish", "FINISH", "1", "1"};
    for (int c = 0; c < start.size(); ++c) {
        blocks.setText(1, c, start[c]);
        blocks.setText(2, c, finish[c]);
    }
    blocks.setText(1, BlockCol::Level, QStringLiteral("1"));
    blocks.setText(2, BlockCol::Level, QStringLiteral("1"));

    platform::TextTable& props = tables.propGrid;
    props.setRows(1);
    props.setFixedRows(1);
    layout(props, 2, {QStringLiteral("Property"), QStringLiteral("Value")}, {2000, 1450});
    // The appended rows 1 to 5 carry the names that PropRow numbers them by, each with an empty
    // value.
    for (const char* name : {"Id", "Name", "Type", "Top", "Left"}) {
        const int r = props.appendRow();
        props.setText(r, 0, QString::fromLatin1(name));
        props.setText(r, 1, QString());
    }

    // The attribute view and the attribute store are left with no rows but the title row.
    layout(tables.attributeGrid, 2, {QStringLiteral("Attribute"), QStringLiteral("Value")}, {1750, 2400});
    layout(tables.attrValuesGrid, AttrCol::Count,
           {QStringLiteral("Id"), QStringLiteral("Type"), QStringLiteral("Attribute"), QStringLiteral("Value")},
           {1100, 800, 1200, 1200});
}

} // namespace ostrel
