#pragma once

namespace ostrel {

// What the compiler needs of the code-flow tree: its program written into
// the tree table, in program order, before a compile reads that table.
class ProgramTree {
public:
    virtual ~ProgramTree() = default;
    virtual void flattenTree() = 0;
};

} // namespace ostrel
