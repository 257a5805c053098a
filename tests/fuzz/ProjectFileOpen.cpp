#include "tests/fuzz/ProjectFileOpen.h"

#include "app/editor/CodeFlowTree.h"
#include "app/editor/EndOfRunTimer.h"
#include "app/editor/ProjectFiles.h"
#include "app/editor/ProjectFormat.h"
#include "app/editor/ProjectReset.h"
#include "app/editor/Settings.h"
#include "app/editor/clsCRC.h"
#include "app/editor/modEncryption.h"
#include "app/model/BlockModel.h"
#include "app/model/ModelTables.h"
#include "app/model/NodeCaptions.h"
#include "platform/controls/TreeModel.h"
#include "tests/support/FakeMainSurface.h"
#include "tests/support/FakeServices.h"

#include <QFile>
#include <QTemporaryDir>

namespace ostrel::fuzz {

struct ProjectFileOpener::Model {
    testsupport::FakeServices services;
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("input.orx"));
    ModelTables tables;
    EditorState state;
    BlockModel model{tables, state};
    platform::TreeModel tree;
    NodeCaptions captions{model, tree};
    CodeFlowTree codeFlow{tree, tables, state, captions};
    ostrel::testing::FakeMainSurface surface;
    DragTimers dragTimers;
    ProjectReset reset{model, codeFlow, surface, dragTimers};
    EndOfRunTimer endOfRunTimer{surface};
    clsCRC projectCrc;
    Settings settings;
    ProjectFiles files{model, codeFlow, reset, surface, endOfRunTimer, projectCrc, settings};

    // The plain text with its checksum appended, enciphered as Save does.
    QByteArray enciphered(const QByteArray& plain)
    {
        QByteArray withChecksum = plain;
        withChecksum += projectfile::checksumText(projectCrc.CalculateBytes(plain)).toLatin1();
        return modEncryption::EncryptText(withChecksum, settings.projectCipher());
    }
};

ProjectFileOpener::ProjectFileOpener() : m(std::make_unique<Model>())
{
    m->projectCrc.setAlgorithm(0);
    m->reset.refreshAll();
}

ProjectFileOpener::~ProjectFileOpener() = default;

bool ProjectFileOpener::open(const QByteArray& input)
{
    const bool plain = !input.isEmpty() && (static_cast<unsigned char>(input[0]) & 1) != 0;
    const QByteArray fileBytes = plain ? m->enciphered(input.mid(1)) : input.mid(1);
    {
        QFile file(m->path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(fileBytes) != fileBytes.size())
            return false;
    }
    m->services.clearMessageBoxes();
    m->services.answerNextFileDialog(m->path);
    m->files.open();
    return m->services.messageBoxes().empty();
}

} // namespace ostrel::fuzz
