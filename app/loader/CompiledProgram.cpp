/*
 * Runs the link's compile of the model and tree: prepareRun sets the flags a run starts with, and
 * scanElements compiles and keeps the result.
 */
#include "app/loader/CompiledProgram.h"

#include "app/loader/ProgramTree.h"
#include "app/model/BlockModel.h"

namespace ostrel {

CompiledProgram::CompiledProgram(BlockModel& model, ProgramTree& tree)
    : m_model(model), m_tree(tree), m_source(model)
{
}

void CompiledProgram::prepareRun()
{
    m_model.state().uartUsed = false;
    m_tree.flattenTree();
    // This is read only after flattening, because flattening sets the model's flag for a UART
    // block.
    m_flags.uartUsed = m_model.state().uartUsed;
    m_flags.secondPassPending = true;
}

bool CompiledProgram::scanElements()
{
    m_lastResult = Compiler(m_source, m_buffers, m_flags).scanElements();
    return m_lastResult.ok();
}

} // namespace ostrel
