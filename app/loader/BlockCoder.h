#pragma once

#include <QString>
#include <QtGlobal>

namespace ostrel {

struct CompileState;

// The key of block `index` in the block table and the attribute store.
QString blockKey(qint16 index);

// Writes the bytes of one block, found by its kind in the block table and
// coded from its attributes. For the one-clause IF blocks the driver has
// already written 8, 255, 3 and this writes the clause. A missing attribute
// clears compileOk; the coder never reports anything itself.
void analyzeElement(qint16 index, CompileState& state);

} // namespace ostrel
