#include "app/editor/ProjectFiles.h"

#include "app/editor/BoundedRead.h"
#include "app/editor/CodeFlowTree.h"
#include "app/editor/EndOfRunTimer.h"
#include "app/editor/ProjectFormat.h"
#include "app/editor/ProjectReset.h"
#include "app/editor/Settings.h"
#include "app/editor/clsCRC.h"
#include "app/loader/CompileFlags.h"
#include "app/loader/Compiler.h"
#include "app/loader/ModelCompileSource.h"
#include "app/loader/ProgramBuffers.h"
#include "app/model/AttributeRules.h"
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
#include <cstring>
#include <functional>
#include <initializer_list>
#include <optional>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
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

// The row of a table text that holds `needle`, with the CR before it.
QString rowWith(const QString& text, const QString& needle)
{
    const qsizetype at = text.indexOf(needle);
    EXPECT_GE(at, 0) << needle.toStdString();
    const qsizetype from = text.lastIndexOf(u'\r', at);
    const qsizetype to = text.indexOf(u'\r', at);
    return text.mid(from, to < 0 ? -1 : to - from);
}

QString withoutRow(QString text, const QString& needle)
{
    return text.remove(rowWith(text, needle));
}

// `rows`, each with its CR before it, inserted after the row that holds `needle`.
QString withRowsAfter(QString text, const QString& needle, const QString& rows)
{
    const QString row = rowWith(text, needle);
    return text.insert(text.indexOf(row) + row.size(), rows);
}

QString replaced(QString text, const QString& before, const QString& after)
{
    EXPECT_TRUE(text.contains(before)) << before.toStdString();
    return text.replace(before, after);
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

    // Opens `file` over a project with unsaved changes, declining to save
    // them; returns how many message boxes the open showed.
    size_t openDecliningToSave(const QString& file)
    {
        services.answerNextMessageBox(MessageResult::No); // "Do you want to save ... ?"
        services.answerNextFileDialog(file);
        const size_t shown = services.messageBoxes().size();
        files.open();
        return services.messageBoxes().size() - shown;
    }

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
        buildTree({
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
        });
        state.isModified = true;
    }

    // The program of buildProgram saved as program.orx; the texts Save wrote.
    projectfile::ProjectTexts savedProgram()
    {
        buildProgram();
        EXPECT_TRUE(files.saveProject(path("program.orx")));
        return {files.componentClip(), files.attrValuesClip(), files.treeClip()};
    }

    // The tree rebuilt from the tree-table rows `rows`.
    void buildTree(std::initializer_list<QStringList> rows)
    {
        tables.treeGrid.setRows(1);
        for (const QStringList& row : rows) {
            const int r = tables.treeGrid.appendRow();
            for (int c = 0; c < row.size(); ++c)
                tables.treeGrid.setText(r, c, row[c]);
        }
        codeFlow.initTree();
        ASSERT_TRUE(codeFlow.buildTreeFromGrid().ok());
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

    // The project saved as current.orx, then changed and not saved again:
    // what a refused Open must leave as it was.
    Snapshot currentProjectWithAnUnsavedChange()
    {
        services.answerNextFileDialog(path("current.orx"));
        EXPECT_TRUE(files.saveAs());
        model.setAttrValue(5, "OUTPUT", "TOGGLE");
        return snapshot();
    }

    // The Open of `file` ended in the read error, after the save prompt, and
    // left the project as it was.
    void expectOpenRefused(const QString& file, size_t shown, const Snapshot& before)
    {
        EXPECT_EQ(shown, 2u);
        const auto& error = lastMessage();
        EXPECT_EQ(error.request.text, "Error while reading file " + file);
        EXPECT_EQ(error.request.buttons, MessageButtons::Ok);
        EXPECT_EQ(error.request.icon, MessageIcon::Critical);
        EXPECT_EQ(error.title, "Ostrel");
        EXPECT_EQ(snapshot(), before);
    }

    // `texts` written with a right checksum are refused by Open over the
    // project of currentProjectWithAnUnsavedChange. A file that opened all
    // the same is left for that project again, so the next case starts alike.
    void expectCraftedFileRefused(const projectfile::ProjectTexts& texts, const Snapshot& before)
    {
        const QString crafted = path("crafted.orx");
        writeFile(crafted, projectfile::encode(texts, projectCrc, settings.projectCipher()));
        expectOpenRefused(crafted, openDecliningToSave(crafted), before);
        if (snapshot() != before) {
            state.isModified = false;
            services.answerNextFileDialog(path("current.orx"));
            files.open();
            model.setAttrValue(5, "OUTPUT", "TOGGLE");
        }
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
    const Snapshot before = currentProjectWithAnUnsavedChange();

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString bad = path("bad.orx");
        QFile::remove(bad);
        if (c.bytes)
            writeFile(bad, *c.bytes);
        expectOpenRefused(bad, openDecliningToSave(bad), before);
    }
}

// A file whose checksum holds but whose tree table names blocks the block
// table does not hold as such, or has other rows where START, the
// placeholder and END belong, would open as a tree that shows blocks the
// compiler never sees. It is refused as a file that cannot be read.
TEST_F(ProjectFilesTest, OpenRefusesTablesThatDisagree)
{
    const projectfile::ProjectTexts saved = savedProgram();
    const QString ledRow = "\r8\tcompArray(9)\tcompArray(9)\tLED\t\t1\t\t\t";

    struct Case {
        const char* name;
        QString componentClip, treeClip;
    };
    const Case cases[] = {
        {"a block without a row", withoutRow(saved.componentClip, "\tcompArray(4)\t"), saved.treeClip},
        {"an IF block without a row", withoutRow(saved.componentClip, "\tcompArray(2)\t"), saved.treeClip},
        {"a key no block has", saved.componentClip,
         replaced(saved.treeClip, "\tcompArray(5)\tBUZZER\t", "\tcompArray(9)\tBUZZER\t")},
        {"a block named by another kind", saved.componentClip,
         replaced(saved.treeClip, "\tcompArray(5)\tBUZZER\t", "\tcompArray(5)\tLED\t")},
        {"a WHILE block named by the other WHILE kind", saved.componentClip,
         replaced(replaced(saved.treeClip, "\tWHILE1\t", "\tWHILECNT\t"), "\tENDWHILE1\t", "\tENDWHILECNT\t")},
        {"a block where the placeholder belongs", saved.componentClip + ledRow,
         replaced(saved.treeClip, "\tDRAGDROP\tDRAGDROP\t", "\tcompArray(9)\tLED\t")},
        {"a block where END belongs", saved.componentClip + ledRow,
         replaced(saved.treeClip, "\tcompArray(1)\tEND\t", "\tcompArray(9)\tLED\t")},
        {"a block where START belongs", saved.componentClip + ledRow,
         replaced(saved.treeClip, "\tcompArray(0)\tSTART\t", "\tcompArray(9)\tLED\t")},
        {"no rows for the placeholder and END", saved.componentClip,
         saved.treeClip.left(saved.treeClip.indexOf(u'\r', saved.treeClip.indexOf(u'\r') + 1))},
        // The view shows a root by its block-table kind: START would offer a
        // TIMER's values, and no byte the robot gets would follow them.
        {"START given another kind", replaced(saved.componentClip, "\tStart\tSTART\t", "\tStart\tTIMER\t"),
         saved.treeClip},
        {"END given another kind", replaced(saved.componentClip, "\tFinish\tFINISH\t", "\tFinish\tTIMER\t"),
         saved.treeClip},
        {"no block row for START", withoutRow(saved.componentClip, "\tcompArray(0)\t"), saved.treeClip},
    };

    const Snapshot before = currentProjectWithAnUnsavedChange();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectCraftedFileRefused({c.componentClip, saved.attrValuesClip, c.treeClip}, before);
    }

    // The program's own files still open: the one saved above and the golden ones.
    QStringList opened = {path("program.orx")};
    QDir golden(qEnvironmentVariable("OSTREL_TEST_DATA") + "/projects");
    for (const QString& name : golden.entryList({"*.orx"}, QDir::Files))
        opened << golden.filePath(name);
    ASSERT_GT(opened.size(), 1);
    for (const QString& file : opened) {
        SCOPED_TRACE(file.toStdString());
        services.clearMessageBoxes();
        state.isModified = false;
        services.answerNextFileDialog(file);
        files.open();
        EXPECT_TRUE(services.messageBoxes().empty());
        EXPECT_EQ(files.txtFilename(), file);
    }
}

// A file whose checksum holds may still carry texts that no project file
// can store: a line feed inside a cell. (A NUL never reaches the tables:
// the cipher reads a deciphered 0 as 255, and the checksum fails.) The
// program never writes one, and wherever it stands some route leaves it
// where no edit reaches it (a deleted block keeps its rows, a mode hides a
// row's editor), while every Save would fail. So the file is refused as one
// that cannot be read. Cells that Save writes afresh from the tree do not
// count; the files that open save again.
TEST_F(ProjectFilesTest, OpenRefusesTextsThatNoSaveCouldWrite)
{
    const projectfile::ProjectTexts saved = savedProgram();

    using Texts = projectfile::ProjectTexts;
    const auto replacedIn = [](QString Texts::*table, QString before, QString after) {
        return [=](Texts texts) {
            texts.*table = replaced(texts.*table, before, after);
            return texts;
        };
    };
    const auto appended = [](QString Texts::*table, QString rows) {
        return [=](Texts texts) {
            texts.*table += rows;
            return texts;
        };
    };
    const QString undefinedBytes =
        QString(QChar(0x81)) + QChar(0x8D) + QChar(0x8F) + QChar(0x90) + QChar(0x9D);
    struct Case {
        const char* name;
        std::function<Texts(Texts)> craft;
        bool opens;
    };
    const Case cases[] = {
        {"a line feed in a block's name",
         replacedIn(&Texts::componentClip, "compArray(5)\tBUZZER", "compArray(5)\n\tBUZZER"), false},
        {"a line feed in a block's PosTop",
         replacedIn(&Texts::componentClip, "\tBUZZER\t\t1\t\t", "\tBUZZER\t\t1\t\n\t"), false},
        {"a line feed in the key of an ELSE part",
         replacedIn(&Texts::treeClip, "\telse(3)\tELS\t", "\telse(3)\n\tELS\t"), false},
        {"rows ended by CR LF",
         [](Texts texts) {
             for (QString* text : {&texts.componentClip, &texts.attrValuesClip, &texts.treeClip})
                 text->replace("\r", "\r\n");
             return texts;
         },
         false},
        {"a line feed in an attribute's name",
         replacedIn(&Texts::attrValuesClip, "\tCONSTANT Value\t", "\tCONSTANT\nValue\t"), false},
        // A deleted block keeps its rows, but no node shows its values.
        {"a line feed in a value of a block the tree does not hold",
         [&](Texts texts) {
             texts =
                 appended(&Texts::componentClip, "\r8\tcompArray(9)\tcompArray(9)\tLED\t\t1\t\t\t")(texts);
             return appended(&Texts::attrValuesClip, "\rcompArray(9)\tLED\tSelect Output\tLED1\nON")(texts);
         },
         false},
        {"a line feed in a value of an attribute the block's kind lacks",
         appended(&Texts::attrValuesClip, "\rcompArray(5)\tBUZZER\tSelect Output\tLED1\nON"), false},
        // Shown, but deleting the UART from the pop-up menu keeps its rows.
        {"a line feed in a value the attribute view shows",
         replacedIn(&Texts::attrValuesClip, "compArray(8)\tUART\tOutput Text\t",
                    "compArray(8)\tUART\tOutput Text\tA\nB"),
         false},
        // "VAR Value Type" is VARIABLE: the row of the constant opens no editor.
        {"a line feed in a value whose row opens no editor",
         replacedIn(&Texts::attrValuesClip, "compArray(4)\tVARIABLE\tCONSTANT Value\t",
                    "compArray(4)\tVARIABLE\tCONSTANT Value\t1\n2"),
         false},
        // With no unit, no edit of the value is stored.
        {"a line feed in the value of a TIMER without its unit row",
         [&](Texts texts) {
             texts.componentClip = replaced(texts.componentClip, "compArray(5)\tBUZZER", "compArray(5)\tTIMER");
             texts.treeClip = replaced(texts.treeClip, "\tcompArray(5)\tBUZZER\t", "\tcompArray(5)\tTIMER\t");
             texts.attrValuesClip = replaced(texts.attrValuesClip, "compArray(5)\tBUZZER\tOUTPUT\tOFF",
                                             "compArray(5)\tTIMER\tTimer Value\t1\n2");
             return texts;
         },
         false},
        {"a line feed in an end part's Ref.Start",
         replacedIn(&Texts::treeClip, "\tENDIF\tcompArray(2)", "\tENDIF\tcompArray(2)\n"), true},
        {"bytes the code page leaves undefined in a block's name",
         replacedIn(&Texts::componentClip, "compArray(5)\tBUZZER", "compArray(5)" + undefinedBytes + "\tBUZZER"),
         true},
    };

    const Snapshot before = currentProjectWithAnUnsavedChange();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services.clearMessageBoxes();
        if (!c.opens) {
            expectCraftedFileRefused(c.craft(saved), before);
            continue;
        }
        const QString crafted = path("crafted.orx");
        writeFile(crafted, projectfile::encode(c.craft(saved), projectCrc, settings.projectCipher()));
        EXPECT_EQ(openDecliningToSave(crafted), 1u);
        EXPECT_EQ(files.txtFilename(), crafted);
        services.clearMessageBoxes();
        const QString again = path("again.orx");
        EXPECT_TRUE(files.saveProject(again));
        // What was saved opens in turn.
        state.isModified = false;
        services.answerNextFileDialog(again);
        files.open();
        EXPECT_TRUE(services.messageBoxes().empty());
        EXPECT_EQ(files.txtFilename(), again);
        // Back to the project the next case starts from.
        services.answerNextFileDialog(path("current.orx"));
        files.open();
        model.setAttrValue(5, "OUTPUT", "TOGGLE");
        ASSERT_EQ(snapshot(), before);
    }
}

// The attribute view's text editor holds 32,767 characters, and a click on
// a longer text would store what it holds of it. Open refuses, as Save
// does, any cell longer than that; a cell of that length opens and saves
// back to the same bytes.
TEST_F(ProjectFilesTest, ACellLongerThanTheTextEditorHoldsIsRefusedByOpenAndSave)
{
    addBlock(2, "IFCNT");
    addBlock(4, "LCD");
    model.setAttrValue(2, "Condition", "CHAR1 == 5 OR CHAR2 == 7 ");
    model.setAttrValue(4, "LCD Output Type", "TEXT");
    model.setAttrValue(4, "Output Text", "Hello");
    buildTree({
        {"1", "compArray(0)", "START", ""},
        {"2", "compArray(2)", "IFCNT", ""},
        {"3", "else(3)", "ELS", ""},
        {"4", "endPartArray(3)", "ENDIF", "compArray(2)"},
        {"5", "compArray(4)", "LCD", ""},
        {"6", "DRAGDROP", "DRAGDROP", ""},
        {"7", "compArray(1)", "END", ""},
    });
    ASSERT_TRUE(files.saveProject(path("program.orx")));
    const projectfile::ProjectTexts saved{files.componentClip(), files.attrValuesClip(), files.treeClip()};

    // `head`, blanks, `tail`: `length` characters in all.
    const auto stretched = [](const QString& head, const QString& tail, int length) {
        return head + QString(length - head.size() - tail.size(), u' ') + tail;
    };
    using Texts = projectfile::ProjectTexts;
    struct Case {
        const char* name;
        std::function<Texts(int length)> craft;
    };
    const Case cases[] = {
        {"an IFCNT's Condition",
         [&](int length) {
             Texts texts = saved;
             texts.attrValuesClip = replaced(texts.attrValuesClip, "\tCHAR1 == 5 OR CHAR2 == 7 ",
                                             "\t" + stretched("CHAR1 == 5 ", "OR CHAR2 == 7 ", length));
             return texts;
         }},
        {"an LCD's Output Text",
         [&](int length) {
             Texts texts = saved;
             texts.attrValuesClip = replaced(texts.attrValuesClip, "\tOutput Text\tHello",
                                             "\tOutput Text\t" + stretched("Hello", "", length));
             return texts;
         }},
        {"a block's name",
         [&](int length) {
             Texts texts = saved;
             texts.componentClip = replaced(texts.componentClip, "\tcompArray(4)\tLCD\t",
                                            "\t" + stretched("LCD block", "", length) + "\tLCD\t");
             return texts;
         }},
    };

    // The project a refused Open keeps, and each case starts from: opened
    // from its file, then changed.
    services.answerNextFileDialog(path("current.orx"));
    ASSERT_TRUE(files.saveAs());
    const auto openCurrentAndChangeIt = [&] {
        state.isModified = false;
        services.answerNextFileDialog(path("current.orx"));
        files.open();
        model.setAttrValue(4, "Output Text", "Changed");
    };
    openCurrentAndChangeIt();
    const Snapshot before = snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.clearMessageBoxes();
        expectCraftedFileRefused(c.craft(32768), before);

        const QString crafted = path("crafted.orx");
        const QByteArray bytes = projectfile::encode(c.craft(32767), projectCrc, settings.projectCipher());
        writeFile(crafted, bytes);
        services.clearMessageBoxes();
        EXPECT_EQ(openDecliningToSave(crafted), 1u);
        EXPECT_EQ(files.txtFilename(), crafted);
        EXPECT_TRUE(files.saveProject(path("again.orx")));
        EXPECT_EQ(readFile(path("again.orx")), bytes);
        openCurrentAndChangeIt();
        ASSERT_EQ(snapshot(), before);
    }

    // Save refuses such a text as well, whatever put it there, and keeps
    // the file it would have replaced.
    const QString target = path("p.orx");
    writeFile(target, "previous");
    model.setAttrValue(4, "Output Text", QString(32768, u'x'));
    services.clearMessageBoxes();
    EXPECT_FALSE(files.saveProject(target));
    ASSERT_EQ(services.messageBoxes().size(), 1u);
    EXPECT_EQ(lastMessage().request.icon, MessageIcon::Critical);
    EXPECT_EQ(readFile(target), "previous");
    EXPECT_TRUE(state.isModified);
    model.setAttrValue(4, "Output Text", QString(32767, u'x'));
    EXPECT_TRUE(files.saveProject(target));
}

// Every ELSIF, ELSE and end part stands in the block it belongs to, as the
// program builds and flattens the tree. A crafted file with one elsewhere
// would show the part and send bytes at which the robot halts; it is
// refused as a file that cannot be read.
TEST_F(ProjectFilesTest, OpenRefusesPartsOutsideTheirBlocks)
{
    const projectfile::ProjectTexts saved = savedProgram();
    const QString elsifBlock = "\r9\tcompArray(20)\tcompArray(20)\tELSIF\t\t1\t\t\t";
    const QString elsifRow = "\r0\tcompArray(20)\tELSIF\t";
    const QString elseRow = rowWith(saved.treeClip, "\telse(3)\t");
    const auto atTheEnd = [&](const QString& rows) {
        return withRowsAfter(saved.treeClip, "\tendPartArray(7)\tENDWHILE1\t", rows);
    };
    struct Case {
        const char* name;
        QString treeClip;
        QString componentRows; // block rows the tree needs besides
    };
    const Case cases[] = {
        {"an END IF with no IF", atTheEnd("\r0\tendPartArray(20)\tENDIF\tcompArray(19)"), ""},
        {"an ENDWHILE1 with no loop", atTheEnd("\r0\tendPartArray(20)\tENDWHILE1\t"), ""},
        {"an ENDWHILECNT with no loop", atTheEnd("\r0\tendPartArray(20)\tENDWHILECNT\t"), ""},
        {"an ELSE with no IF", atTheEnd("\r0\telse(20)\tELS\t"), ""},
        {"an ELSIF with no IF", atTheEnd(elsifRow), elsifBlock},
        {"an ELSE after its END IF",
         withRowsAfter(withoutRow(saved.treeClip, "\telse(3)\t"), "\tendPartArray(3)\t", elseRow), ""},
        {"an ELSIF after the ELSE of its IF", withRowsAfter(saved.treeClip, "\telse(3)\t", elsifRow), elsifBlock},
        {"a second ELSE", withRowsAfter(saved.treeClip, "\telse(3)\t", "\r0\telse(20)\tELS\t"), ""},
        {"a loop closed by an END IF",
         replaced(saved.treeClip, "\tendPartArray(7)\tENDWHILE1\t", "\tendPartArray(7)\tENDIF\t"), ""},
        {"an IF closed by the end of a loop",
         replaced(saved.treeClip, "\tendPartArray(3)\tENDIF\t", "\tendPartArray(3)\tENDWHILECNT\t"), ""},
        {"an ELSE in a loop", withRowsAfter(saved.treeClip, "\tcompArray(8)\tUART\t", "\r0\telse(20)\tELS\t"),
         ""},
    };

    const Snapshot before = currentProjectWithAnUnsavedChange();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectCraftedFileRefused({saved.componentClip + c.componentRows, saved.attrValuesClip, c.treeClip}, before);
    }

    // The shapes the program builds still open: ELSIF chains, an IF inside
    // an ELSIF's branch, an IF whose ELSE was deleted, a loop in a loop.
    state.isModified = false;
    files.newCode();
    for (const auto& [n, kind] : std::initializer_list<std::pair<int, const char*>>{
             {2, "IFVAR"}, {4, "ELSIF"}, {5, "IFCNT"}, {7, "ELSIF"}, {8, "IFSWITCH"}, {10, "ELSIF"},
             {11, "WHILE1"}, {13, "WHILECNT"}, {15, "LED"}})
        addBlock(n, kind);
    buildTree({{"1", "compArray(0)", "START", ""},
               {"2", "compArray(2)", "IFVAR", ""},
               {"3", "compArray(4)", "ELSIF", ""},
               {"4", "compArray(5)", "IFCNT", ""},
               {"5", "else(6)", "ELS", ""},
               {"6", "endPartArray(6)", "ENDIF", ""},
               {"7", "compArray(7)", "ELSIF", ""},
               {"8", "else(3)", "ELS", ""},
               {"9", "endPartArray(3)", "ENDIF", ""},
               {"10", "compArray(8)", "IFSWITCH", ""},
               {"11", "compArray(10)", "ELSIF", ""},
               {"12", "endPartArray(9)", "ENDIF", ""},
               {"13", "compArray(11)", "WHILE1", ""},
               {"14", "compArray(13)", "WHILECNT", ""},
               {"15", "compArray(15)", "LED", ""},
               {"16", "endPartArray(14)", "ENDWHILECNT", ""},
               {"17", "endPartArray(12)", "ENDWHILE1", ""},
               {"18", "DRAGDROP", "DRAGDROP", ""},
               {"19", "compArray(1)", "END", ""}});
    const std::vector<NodeShape> shape = treeShape();
    ASSERT_TRUE(files.saveProject(path("shapes.orx")));
    files.newCode();
    services.clearMessageBoxes();
    services.answerNextFileDialog(path("shapes.orx"));
    files.open();
    EXPECT_TRUE(services.messageBoxes().empty());
    EXPECT_EQ(treeShape(), shape);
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
// a device is refused before a byte of it is read: reading one never ends.
// How far each read went is counted in bytes, which no machine's speed
// changes.
TEST_F(ProjectFilesTest, OpenFaultsKeepTheProjectAndNameTheFile)
{
    const QString notRegular = ": it is not a regular file.";
    const QString tooLarge = ": it is larger than 64 MB and cannot be an Ostrel project.";
    const qint64 bound = 64LL * 1024 * 1024;
    struct Case {
        const char* name;
        std::function<QString()> prepare; // gives the path the dialog answers
        QString suffix;                   // after "Error while reading file " + path
        bool readsToTheBound;             // read up to the bound, else not a byte
    };
    const Case cases[] = {
        {"vanished after the dialog", [&] { return path("gone.orx"); }, "", false},
        {"a folder", [&] { QDir(dir.path()).mkdir("folder.orx"); return path("folder.orx"); }, notRegular, false},
        {"a FIFO",
         [&] {
             EXPECT_EQ(::mkfifo(path("fifo.orx").toLocal8Bit().constData(), 0600), 0);
             return path("fifo.orx");
         },
         notRegular, false},
        {"an endless device", [] { return QStringLiteral("/dev/zero"); }, notRegular, false},
        {"over 64 MB",
         [&] {
             QFile f(path("huge.orx"));
             EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(bound + 1));
             return path("huge.orx");
         },
         tooLarge, false},
        // A regular file whose every read fails with an I/O error.
        {"unreadable", [] { return QStringLiteral("/proc/self/mem"); }, "", false},
        // A regular file that reports a size of 0 and reads on for gigabytes:
        // the size check passes, the read must stop.
        {"reported empty, endless", [] { return QStringLiteral("/proc/self/pagemap"); }, tooLarge, true},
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
        const qint64 readBefore = bytesReadByBoundedReads();
        files.open();
        const qint64 taken = bytesReadByBoundedReads() - readBefore;
        if (c.readsToTheBound) {
            // Past the bound, and not a page further: reads ask for whole pages.
            EXPECT_GT(taken, bound);
            EXPECT_LE(taken, bound + 4096);
        } else {
            EXPECT_EQ(taken, 0);
        }

        const auto& error = lastMessage();
        EXPECT_EQ(error.request.text, "Error while reading file " + target + c.suffix);
        EXPECT_EQ(error.request.icon, MessageIcon::Critical);
        EXPECT_EQ(error.title, "Ostrel");
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(readFile(path("current.orx")), onDisk);
    }
}

// A table of more rows than any project can hold is refused before a table
// is built, with the file named; a table of exactly the limit passes the
// limit. The rows added are as cheap as a file can make them: empty cells,
// or ELSE parts without a key in the tree table. No program has that many
// tree rows (there are 32,767 block numbers, and an ELSE belongs to an IF
// block), so the tree table at the limit is then refused as no project.
TEST_F(ProjectFilesTest, OpenRefusesATableOfMoreRowsThanAnyProjectHolds)
{
    const int limit = int(projectfile::kMaxTableRows);
    ASSERT_TRUE(files.saveProject(path("new.orx"))); // the tree table is written from the tree on saving
    const projectfile::ProjectTexts fresh{files.componentClip(), files.attrValuesClip(), files.treeClip()};
    using Texts = projectfile::ProjectTexts;
    struct Case {
        const char* name;
        QString Texts::*table;
        const platform::TextTable& grid;
        QString filler; // one added row
        int rows;       // the table's rows in the file, title row included
        enum { Opens, TooManyRows, NoProject } outcome;
    };
    const Case cases[] = {
        {"block table over the limit", &Texts::componentClip, tables.componentGrid, QString(8, u'\t'),
         limit + 1, Case::TooManyRows},
        {"attribute store over the limit", &Texts::attrValuesClip, tables.attrValuesGrid, QString(3, u'\t'),
         limit + 1, Case::TooManyRows},
        {"tree table over the limit", &Texts::treeClip, tables.treeGrid, "\t\tELS\t", limit + 1,
         Case::TooManyRows},
        {"block table at the limit", &Texts::componentClip, tables.componentGrid, QString(8, u'\t'), limit,
         Case::Opens},
        {"attribute store at the limit", &Texts::attrValuesClip, tables.attrValuesGrid, QString(3, u'\t'),
         limit, Case::Opens},
        {"tree table at the limit", &Texts::treeClip, tables.treeGrid, "\t\tELS\t", limit, Case::NoProject},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        files.newCode(); // saved: no prompt
        Texts texts = fresh;
        QString& text = texts.*c.table;
        // After the first row below the titles, so that the tree's START,
        // DRAGDROP and END rows keep their places.
        const qsizetype at = text.indexOf(u'\r', text.indexOf(u'\r') + 1);
        text.insert(at, QString(u'\r' + c.filler).repeated(c.rows - text.count(u'\r') - 1));
        const QString target = path("rows.orx");
        writeFile(target, projectfile::encode(texts, projectCrc, settings.projectCipher()));
        const Snapshot before = snapshot();

        services.answerNextFileDialog(target);
        files.open();

        if (c.outcome == Case::Opens) {
            EXPECT_TRUE(services.messageBoxes().empty());
            EXPECT_EQ(files.txtFilename(), target);
            EXPECT_EQ(c.grid.rows(), c.rows);
        } else {
            ASSERT_FALSE(services.messageBoxes().empty());
            EXPECT_EQ(lastMessage().request.text,
                      "Error while reading file " + target +
                          (c.outcome == Case::TooManyRows ? ": it holds a table of more than 100,000 rows and "
                                                            "cannot be an Ostrel project."
                                                          : ""));
            EXPECT_EQ(lastMessage().request.icon, MessageIcon::Critical);
            EXPECT_EQ(snapshot(), before);
        }
        services.clearMessageBoxes();
    }
}

// Every project file the program writes has the same title rows. Look-ups
// find a block's rows from the title row on, while the view's edits pass
// over it, so a title row that reads like a block's row would show one value
// and compile another. A file with title rows of its own is refused.
TEST_F(ProjectFilesTest, OpenRefusesTitleRowsThatTheProgramDoesNotWrite)
{
    const projectfile::ProjectTexts saved = savedProgram();
    const QString blockTitles = "Sr.\tComponentId\tName\tType\tPosition\tisActive\tPosTop\tPosLeft\tLevel";
    const QString storeTitles = "Id\tType\tAttribute\tValue";
    const QString treeTitles = "NodeIndex\tNodeKey\tNodeImage\tRef.Start";
    using Texts = projectfile::ProjectTexts;
    struct Case {
        const char* name;
        QString Texts::*table;
        QString titles, newTitles;
    };
    const Case cases[] = {
        {"a store title renamed", &Texts::attrValuesClip, storeTitles, "Block\tType\tAttribute\tValue"},
        {"a store title row that reads like a UART's text", &Texts::attrValuesClip, storeTitles,
         "compArray(8)\tUART\tOutput Text\tHELLO"},
        {"a block title row that reads like a block", &Texts::componentClip, blockTitles,
         "0\tcompArray(5)\tcompArray(5)\tBUZZER\t\t1\t\t\t"},
        {"a tree title row that reads like a node", &Texts::treeClip, treeTitles, "0\tcompArray(5)\tBUZZER\t"},
        {"titles in lower case", &Texts::treeClip, treeTitles, treeTitles.toLower()},
    };

    const Snapshot before = currentProjectWithAnUnsavedChange();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Texts texts = saved;
        ASSERT_TRUE((texts.*c.table).startsWith(c.titles + "\r"));
        (texts.*c.table).replace(0, c.titles.size(), c.newTitles);
        expectCraftedFileRefused(texts, before);
    }
}

// A file may lack a row that a block's kind has (a TIMER without its "Unit
// of Measure"). The view shows the attribute all the same, so what the user
// picks and types there is stored, captioned, saved and compiled.
TEST_F(ProjectFilesTest, AnAttributeRowMissingFromTheFileIsAddedByTheEditThatTheViewAccepts)
{
    addBlock(2, "TIMER");
    buildTree({{"1", "compArray(0)", "START", ""},
               {"2", "compArray(2)", "TIMER", ""},
               {"3", "DRAGDROP", "DRAGDROP", ""},
               {"4", "compArray(1)", "END", ""}});
    ASSERT_TRUE(files.saveProject(path("timer.orx")));
    const QString timerRows = "\rcompArray(2)\tTIMER\tUnit of Measure\tMicrosecond\rcompArray(2)\tTIMER\tTimer Value\t0";
    const projectfile::ProjectTexts crafted{
        files.componentClip(), replaced(files.attrValuesClip(), timerRows, "\rcompArray(2)\tTIMER\tTimer Value\t2"),
        files.treeClip()};
    writeFile(path("crafted.orx"), projectfile::encode(crafted, projectCrc, settings.projectCipher()));
    AttributeRules rules(model, captions, [this] { codeFlow.flattenTree(); });
    // Over an edited project, Open first asks to save it (declined).
    const auto reopenCrafted = [&] {
        EXPECT_EQ(openDecliningToSave(path("crafted.orx")), 1u);
        EXPECT_EQ(files.txtFilename(), path("crafted.orx"));
        model.showBlock(2);
    };
    const auto pickSecond = [&] {
        ASSERT_EQ(rules.openEditor(1, 1).editor, AttributeRules::Editor::List);
        EXPECT_EQ(rules.commitChoice("Second"), AttributeRules::ListCommit::Committed);
    };
    const auto typeSeven = [&] {
        ASSERT_EQ(rules.openEditor(2, 1).editor, AttributeRules::Editor::Text);
        EXPECT_EQ(rules.commitText("7"), "7");
    };
    const auto compiled = [&] { return ostrel::testing::compiledCode(model, codeFlow); };

    // Typed before any unit is picked, the value is stored as the view shows
    // it; the block compiles only once it has a unit.
    services.answerNextFileDialog(path("crafted.orx"));
    files.open();
    ASSERT_TRUE(services.messageBoxes().empty());
    model.showBlock(2);
    typeSeven();
    EXPECT_EQ(tables.attributeGrid.text(2, 1), "7");
    EXPECT_EQ(model.getAttrValue(2, "Timer Value"), "7");
    EXPECT_EQ(tree.find("compArray(2)")->text(), "7 ");
    EXPECT_EQ(compiled(), std::nullopt);

    // The user clicks the TIMER, picks "Second" and types 7, in either order.
    reopenCrafted();
    pickSecond();
    typeSeven();

    const auto expectSecondsOfSeven = [&] {
        model.showBlock(2);
        EXPECT_EQ(tables.attributeGrid.text(1, 1), "Second");
        EXPECT_EQ(tables.attributeGrid.text(2, 1), "7");
        EXPECT_EQ(tree.find("compArray(2)")->text(), "7 Second");
        EXPECT_EQ(compiled(), (std::vector<quint8>{2, 7}));
    };
    expectSecondsOfSeven();
    reopenCrafted();
    typeSeven();
    pickSecond();
    expectSecondsOfSeven();
    ASSERT_TRUE(files.saveProject(path("saved.orx")));
    services.clearMessageBoxes();
    services.answerNextFileDialog(path("saved.orx"));
    files.open();
    ASSERT_TRUE(services.messageBoxes().empty());
    expectSecondsOfSeven();

    // Deleted, the TIMER keeps its rows, and the project still saves and opens.
    tree.remove(tree.find("compArray(2)"));
    ASSERT_TRUE(files.saveProject(path("deleted.orx")));
    services.answerNextFileDialog(path("deleted.orx"));
    files.open();
    EXPECT_TRUE(services.messageBoxes().empty());
    EXPECT_EQ(files.txtFilename(), path("deleted.orx"));
    EXPECT_EQ(model.getAttrValue(2, "Timer Value"), "7");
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

// The kind of the node at `path` itself (a link stays a link) and of what it
// leads to; 0 for what does not exist.
std::pair<mode_t, mode_t> nodeKinds(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat own {}, led {};
    const mode_t kind = ::lstat(name.constData(), &own) == 0 ? own.st_mode & S_IFMT : 0;
    const mode_t target = ::stat(name.constData(), &led) == 0 ? led.st_mode & S_IFMT : 0;
    return {kind, target};
}

// Save and Save As refuse a target that is not a regular file, or a link to
// one, with the write error: renaming the written copy over it would put a
// file where the node was (through a link to /dev/null, in place of the
// system's /dev/null). The nodes are made here, in the test's own folder, so
// that a save that does replace one harms nothing.
TEST_F(ProjectFilesTest, SaveNeverReplacesWhatIsNotARegularFile)
{
    // The numbers of the null device, for nodes that are the test's own.
    const auto makeDevice = [](const QString& at) {
        return ::mknod(QFile::encodeName(at).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    };
    if (!makeDevice(path("device-behind-link.orx")))
        GTEST_SKIP() << "making a device node is not permitted here";

    struct Case {
        const char* name;
        std::function<bool(const QString&)> make; // puts the node at the path
        mode_t kind, target;                      // of the node itself, and of what it leads to
    };
    const Case cases[] = {
        {"a FIFO", [](const QString& at) { return ::mkfifo(QFile::encodeName(at).constData(), 0600) == 0; },
         S_IFIFO, S_IFIFO},
        {"a socket",
         [](const QString& at) {
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             const QByteArray name = QFile::encodeName(at);
             if (size_t(name.size()) >= sizeof(address.sun_path))
                 return false;
             std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
             const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
             const bool bound = sock >= 0 && ::bind(sock, reinterpret_cast<const sockaddr*>(&address),
                                                    sizeof(address)) == 0;
             if (sock >= 0)
                 ::close(sock); // the node stays
             return bound;
         },
         S_IFSOCK, S_IFSOCK},
        {"a character device", makeDevice, S_IFCHR, S_IFCHR},
        {"a link to a character device",
         [&](const QString& at) {
             return ::symlink(QFile::encodeName(path("device-behind-link.orx")).constData(),
                              QFile::encodeName(at).constData()) == 0;
         },
         S_IFLNK, S_IFCHR},
    };
    buildProgram();
    for (const bool saveAs : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(saveAs ? "Save As over " : "Save over ") + c.name);
            const QString target = path("target.orx");
            QFile::remove(target);
            if (!saveAs) {
                // The project's own file, replaced by the node after it was saved.
                services.answerNextFileDialog(target);
                ASSERT_TRUE(files.saveAs());
                QFile::remove(target);
            }
            ASSERT_TRUE(c.make(target));
            model.setAttrValue(5, "OUTPUT", "TOGGLE"); // unsaved change
            services.advance(2000); // any earlier save's status has gone back to "Ready..."
            const Snapshot before = snapshot();
            services.clearMessageBoxes();
            if (saveAs) {
                services.answerNextFileDialog(target);
                services.answerNextMessageBox(MessageResult::Yes); // "Do you want to replace existing file?"
                EXPECT_FALSE(files.saveAs());
            } else {
                files.save();
            }

            EXPECT_EQ(nodeKinds(target), std::make_pair(c.kind, c.target));
            EXPECT_EQ(nodeKinds(path("device-behind-link.orx")), std::make_pair(mode_t(S_IFCHR), mode_t(S_IFCHR)));
            EXPECT_EQ(snapshot(), before);
            EXPECT_EQ(surface.statusText(), "Ready...");
            EXPECT_EQ(services.messageBoxes().size(), saveAs ? 2u : 1u); // Save As asks to replace first
            if (services.messageBoxes().empty())
                continue;
            const auto& error = lastMessage();
            EXPECT_EQ(error.request.text, "Error while writing file " + target);
            EXPECT_EQ(error.request.icon, MessageIcon::Critical);
            EXPECT_EQ(error.title, "Ostrel");
        }
    }
}

// A link to a project file is saved through: the file it leads to takes the
// project and the link stays. A link whose file does not exist yet creates
// that file.
TEST_F(ProjectFilesTest, SaveThroughALinkWritesTheFileItLeadsTo)
{
    struct Case {
        const char* name;
        const char* leadsTo;
        bool exists; // the file the link leads to, before the save
    };
    const Case cases[] = {
        {"a link to a project file", "real.orx", true},
        {"a dangling link", "later.orx", false},
    };
    buildProgram();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString link = path("link.orx");
        const QString file = path(c.leadsTo);
        QFile::remove(link);
        QFile::remove(file);
        if (c.exists)
            writeFile(file, "old content");
        ASSERT_EQ(::symlink(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()), 0);
        services.clearMessageBoxes();
        services.answerNextFileDialog(link);
        if (c.exists)
            services.answerNextMessageBox(MessageResult::Yes); // "Do you want to replace existing file?"

        ASSERT_TRUE(files.saveAs());
        EXPECT_FALSE(state.isModified);
        EXPECT_EQ(nodeKinds(link), std::make_pair(mode_t(S_IFLNK), mode_t(S_IFREG)));
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), file);
        // The same bytes as the project saved straight to a file.
        ASSERT_TRUE(files.saveProject(path("direct.orx")));
        EXPECT_EQ(readFile(file), readFile(path("direct.orx")));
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
