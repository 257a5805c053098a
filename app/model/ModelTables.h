#pragma once

#include "platform/controls/TextTable.h"

#include <QtGlobal>

namespace ostrel {

// The project's model as the main window holds it: tables of text cells with
// their titles in row 0 (layouts: the reset, ProjectReset). The block table,
// the attribute store and the tree table go into project files as they are.
struct ModelTables {
    // Block table: "Sr.", "ComponentId", "Name", "Type", "Position",
    // "isActive", "PosTop", "PosLeft", "Level"; one row per block, rows only
    // appended.
    platform::TextTable componentGrid;
    // Catalogue: "Type", "Attribute", "Default" (Catalogue.h).
    platform::TextTable compPropGrid;
    // Attribute store: "Id", "Type", "Attribute", "Value"; one row per
    // attribute of every block, found by block key and attribute name.
    platform::TextTable attrValuesGrid;
    // Attribute view: "Attribute", "Value"; row k is the k-th attribute of
    // the shown block's kind. The only table the user sees.
    platform::TextTable attributeGrid;
    // Selection record: "Property", "Value"; rows "Id", "Name", "Type",
    // "Top", "Left" of the selected block.
    platform::TextTable propGrid;
    // Tree table: "NodeIndex", "NodeKey", "NodeImage", "Ref.Start"; the
    // code-flow tree in program order (CodeFlowTree).
    platform::TextTable treeGrid;
    // Work tables of the block mover (BlockReorder).
    platform::TextTable midTreeGrid;
    platform::TextTable tempTreeGrid;
};

// Column numbers of the tables above.
namespace BlockCol {
enum { Sr = 0, ComponentId, Name, Type, Position, IsActive, PosTop, PosLeft, Level, Count };
}
namespace CatalogueCol {
enum { Type = 0, Attribute, Default, Count };
}
namespace AttrCol {
enum { Id = 0, Type, Attribute, Value, Count };
}
namespace TreeCol {
enum { NodeIndex = 0, NodeKey, NodeImage, RefStart, Count };
}
// Rows of the selection record `propGrid`.
namespace PropRow {
enum { Id = 1, Name, Type, Top, Left };
}

// Editor state of the main window that the model's operations share.
struct EditorState {
    bool isModified = false;     // unsaved changes
    qint16 nextComponentId = 0;  // last block number handed out
    bool uartUsed = false;       // the tree holds a UART block (set by flattening)
    bool lcdUsed = false;        // the tree holds an LCD block (set by flattening)
    bool dragEnabled = false;    // the tree's drag handlers work only while set
    int scrollMargin = 0;        // pixels from the tree's edges where a drag scrolls
    int dragThresholdX = 0;      // pixels a press must move to start a drag
    int dragThresholdY = 0;
};

} // namespace ostrel
