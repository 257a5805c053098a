/*
 * Moves a row range of the tree table behind a target row. It finds the range's first row by key,
 * and for an IF or WHILE block its end part through the RefStart column. It copies the range into
 * midTreeGrid, then builds tempTreeGrid from the remaining rows with the range placed right after
 * the target. Finally it copies that result back over treeGrid. Every check runs before treeGrid
 * is written.
 */
#include "app/editor/BlockReorder.h"

#include "app/model/ModelTables.h"
#include "platform/controls/TreeModel.h"

namespace ostrel {

namespace {

void prepareWorkTable(platform::TextTable& t)
{
    // Row 0 holds the titles, which copyGrid writes back into the tree table.
    t.setRows(1);
    t.setCols(TreeCol::Count);
    const int widths[] = {800, 1800, 1800, 1500};
    for (int c = 0; c < TreeCol::Count; ++c)
        t.setColWidth(c, widths[c]);
    t.setTitles({QStringLiteral("NodeIndex"), QStringLiteral("NodeKey"), QStringLiteral("NodeImage"),
                 QStringLiteral("Ref.Start")});
}

void copyRow(const platform::TextTable& from, int fromRow, platform::TextTable& to, int toRow)
{
    for (int c = 0; c < TreeCol::Count; ++c)
        to.setText(toRow, c, from.text(fromRow, c));
}

} // namespace

bool copyGrid(ModelTables& tables, const platform::TreeModel& tree, const QString& startKey, const QString& dragKey)
{
    platform::TextTable& grid = tables.treeGrid;
    platform::TextTable& mid = tables.midTreeGrid;
    platform::TextTable& temp = tables.tempTreeGrid;
    if (grid.cols() != TreeCol::Count)
        return false;

    // 1. Both work tables start from their titles.
    prepareWorkTable(mid);
    prepareWorkTable(temp);

    // 2. A block moves with everything through its end part.
    const platform::TreeNode* dragNode = tree.find(dragKey);
    if (!dragNode)
        return false;
    const QString image = dragNode->image();
    // Only IF* and WHILE* kinds open a block. ELSIF, ELSE and the END parts do not start with
    // these prefixes, so they move alone.
    const bool block = image.startsWith(QLatin1String("IF")) || image.startsWith(QLatin1String("WHILE"));

    // 3. Cut.
    const int a = grid.findRow(TreeCol::NodeKey, dragKey, 1);
    if (a < 0)
        return false;
    int last = a;
    if (block) {
        last = -1;
        // The end part is the first later row whose RefStart column holds the dragged key.
        for (int r = a + 1; r < grid.rows(); ++r) {
            if (grid.text(r, TreeCol::RefStart) == dragKey) {
                last = r;
                break;
            }
        }
        if (last < 0)
            return false;
    }
    // For example, a block in rows 5 to 8 gives n = 4.
    const int n = last - a + 1;
    const int target = grid.findRow(TreeCol::NodeKey, startKey, 1);
    // The target must lie outside the moved rows, or the rows would vanish.
    if (target < 0 || (target >= a && target <= last))
        return false;
    mid.setRows(n);
    for (int i = 0; i < n; ++i)
        copyRow(grid, a + i, mid, i); // the first cut row overwrites the titles

    // 4. Reorder.
    temp.setRows(1);
    // With rows 1 to 9, a = 3, n = 2 and target = 6, temp becomes 1, 2, 5, 6, 3, 4, 7, 8, 9.
    for (int i = 1; i < grid.rows(); ++i) {
        if (i >= a && i < a + n)
            continue;
        copyRow(grid, i, temp, temp.appendRow());
        if (i == target) {
            for (int j = 0; j < n; ++j)
                copyRow(mid, j, temp, temp.appendRow());
        }
    }

    // 5. Write back, the titles of row 0 included.
    for (int i = 0; i < grid.rows(); ++i)
        copyRow(temp, i, grid, i);
    return true;
}

} // namespace ostrel
