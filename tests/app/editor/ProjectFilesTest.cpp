#include "app/editor/ProjectFiles.h"

#include "app/editor/CodeFlowTree.h"
#include "app/editor/EndOfRunTimer.h"
#include "app/editor/ProjectFormat.h"
#include "app/editor/ProjectReset.h"
#include "app/editor/Settings.h"
#include "app/editor/clsCRC.h"
#include "app/model/BlockKey.h"
#include "app/model/BlockModel.h"
#include "app/model/ModelTables.h"
#include "app/model/NodeCaptions.h"
#include "platform/controls/TreeModel.h"
#include "tests/support/FakeMainSurface.h"
#include "tests/support/FakeServices.h"
#include "tests/support/ProjectFilesModel.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace ostrel;
using platform::MessageButtons;
using platform::MessageIcon;
using platform::MessageResult;

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// One node of the tree as a test compares it.
struct NodeShape {
    QString key, image, text, parentKey;
    bool operator==(const NodeShape&) const = default;
};

// The main window's model and the project files on top of it, with every
// platform service faked and files in a folder of the test's own.
class ProjectFilesTest : public ::testing::Test,
                         protected ostrel::testing::FakedServices,
                         protected ostrel::testing::ProjectFilesModel {
protected:
    ProjectFilesTest() { files.setRobotPortCloser([this] { ++robotPortCloses; }); }

    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // A program with nested blocks, built as the rebuild builds it: an IFVAR
    // (2) with a VARIABLE (4) in its first branch and a BUZZER (5) in its
    // ELSE branch, then a WHILE1 (6) whose body holds a UART block (8).
    void buildProgram()
    {
        addBlock(2, "IFVAR");
        addBlock(4, "VARIABLE");
        addBlock(5, "BUZZER");
        addBlock(6, "WHILE1");
        addBlock(8, "UART");
        model.setAttrValue(4, "VARIABLE NAME", "CHAR5");
        model.setAttrValue(8, "Output Text", QString::fromUtf8("Caf\u00e9 \u20ac 100%"));
        const QStringList rows[] = {
            {"1", "compArray(0)", "START", ""},
            {"2", "compArray(2)", "IFVAR", ""},
            {"3", "compArray(4)", "VARIABLE", ""},
            {"4", "else(3)", "ELS", ""},
            {"5", "compArray(5)", "BUZZER", ""},
            {"6", "endPartArray(3)", "ENDIF", "compArray(2)"},
            {"7", "compArray(6)", "WHILE1", ""},
            {"8", "compArray(8)", "UART", ""},
            {"9", "endPartArray(7)", "ENDWHILE1", "compArray(6)"},
            {"10", "DRAGDROP", "DRAGDROP", ""},
            {"11", "compArray(1)", "END", ""},
        };
        tables.treeGrid.setRows(1);
        for (const QStringList& row : rows) {
            const int r = tables.treeGrid.appendRow();
            for (int c = 0; c < row.size(); ++c)
                tables.treeGrid.setText(r, c, row[c]);
        }
        codeFlow.initTree();
        ASSERT_TRUE(codeFlow.buildTreeFromGrid().ok());
        state.isModified = true;
    }

    void addBlock(int n, const char* kind)
    {
        model.addComponentRow(componentKey(n), componentKey(n), QString::fromLatin1(kind));
        model.LoadAttrValues(static_cast<qint16>(n));
    }

    std::vector<NodeShape> treeShape() const
    {
        std::vector<NodeShape> shape;
        for (platform::TreeNode* node : tree.preOrder(false))
            shape.push_back({node->key(), node->image(), node->text(), node->parent() ? node->parent()->key() : ""});
        return shape;
    }

    struct Snapshot {
        QString component, attrValues, compProp, caption, path;
        std::vector<NodeShape> tree;
        bool modified;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot() const
    {
        return {tables.componentGrid.clipText(), tables.attrValuesGrid.clipText(), tables.compPropGrid.clipText(),
                surface.caption(), files.txtFilename(), treeShape(), state.isModified};
    }

    const testsupport::FakeServices::ShownMessageBox& lastMessage() const
    {
        EXPECT_FALSE(services.messageBoxes().empty());
        return services.messageBoxes().back();
    }

    QTemporaryDir dir;
    int robotPortCloses = 0;
};

TEST_F(ProjectFilesTest, NewProjectSavedAfterStartUpIsTheGoldenFile)
{
    const QString target = path("new.orx");
    ASSERT_TRUE(files.saveProject(target));

    const QByteArray golden = readFile(qEnvironmentVariable("OSTREL_TEST_DATA") + "/projects/new-project.orx");
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(readFile(target), golden);

    const QByteArray plain = modEncryption::DecryptText(readFile(target), settings.projectCipher());
    EXPECT_TRUE(plain.endsWith("3\tcompArray(1)\tEND\tDon't change this file.A42D"));
    EXPECT_TRUE(plain.contains("1\tcompArray(0)\tSTART\t\r2\tDRAGDROP\tDRAGDROP\t\r"));
    EXPECT_EQ(files.treeClip(), tables.treeGrid.clipText());
}

TEST_F(ProjectFilesTest, SavingMarksSavedAndReportsReadyLater)
{
    state.isModified = true;
    ASSERT_TRUE(files.saveProject(path("p.orx")));
    EXPECT_FALSE(state.isModified);
    EXPECT_EQ(surface.statusText(), "File Saved Successfully");
    EXPECT_TRUE(services.messageBoxes().empty());

    services.advance(1999);
    EXPECT_EQ(surface.statusText(), "File Saved Successfully");
    services.advance(1);
    EXPECT_EQ(surface.statusText(), "Ready...");
    // Saving leaves every table's selection at the single cell (0, 0).
    EXPECT_EQ(tables.attrValuesGrid.rowSel(), 0);
    EXPECT_EQ(tables.attrValuesGrid.colSel(), 0);
}

TEST_F(ProjectFilesTest, SaveThenOpenGivesTheSameTablesAndTree)
{
    buildProgram();
    ASSERT_TRUE(files.saveProject(path("program.orx")));
    const QString component = tables.componentGrid.clipText();
    const QString attrValues = tables.attrValuesGrid.clipText();
    const QString treeTable = tables.treeGrid.clipText();
    const std::vector<NodeShape> shape = treeShape();
    const QString variableList = tables.compPropGrid.clipText();

    files.newCode();
    ASSERT_EQ(tables.componentGrid.rows(), 3);
    ASSERT_EQ(tree.count(), 3);

    services.answerNextFileDialog(path("program.orx"));
    files.open();
    EXPECT_TRUE(services.messageBoxes().empty());

    EXPECT_EQ(tables.componentGrid.clipText(), component);
    EXPECT_EQ(tables.attrValuesGrid.clipText(), attrValues);
    EXPECT_EQ(tables.treeGrid.clipText(), treeTable);
    EXPECT_EQ(treeShape(), shape);
    EXPECT_EQ(model.getAttrValue(8, "Output Text"), QString::fromUtf8("Caf\u00e9 \u20ac 100%"));
    // The IFVAR list names the opened project's variables again.
    EXPECT_EQ(tables.compPropGrid.clipText(), variableList);
    EXPECT_TRUE(tables.compPropGrid.clipText().contains("CHAR5"));
    EXPECT_EQ(state.nextComponentId, 10);

    EXPECT_FALSE(state.isModified);
    EXPECT_EQ(surface.caption(), "Ostrel - " + path("program.orx"));
    EXPECT_EQ(files.txtFilename(), path("program.orx"));
    EXPECT_EQ(surface.statusText(), "Ready...");

    // Saving the opened project gives the same bytes again.
    const QByteArray first = readFile(path("program.orx"));
    ASSERT_TRUE(files.saveProject(path("again.orx")));
    EXPECT_EQ(readFile(path("again.orx")), first);
}

TEST_F(ProjectFilesTest, FileDialogsCarryTheirTitlesAndFilter)
{
    files.open(); // cancelled
    services.answerNextFileDialog(std::nullopt);
    files.saveAs();
    ASSERT_EQ(services.fileDialogs().size(), 2u);
    const auto& openDialog = services.fileDialogs()[0];
    EXPECT_FALSE(openDialog.save);
    EXPECT_EQ(openDialog.request.title, "Open Ostrel File");
    EXPECT_EQ(openDialog.request.filter, "Ostrel Files (*.orx)|*.orx");
    EXPECT_EQ(openDialog.request.initialFileName, "");
    const auto& saveDialog = services.fileDialogs()[1];
    EXPECT_TRUE(saveDialog.save);
    EXPECT_EQ(saveDialog.request.title, "Save Ostrel File As");
    EXPECT_EQ(saveDialog.request.filter, "Ostrel Files (*.orx)|*.orx");
    EXPECT_EQ(saveDialog.request.initialFileName, "");
}

TEST_F(ProjectFilesTest, CancelledOpenChangesNothing)
{
    buildProgram();
    const Snapshot before = snapshot();
    files.open();
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(services.messageBoxes().empty());
}

TEST_F(ProjectFilesTest, RefusedFilesLeaveTheCurrentProjectUntouched)
{
    // A good file to damage.
    ASSERT_TRUE(files.saveProject(path("good.orx")));
    const QByteArray good = readFile(path("good.orx"));
    const modEncryption::CipherKey key = settings.projectCipher();
    const QByteArray plain = modEncryption::DecryptText(good, key);

    QByteArray oneByteChanged = good;
    oneByteChanged[57] = char(oneByteChanged[57] ^ 0x20);
    QByteArray badChecksum = plain;
    badChecksum.chop(4);
    badChecksum += "A42E";
    // A file whose checksum holds but whose tree table opens an IF block
    // that it never closes.
    projectfile::ProjectTexts unclosed{tables.componentGrid.clipText(), tables.attrValuesGrid.clipText(),
                                       "NodeIndex\tNodeKey\tNodeImage\tRef.Start\r1\tcompArray(0)\tSTART\t\r"
                                       "2\tcompArray(2)\tIFVAR\t\r3\telse(3)\tELS\t\r"
                                       "4\tDRAGDROP\tDRAGDROP\t\r5\tcompArray(1)\tEND\t"};

    struct Case {
        const char* name;
        std::optional<QByteArray> bytes; // none: the file does not exist
    };
    const Case cases[] = {
        {"one byte changed", oneByteChanged},
        {"truncated", good.left(good.size() / 2)},
        {"bad checksum", modEncryption::EncryptText(badChecksum, key)},
        {"empty", QByteArray()},
        {"missing", std::nullopt},
        {"tree table that does not rebuild", projectfile::encode(unclosed, projectCrc, key)},
    };

    buildProgram();
    services.answerNextFileDialog(path("current.orx"));
    ASSERT_TRUE(files.saveAs());
    model.setAttrValue(5, "OUTPUT", "TOGGLE"); // unsaved change
    const Snapshot before = snapshot();

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString bad = path("bad.orx");
        QFile::remove(bad);
        if (c.bytes)
            writeFile(bad, *c.bytes);
        services.answerNextMessageBox(MessageResult::No); // "Do you want to save ... ?"
        services.answerNextFileDialog(bad);
        const size_t shown = services.messageBoxes().size();
        files.open();

        ASSERT_EQ(services.messageBoxes().size(), shown + 2);
        const auto& error = lastMessage();
        EXPECT_EQ(error.request.text, "Error while reading file " + bad);
        EXPECT_EQ(error.request.buttons, MessageButtons::Ok);
        EXPECT_EQ(error.request.icon, MessageIcon::Critical);
        EXPECT_EQ(error.title, "Ostrel");
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(ProjectFilesTest, OpenAcceptsShortChecksumsAndTextAfterTheChecksum)
{
    const modEncryption::CipherKey key = settings.projectCipher();
    ASSERT_TRUE(files.saveProject(path("p.orx")));
    const QByteArray plain = modEncryption::DecryptText(readFile(path("p.orx")), key);
    writeFile(path("trailing.orx"), modEncryption::EncryptText(plain + "Don't change this file.extra", key));

    services.answerNextFileDialog(path("trailing.orx"));
    files.open();
    EXPECT_TRUE(services.messageBoxes().empty());
    EXPECT_EQ(files.txtFilename(), path("trailing.orx"));

    // A baud rate whose project has a checksum of fewer than four digits.
    for (int baud = 0; baud < 100000; ++baud) {
        model.setAttrValue(0, "UART Baud Rate", QString::number(baud));
        ASSERT_TRUE(files.saveProject(path("short.orx")));
        const QByteArray text = modEncryption::DecryptText(readFile(path("short.orx")), key);
        if (text.size() - text.lastIndexOf("file.") - 5 < 4) {
            files.newCode();
            services.answerNextFileDialog(path("short.orx"));
            files.open();
            EXPECT_TRUE(services.messageBoxes().empty());
            EXPECT_EQ(model.getAttrValue(0, "UART Baud Rate"), QString::number(baud));
            return;
        }
    }
    FAIL() << "no short checksum found";
}

// ---- The save prompt ------------------------------------------------------

TEST_F(ProjectFilesTest, NewWithoutChangesAsksNothing)
{
    buildProgram();
    state.isModified = false;
    files.newCode();
    EXPECT_TRUE(services.messageBoxes().empty());
    EXPECT_EQ(tree.count(), 3);
    EXPECT_EQ(surface.caption(), "Ostrel");
}

struct PromptCase {
    const char* name;
    bool titled;                          // the project has a path already
    MessageResult answer;                 // to the save prompt
    std::optional<const char*> saveAsTo;  // Save As dialog answer (untitled Yes)
    bool goesOn;                          // the operation continues
    bool saved;                           // a file was written
};

void PrintTo(const PromptCase& c, std::ostream* os)
{
    *os << c.name;
}

const PromptCase kPromptCases[] = {
    {"untitled, No", false, MessageResult::No, {}, true, false},
    {"untitled, Cancel", false, MessageResult::Cancel, {}, false, false},
    {"untitled, Yes, Save As to a path", false, MessageResult::Yes, "chosen.orx", true, true},
    {"untitled, Yes, Save As cancelled", false, MessageResult::Yes, std::nullopt, false, false},
    {"titled, Yes", true, MessageResult::Yes, {}, true, true},
    {"titled, No", true, MessageResult::No, {}, true, false},
    {"titled, Cancel", true, MessageResult::Cancel, {}, false, false},
};

class SavePromptTest : public ProjectFilesTest, public ::testing::WithParamInterface<PromptCase> {
protected:
    // A modified project, saved to "titled.orx" first when the case says so.
    // `openPath` answers the Open dialog, which comes before the prompt.
    void prepare(const PromptCase& c, std::optional<QString> openPath = std::nullopt)
    {
        buildProgram();
        if (c.titled) {
            services.answerNextFileDialog(path("titled.orx"));
            ASSERT_TRUE(files.saveAs());
        }
        model.setAttrValue(5, "OUTPUT", "TOGGLE");
        ASSERT_TRUE(state.isModified);
        before = readFile(c.titled ? path("titled.orx") : path("chosen.orx"));
        if (openPath)
            services.answerNextFileDialog(*openPath);
        services.answerNextMessageBox(c.answer);
        if (!c.titled && c.answer == MessageResult::Yes)
            services.answerNextFileDialog(c.saveAsTo ? std::optional<QString>(path(*c.saveAsTo)) : std::nullopt);
        shownBefore = services.messageBoxes().size();
    }

    void expectPrompt(const PromptCase& c)
    {
        ASSERT_GT(services.messageBoxes().size(), shownBefore);
        const auto& prompt = services.messageBoxes()[shownBefore];
        const QString expected = c.titled ? "Do you want to save " + path("titled.orx") + " ?"
                                          : QString("Do you want to save ?");
        EXPECT_EQ(prompt.request.text, expected);
        EXPECT_EQ(prompt.request.buttons, MessageButtons::YesNoCancel);
        EXPECT_EQ(prompt.request.icon, MessageIcon::None);
        EXPECT_EQ(prompt.request.title, ""); // the application title
    }

    void expectSaved(const PromptCase& c)
    {
        const QString target = c.titled ? path("titled.orx") : path("chosen.orx");
        const QByteArray now = readFile(target);
        if (c.saved) {
            EXPECT_NE(now, before);
            EXPECT_FALSE(now.isEmpty());
        } else {
            EXPECT_EQ(now, before);
        }
    }

    QByteArray before;
    size_t shownBefore = 0;
};

TEST_P(SavePromptTest, New)
{
    const PromptCase& c = GetParam();
    prepare(c);
    files.newCode();
    expectPrompt(c);
    expectSaved(c);
    EXPECT_EQ(tree.count() == 3, c.goesOn);
    if (c.goesOn) {
        EXPECT_EQ(files.txtFilename(), "");
        EXPECT_EQ(surface.caption(), "Ostrel");
        EXPECT_FALSE(state.isModified);
    } else {
        EXPECT_TRUE(state.isModified);
    }
}

TEST_P(SavePromptTest, Close)
{
    const PromptCase& c = GetParam();
    prepare(c);
    bool cancel = false;
    files.Form_Unload(cancel);
    expectPrompt(c);
    expectSaved(c);
    EXPECT_EQ(cancel, !c.goesOn);
    EXPECT_EQ(files.closeAllowed(), c.goesOn);
    // The robot's port is closed before the prompt, whatever the answer.
    EXPECT_EQ(robotPortCloses, 1);
    EXPECT_GT(tree.count(), 3); // closing never resets the project
}

TEST_P(SavePromptTest, Open)
{
    const PromptCase& c = GetParam();
    ASSERT_TRUE(files.saveProject(path("other.orx"))); // a new project
    prepare(c, path("other.orx"));
    files.open();
    expectPrompt(c);
    expectSaved(c);
    EXPECT_EQ(files.txtFilename() == path("other.orx"), c.goesOn);
    EXPECT_EQ(tree.count() == 3, c.goesOn);
}

INSTANTIATE_TEST_SUITE_P(Answers, SavePromptTest, ::testing::ValuesIn(kPromptCases),
                         [](const ::testing::TestParamInfo<PromptCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST_F(ProjectFilesTest, CloseWithoutChangesAsksNothing)
{
    bool cancel = true;
    files.Form_Unload(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(services.messageBoxes().empty());
    EXPECT_EQ(robotPortCloses, 1);
}

// ---- Save and Save As -------------------------------------------------------

TEST_F(ProjectFilesTest, SaveAsNamesTheFileAndSaveThenWritesThere)
{
    buildProgram();
    services.answerNextFileDialog(path("named.orx"));
    files.save(); // untitled: Save As
    EXPECT_EQ(surface.caption(), "Ostrel - " + path("named.orx"));
    EXPECT_EQ(files.txtFilename(), path("named.orx"));
    EXPECT_FALSE(state.isModified);

    const QByteArray first = readFile(path("named.orx"));
    model.setAttrValue(5, "OUTPUT", "TOGGLE");
    files.save();
    EXPECT_EQ(services.fileDialogs().size(), 1u);
    EXPECT_FALSE(state.isModified);
    const QByteArray second = readFile(path("named.orx"));
    EXPECT_NE(second, first);
    EXPECT_TRUE(modEncryption::DecryptText(second, settings.projectCipher()).contains("OUTPUT\tTOGGLE"));
}

TEST_F(ProjectFilesTest, SaveAsCancelledOrNotReplacingWritesNothing)
{
    buildProgram();
    writeFile(path("exists.orx"), "old content");

    struct Case {
        const char* name;
        std::optional<QString> dialog;
        std::optional<MessageResult> replace;
    };
    const Case cases[] = {
        {"dialog cancelled", std::nullopt, std::nullopt},
        {"existing file, No", path("exists.orx"), MessageResult::No},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services.answerNextFileDialog(c.dialog);
        if (c.replace)
            services.answerNextMessageBox(*c.replace);
        const size_t shown = services.messageBoxes().size();
        EXPECT_FALSE(files.saveAs());

        if (c.replace) {
            const auto& question = services.messageBoxes()[shown];
            EXPECT_EQ(question.request.text, "Do you want to replace existing file?");
            EXPECT_EQ(question.request.buttons, MessageButtons::YesNo);
            EXPECT_EQ(question.request.icon, MessageIcon::None);
        }
        const auto& cancelled = lastMessage();
        EXPECT_EQ(cancelled.request.text, "File Saving Cancelled!");
        EXPECT_EQ(cancelled.request.icon, MessageIcon::Critical);
        EXPECT_EQ(cancelled.request.title, "");
        EXPECT_EQ(readFile(path("exists.orx")), "old content");
        EXPECT_TRUE(state.isModified);
        EXPECT_EQ(files.txtFilename(), "");
        EXPECT_EQ(surface.caption(), "Ostrel");
    }

    services.answerNextFileDialog(path("exists.orx"));
    services.answerNextMessageBox(MessageResult::Yes);
    EXPECT_TRUE(files.saveAs());
    EXPECT_NE(readFile(path("exists.orx")), "old content");
}

// A name typed without an extension is saved as a project the Open dialog
// lists again; a name with an extension of its own is written as typed.
TEST_F(ProjectFilesTest, SaveAsAddsTheProjectExtensionToABareName)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("a.b"));
    struct Case {
        const char* typed;
        const char* written;
    };
    const Case cases[] = {
        {"test", "test.orx"},
        {"test.orx", "test.orx"},
        {"test.txt", "test.txt"},
        {"a.b/test", "a.b/test.orx"},
    };
    buildProgram();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QFile::remove(path(c.written));
        services.answerNextFileDialog(path(c.typed));
        ASSERT_TRUE(files.saveAs());
        EXPECT_FALSE(readFile(path(c.written)).isEmpty());
        EXPECT_EQ(files.txtFilename(), path(c.written));
        EXPECT_EQ(surface.caption(), "Ostrel - " + path(c.written));
    }
    EXPECT_FALSE(QFileInfo::exists(path("test")));
    EXPECT_FALSE(QFileInfo::exists(path("a.b/test")));
}

// The replace question is about the file that would be written, not the name
// as typed.
TEST_F(ProjectFilesTest, SaveAsAsksBeforeReplacingTheFileWithTheAddedExtension)
{
    buildProgram();
    struct Case {
        const char* name;
        const char* existing;                 // on disk before Save As
        std::optional<MessageResult> replace; // the answer, when asked
        bool saved;
    };
    const Case cases[] = {
        {"project exists, No", "test.orx", MessageResult::No, false},
        {"project exists, Yes", "test.orx", MessageResult::Yes, true},
        {"only the bare name exists", "test", std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path("test"));
        QFile::remove(path("test.orx"));
        writeFile(path(c.existing), "old content");
        services.clearMessageBoxes();
        services.answerNextFileDialog(path("test"));
        if (c.replace)
            services.answerNextMessageBox(*c.replace);

        EXPECT_EQ(files.saveAs(), c.saved);
        const bool asked = !services.messageBoxes().empty() && services.messageBoxes().front().request.text ==
                                                                   "Do you want to replace existing file?";
        EXPECT_EQ(asked, c.replace.has_value());
        const QByteArray project = readFile(path("test.orx"));
        EXPECT_EQ(project == "old content", !c.saved);
        EXPECT_FALSE(project.isEmpty());
        if (QLatin1String(c.existing) == "test")
            EXPECT_EQ(readFile(path("test")), "old content"); // not the file written
    }
}

TEST_F(ProjectFilesTest, SmallerProjectOverALargerFileLeavesExactlyTheNewBytes)
{
    buildProgram();
    ASSERT_TRUE(files.saveProject(path("p.orx")));
    const qint64 large = QFileInfo(path("p.orx")).size();
    files.newCode(); // saved: no prompt
    ASSERT_TRUE(files.saveProject(path("p.orx")));
    EXPECT_LT(QFileInfo(path("p.orx")).size(), large);
    EXPECT_EQ(readFile(path("p.orx")), readFile(qEnvironmentVariable("OSTREL_TEST_DATA") + "/projects/new-project.orx"));
}

TEST_F(ProjectFilesTest, FailedWriteIsReportedAndTheProjectStaysModified)
{
    buildProgram();
    const QString target = path("missing-folder/p.orx");
    EXPECT_FALSE(files.saveProject(target));
    const auto& error = lastMessage();
    EXPECT_EQ(error.request.text, "Error while writing file " + target);
    EXPECT_EQ(error.request.icon, MessageIcon::Critical);
    EXPECT_TRUE(state.isModified);
    EXPECT_NE(surface.statusText(), "File Saved Successfully");
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(ProjectFilesTest, ValueThatAFileCannotHoldIsRefusedBeforeWriting)
{
    const QString values[] = {"a\tb", "a\rb", "line\nbreak", "x Don't change this file. y",
                              QString::fromUtf8("\u4e2d")};
    buildProgram();
    writeFile(path("p.orx"), "previous");
    for (const QString& value : values) {
        SCOPED_TRACE(value.toStdString());
        model.setAttrValue(8, "Output Text", value);
        EXPECT_FALSE(files.saveProject(path("p.orx")));
        EXPECT_TRUE(lastMessage().request.text.contains("\"Output Text\" of compArray(8)"));
        EXPECT_EQ(readFile(path("p.orx")), "previous");
        EXPECT_TRUE(state.isModified);
    }
}

// Files that cannot be read as projects, each refused with a message that
// names the file, before the current project or its path change. A FIFO or
// a device is refused before it is opened: reading one never ends.
TEST_F(ProjectFilesTest, OpenFaultsKeepTheProjectAndNameTheFile)
{
    const QString notRegular = ": it is not a regular file.";
    const QString tooLarge = ": it is larger than 64 MB and cannot be an Ostrel project.";
    struct Case {
        const char* name;
        std::function<QString()> prepare; // gives the path the dialog answers
        QString suffix;                   // after "Error while reading file " + path
    };
    const Case cases[] = {
        {"vanished after the dialog", [&] { return path("gone.orx"); }, ""},
        {"a folder", [&] { QDir(dir.path()).mkdir("folder.orx"); return path("folder.orx"); }, notRegular},
        {"a FIFO",
         [&] {
             EXPECT_EQ(::mkfifo(path("fifo.orx").toLocal8Bit().constData(), 0600), 0);
             return path("fifo.orx");
         },
         notRegular},
        {"an endless device", [] { return QStringLiteral("/dev/zero"); }, notRegular},
        {"over 64 MB",
         [&] {
             QFile f(path("huge.orx"));
             EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(64LL * 1024 * 1024 + 1));
             return path("huge.orx");
         },
         tooLarge},
        // A regular file whose every read fails with an I/O error.
        {"unreadable", [] { return QStringLiteral("/proc/self/mem"); }, ""},
    };

    buildProgram();
    services.answerNextFileDialog(path("current.orx"));
    ASSERT_TRUE(files.saveAs());
    const QByteArray onDisk = readFile(path("current.orx"));
    model.setAttrValue(5, "OUTPUT", "TOGGLE"); // unsaved change
    const Snapshot before = snapshot();

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = c.prepare();
        services.answerNextMessageBox(MessageResult::No); // "Do you want to save ... ?"
        services.answerNextFileDialog(target);
        files.open();

        const auto& error = lastMessage();
        EXPECT_EQ(error.request.text, "Error while reading file " + target + c.suffix);
        EXPECT_EQ(error.request.icon, MessageIcon::Critical);
        EXPECT_EQ(error.title, "Ostrel");
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(readFile(path("current.orx")), onDisk);
    }
}

// A title row of the file's own replaces the table's; the project opens.
TEST_F(ProjectFilesTest, OpenTakesTheFilesOwnTitleRow)
{
    const modEncryption::CipherKey key = settings.projectCipher();
    buildProgram();
    ASSERT_TRUE(files.saveProject(path("p.orx")));
    std::optional<projectfile::ProjectTexts> texts =
        projectfile::decode(readFile(path("p.orx")), projectCrc, key,
                            {QString("Sr.\tComponentId\tName\tType\tPosition\tisActive\tPosTop\tPosLeft\tLevel").split('\t'),
                             QString("Id\tType\tAttribute\tValue").split('\t'),
                             QString("NodeIndex\tNodeKey\tNodeImage\tRef.Start").split('\t')});
    ASSERT_TRUE(texts);
    texts->attrValuesClip.replace(0, 2, "Block");
    writeFile(path("renamed.orx"), projectfile::encode(*texts, projectCrc, key));

    files.newCode(); // saved: no prompt
    services.answerNextFileDialog(path("renamed.orx"));
    files.open();

    EXPECT_TRUE(services.messageBoxes().empty());
    EXPECT_EQ(files.txtFilename(), path("renamed.orx"));
    EXPECT_EQ(tables.attrValuesGrid.text(0, 0), "Block");
    EXPECT_EQ(model.getAttrValue(4, "VARIABLE NAME"), "CHAR5");
}

// Writes that fail part-way leave the file on disk as it was, keep the
// project modified and name the file.
TEST_F(ProjectFilesTest, SaveFaultsKeepTheFileAndTheProject)
{
    struct Case {
        const char* name;
        std::function<QString()> prepare; // gives the target, with old bytes where it can hold them
        std::function<void()> fault;      // starts the fault just before the save
    };
    rlimit unlimited{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    const Case cases[] = {
        // The kernel refuses every byte past the limit, as a full disk does.
        {"disk full",
         [&] {
             writeFile(path("full.orx"), "previous project");
             return path("full.orx");
         },
         [] {
             std::signal(SIGXFSZ, SIG_IGN);
             rlimit small = {64, RLIM_INFINITY};
             ::setrlimit(RLIMIT_FSIZE, &small);
         }},
        // A folder nothing can be written to, not even by root.
        {"read-only folder", [] { return QStringLiteral("/proc/ostrel-project.orx"); }, [] {}},
    };

    buildProgram();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = c.prepare();
        const QByteArray old = readFile(target);
        const QStringList entries = QDir(dir.path()).entryList(QDir::Files);
        c.fault();
        const bool saved = files.saveProject(target);
        ::setrlimit(RLIMIT_FSIZE, &unlimited);

        EXPECT_FALSE(saved);
        EXPECT_EQ(lastMessage().request.text, "Error while writing file " + target);
        EXPECT_EQ(readFile(target), old);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), entries); // no half-written file left behind
        EXPECT_TRUE(state.isModified);
        EXPECT_NE(surface.statusText(), "File Saved Successfully");
    }
}

TEST_F(ProjectFilesTest, FileExist)
{
    writeFile(path("some.orx"), "x");
    writeFile(path("empty.orx"), "");
    EXPECT_TRUE(ProjectFiles::FileExist(path("some.orx")));
    EXPECT_TRUE(ProjectFiles::FileExist(path("empty.orx")));
    EXPECT_FALSE(ProjectFiles::FileExist(path("none.orx")));
    EXPECT_FALSE(ProjectFiles::FileExist(dir.path()));
}

} // namespace
