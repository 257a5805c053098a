#pragma once

#include "app/loader/CompileFlags.h"
#include "app/loader/Compiler.h"
#include "app/loader/ModelCompileSource.h"
#include "app/loader/ProgramBuffers.h"
#include "app/loader/ProgramSource.h"

namespace ostrel {

class BlockModel;
class ProgramTree;

// The project as the link compiles and sends it: the main window's model
// and tree, the compile flags of a run and the program buffers.
class CompiledProgram : public ProgramSource {
public:
    CompiledProgram(BlockModel& model, ProgramTree& tree);

    // The Program command's part: the UART flag cleared, the tree flattened
    // (which sets the flag for a UART block), a second pass asked for.
    void prepareRun() override;
    bool scanElements() override;
    QString refusalMessage() const override { return m_lastResult.message; }
    qint16 refusedBlock() const override { return m_lastResult.refusedBlock; }
    int codeLength() const override { return m_buffers.codeLength(); }
    const std::vector<quint8>& programImage() const override { return m_buffers.programImage(); }

    const ProgramBuffers& buffers() const { return m_buffers; }
    const CompileFlags& flags() const { return m_flags; }
    // What the last scanElements found.
    const CompileResult& lastResult() const { return m_lastResult; }

private:
    BlockModel& m_model;
    ProgramTree& m_tree;
    ModelCompileSource m_source;
    ProgramBuffers m_buffers;
    CompileFlags m_flags;
    CompileResult m_lastResult;
};

} // namespace ostrel
