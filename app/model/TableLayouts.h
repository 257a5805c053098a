#pragma once

namespace ostrel {

struct ModelTables;

// The table layouts of a new project: every table back to its title row with
// its columns, titles and widths, the catalogue refilled, and the block
// table's START and FINISH rows and the selection record's five rows written.
// These are steps of the new-project reset (`refreshAll`), which also stores
// START's attributes and resets the tree.
void resetTableLayouts(ModelTables& tables);

} // namespace ostrel
