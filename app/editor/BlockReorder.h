#pragma once

#include <QString>

namespace platform {
class TreeModel;
}

namespace ostrel {

struct ModelTables;

// Moves a block inside the tree table `treeGrid` so that it stands directly
// behind another row: one row for a plain block, or an IF / WHILE block's
// rows through its end part (the first later row whose "Ref.Start" names it).
// The work is done in the hidden tables `midTreeGrid` (the rows taken out)
// and `tempTreeGrid` (the reordered copy). The tree is read only to learn
// the moved node's kind.
//
// Expects a table just flattened from the tree. Returns false and leaves
// `treeGrid` as it was when that does not hold: a key missing from the
// table or the tree, a block without its end part, or a target among the
// moved rows.
bool copyGrid(ModelTables& tables, const platform::TreeModel& tree, const QString& startKey, const QString& dragKey);

} // namespace ostrel
