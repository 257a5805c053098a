#pragma once

#include "app/editor/CodeFlowTree.h"
#include "app/editor/EndOfRunTimer.h"
#include "app/editor/ProjectFiles.h"
#include "app/editor/ProjectReset.h"
#include "app/editor/Settings.h"
#include "app/editor/clsCRC.h"
#include "app/loader/CompileFlags.h"
#include "app/loader/Compiler.h"
#include "app/loader/ModelCompileSource.h"
#include "app/loader/ProgramBuffers.h"
#include "app/model/BlockModel.h"
#include "app/model/ModelTables.h"
#include "app/model/NodeCaptions.h"
#include "platform/controls/TreeModel.h"
#include "tests/support/FakeMainSurface.h"
#include "tests/support/FakeServices.h"

#include <optional>
#include <vector>

namespace ostrel::testing {

// The code one compile pass writes for the tree as it stands; nothing when
// the compile refuses the project, whose message is shown as the window
// shows it.
inline std::optional<std::vector<quint8>> compiledCode(BlockModel& model, CodeFlowTree& flow)
{
    flow.flattenTree();
    ModelCompileSource source(model);
    ProgramBuffers buffers;
    CompileFlags flags;
    if (const CompileResult result = Compiler(source, buffers, flags).scanElements(); !result.ok()) {
        showCompileRefusal(result.message);
        return std::nullopt;
    }
    return buffers.code();
}

// Put first among the bases of a fixture, so that the platform's services
// are faked before anything after it is made.
struct FakedServices {
    testsupport::FakeServices services;
};

// The main window's model and its project files without the window, as a
// new project: the tables, the tree, the surface, the checksum object and
// the settings. Platform services must be faked before it is made.
struct ProjectFilesModel {
    ProjectFilesModel()
    {
        projectCrc.setAlgorithm(0);
        reset.refreshAll();
    }

    ModelTables tables;
    EditorState state;
    BlockModel model{tables, state};
    platform::TreeModel tree;
    NodeCaptions captions{model, tree};
    CodeFlowTree codeFlow{tree, tables, state, captions};
    FakeMainSurface surface;
    DragTimers dragTimers;
    ProjectReset reset{model, codeFlow, surface, dragTimers};
    EndOfRunTimer endOfRunTimer{surface};
    clsCRC projectCrc;
    Settings settings;
    ProjectFiles files{model, codeFlow, reset, surface, endOfRunTimer, projectCrc, settings};
};

} // namespace ostrel::testing
