#include "app/editor/ProjectFiles.h"

#include "app/editor/BoundedRead.h"
#include "app/editor/CodeFlowTree.h"
#include "app/editor/EndOfRunTimer.h"
#include "app/loader/MainSurface.h"
#include "app/editor/ProjectFormat.h"
#include "app/editor/ProjectReset.h"
#include "app/editor/Settings.h"
#include "app/editor/clsCRC.h"
#include "app/model/BlockModel.h"
#include "app/model/Catalogue.h"
#include "app/model/ModelTables.h"
#include "app/model/TableLayouts.h"
#include "platform/controls/TextBox.h"
#include "platform/services/Services.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <functional>

namespace ostrel {

namespace {

const QString kFileFilter = QStringLiteral("Ostrel Files (*.orx)|*.orx");
const QString kOpenTitle = QStringLiteral("Open Ostrel File");
const QString kSaveAsTitle = QStringLiteral("Save Ostrel File As");
const QString kCaptionPrefix = QStringLiteral("Ostrel - ");
// The file messages name the product alone, not the application title.
const QString kFileErrorTitle = QStringLiteral("Ostrel");

using platform::MessageButtons;
using platform::MessageIcon;
using platform::MessageResult;

void showSavingCancelled()
{
    platform::messageBox(QStringLiteral("File Saving Cancelled!"), MessageButtons::Ok, MessageIcon::Critical);
}

void showWriteError(const QString& path)
{
    platform::messageBox(QStringLiteral("Error while writing file ") + path, MessageButtons::Ok,
                         MessageIcon::Critical, kFileErrorTitle);
}

QStringList titleRow(const platform::TextTable& table)
{
    QStringList titles;
    for (int c = 0; c < table.cols(); ++c)
        titles << table.text(0, c);
    return titles;
}

// Writes a table's text form into the whole table: as many rows as the text
// has, the columns as the reset left them.
void fillTable(platform::TextTable& table, const QString& text)
{
    table.setRows(static_cast<int>(text.count(QChar(u'\r'))) + 1);
    table.selectAll();
    table.setClip(text);
    table.resetSelection();
}

void fillTables(ModelTables& tables, const projectfile::ProjectTexts& texts)
{
    fillTable(tables.componentGrid, texts.componentClip);
    fillTable(tables.attrValuesGrid, texts.attrValuesClip);
    fillTable(tables.treeGrid, texts.treeClip);
}

// A cell of one of the three project tables.
struct TableCell {
    const platform::TextTable* table;
    int row;
    int col;
};

// A value of the attribute store, as opposed to its keys and titles.
bool isAttributeValue(const ModelTables& tables, const TableCell& cell)
{
    return cell.table == &tables.attrValuesGrid && cell.row > 0 && cell.col == AttrCol::Value;
}

// True when the attribute view's text editor holds `text` whole. A longer
// text would be cut by a mere click on it, and stored cut when the editor
// closes, although the user changed nothing.
bool fitsTheEditor(const QString& text)
{
    return text.size() <= platform::TextBox::kMaxLength;
}

// What a project file can store, for Save and Open alike: the first cell of
// the attribute store, the block table and the tree table, in that order,
// whose text a file cannot hold or the editor cannot hold whole, passing
// over the cells `passOver` accepts.
std::optional<TableCell> firstUnstorableCell(const ModelTables& tables,
                                             const std::function<bool(const TableCell&)>& passOver = {})
{
    for (const platform::TextTable* table :
         {&tables.attrValuesGrid, &tables.componentGrid, &tables.treeGrid}) {
        for (int r = 0; r < table->rows(); ++r) {
            for (int c = 0; c < table->cols(); ++c) {
                const QString& text = table->cellText(r, c);
                if (fitsTheEditor(text) && projectfile::isStorableCellText(text))
                    continue;
                const TableCell cell{table, r, c};
                if (!passOver || !passOver(cell))
                    return cell;
            }
        }
    }
    return std::nullopt;
}

// True when `text` is headed by the title row `titles`, as every table the
// program writes is. Look-ups find a block's rows from row 0 on, while the
// view's edits pass over the title row, so a title row that reads like a
// block's row would show one value and compile another.
bool hasTitleRow(const QString& text, const QStringList& titles)
{
    const QString row = titles.join(u'\t');
    return text.startsWith(row) && (text.size() == row.size() || text.at(row.size()) == u'\r');
}

// True when the tables of `texts` can stand as the open project, checked on
// tables of their own so that a file that cannot be opened is refused before
// the current project is touched: each table has the program's title row,
// the tree table builds into a tree with every part in its block and agrees
// with the block table, and Save can write every cell again, whatever the
// user changes or deletes. The tree itself is built once, on the window's
// tables: after the check passes, every node finds its place.
bool opensCleanly(const projectfile::ProjectTexts& texts)
{
    ModelTables tables;
    resetTableLayouts(tables);
    if (!hasTitleRow(texts.componentClip, titleRow(tables.componentGrid)) ||
        !hasTitleRow(texts.attrValuesClip, titleRow(tables.attrValuesGrid)) ||
        !hasTitleRow(texts.treeClip, titleRow(tables.treeGrid)))
        return false;
    fillTable(tables.treeGrid, texts.treeClip);
    if (!CodeFlowTree::checkTreeTable(tables.treeGrid).ok() || !CodeFlowTree::checkBlockParts(tables.treeGrid).ok())
        return false;
    fillTable(tables.componentGrid, texts.componentClip);
    if (!CodeFlowTree::checkTreeTableAgainstBlocks(tables.treeGrid, tables.componentGrid).ok())
        return false;
    fillTable(tables.attrValuesGrid, texts.attrValuesClip);
    // Every text Save refuses is refused here too: the program never writes
    // one, and a value Save would name may stand where no edit reaches it
    // (a deleted block's rows, a row whose editor its mode hides).
    return !firstUnstorableCell(tables, [&](const TableCell& cell) {
        // Save writes these afresh from the tree.
        return cell.table == &tables.treeGrid && cell.row > 0 &&
               (cell.col == TreeCol::NodeIndex || cell.col == TreeCol::RefStart);
    });
}

// Larger than any project the program can build by many times over; a file
// past it is read by no one, so Open never grows memory without bound.
constexpr qint64 kLargestProjectBytes = 64LL * 1024 * 1024;

QString tooLargeRefusal(const QString& path)
{
    return QStringLiteral("Error while reading file ") + path +
           QStringLiteral(": it is larger than 64 MB and cannot be an Ostrel project.");
}

// True when something other than a regular file stands at `path`, links
// followed: a folder, a FIFO, a socket or a device. Open never reads one (a
// FIFO blocks for ever, /dev/zero never ends) and Save never replaces one
// (the copy renamed over it would take the node's place, even the system's
// /dev/null through a link). A dangling link leads to nothing yet.
bool holdsOtherThanAFile(const QFileInfo& info)
{
    return info.exists() && !info.isFile();
}

// Why the file at `path` is refused before a byte of it is read, or empty.
// Only regular files of a sane size are read. What the file system reports
// is no promise (files under /proc report a size of 0), so the read itself
// is bounded as well.
QString refusalBeforeReading(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    if (holdsOtherThanAFile(info))
        return QStringLiteral("Error while reading file ") + path + QStringLiteral(": it is not a regular file.");
    if (info.size() > kLargestProjectBytes)
        return tooLargeRefusal(path);
    return {};
}

projectfile::ProjectLayout projectLayout()
{
    ModelTables tables;
    resetTableLayouts(tables);
    return {titleRow(tables.componentGrid), titleRow(tables.attrValuesGrid), titleRow(tables.treeGrid)};
}

} // namespace

ProjectFiles::ProjectFiles(BlockModel& model, CodeFlowTree& codeFlow, ProjectReset& reset, MainSurface& surface,
                           EndOfRunTimer& endOfRunTimer, clsCRC& projectCrc, const Settings& settings)
    : m_model(model),
      m_codeFlow(codeFlow),
      m_reset(reset),
      m_surface(surface),
      m_endOfRunTimer(endOfRunTimer),
      m_projectCrc(projectCrc),
      m_settings(settings)
{
}

bool ProjectFiles::savePrompt()
{
    if (!m_model.state().isModified)
        return true;
    if (!m_txtFilename.trimmed().isEmpty()) {
        const MessageResult answer = platform::messageBox(
            QStringLiteral("Do you want to save ") + m_txtFilename + QStringLiteral(" ?"), MessageButtons::YesNoCancel);
        if (answer == MessageResult::Yes)
            return saveProject(m_txtFilename); // a failed save must not let the project go
        return answer == MessageResult::No;
    }
    const MessageResult answer =
        platform::messageBox(QStringLiteral("Do you want to save ?"), MessageButtons::YesNoCancel);
    if (answer == MessageResult::Yes)
        return saveAs(); // a cancelled or failed Save As counts as Cancel: nothing is lost
    return answer == MessageResult::No;
}

void ProjectFiles::newCode()
{
    if (!savePrompt())
        return;
    m_txtFilename.clear();
    m_reset.refreshAll();
}

void ProjectFiles::save()
{
    if (m_txtFilename.trimmed().isEmpty())
        saveAs();
    else
        saveProject(m_txtFilename);
}

bool ProjectFiles::saveAs()
{
    const std::optional<QString> path = platform::saveFileDialog(kSaveAsTitle, kFileFilter, QString());
    if (!path || path->isEmpty()) {
        showSavingCancelled();
        return false;
    }
    if (FileExist(*path)) {
        const MessageResult answer = platform::messageBox(QStringLiteral("Do you want to replace existing file?"),
                                                          MessageButtons::YesNo);
        if (answer != MessageResult::Yes) {
            showSavingCancelled();
            return false;
        }
    }
    if (!saveProject(*path))
        return false;
    m_surface.setCaption(kCaptionPrefix + *path);
    m_txtFilename = *path;
    return true;
}

bool ProjectFiles::saveProject(const QString& path)
{
    // Checked before anything of the project is touched.
    if (holdsOtherThanAFile(QFileInfo(path))) {
        showWriteError(path);
        return false;
    }
    m_codeFlow.flattenTree();

    ModelTables& tables = m_model.tables();
    selectAllCells();
    m_attrValuesClip = tables.attrValuesGrid.clip();
    m_componentClip = tables.componentGrid.clip();
    m_treeClip = tables.treeGrid.clip();
    resetCellSelection();

    // Checked before writing, so that every saved project opens again.
    const QString unstorable = unstorableCell();
    if (!unstorable.isEmpty()) {
        platform::messageBox(unstorable, MessageButtons::Ok, MessageIcon::Critical, kFileErrorTitle);
        return false;
    }

    m_projectCrc.setAlgorithm(0); // the file's checksum is always CRC-16/XMODEM
    const QByteArray bytes =
        projectfile::encode({m_componentClip, m_attrValuesClip, m_treeClip}, m_projectCrc, m_settings.projectCipher());

    // Written beside the target and renamed over it, so that a failed write
    // never leaves a truncated project behind.
    QSaveFile file(path);
    // The explicit flush matters: a write error that only shows while the
    // buffer drains in commit() would otherwise still rename the cut-off
    // copy over the old project (a full disk lost the whole file that way).
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush() && file.commit();
    if (!written) {
        showWriteError(path);
        return false;
    }

    m_model.state().isModified = false;
    m_surface.setStatusText(QStringLiteral("File Saved Successfully"));
    m_endOfRunTimer.start();
    return true;
}

void ProjectFiles::open()
{
    const std::optional<QString> chosen = platform::openFileDialog(kOpenTitle, kFileFilter, QString());
    if (!chosen || chosen->isEmpty())
        return;
    const QString path = *chosen;

    if (!savePrompt())
        return;

    // The whole file is read and verified before anything changes, so a file
    // that fails leaves the current project, its path and caption as they were.
    const std::optional<projectfile::ProjectTexts> texts = readProjectFile(path);
    if (!texts)
        return;
    if (!opensCleanly(*texts)) {
        showReadError(path);
        return;
    }

    m_reset.refreshAll();
    m_surface.setCaption(kCaptionPrefix + path);
    m_txtFilename = path;

    m_componentClip = texts->componentClip;
    m_attrValuesClip = texts->attrValuesClip;
    m_treeClip = texts->treeClip;
    ModelTables& tables = m_model.tables();
    fillTables(tables, *texts);

    // opensCleanly has checked this very text.
    m_codeFlow.buildTreeFromCheckedGrid();
    // The variable lists follow the opened project's variables.
    Catalogue::setVariableNames(tables.attrValuesGrid, tables.compPropGrid);
    // The reset showed START as the empty project held it; a value picked in
    // that view would be stored over the file's.
    m_reset.showStart();
    m_model.state().isModified = false;
}

void ProjectFiles::Form_Unload(bool& Cancel)
{
    if (m_closeRobotPort)
        m_closeRobotPort();
    m_closeAllowed = true;
    if (!savePrompt())
        m_closeAllowed = false;
    Cancel = !m_closeAllowed;
}

bool ProjectFiles::FileExist(const QString& sTestFile)
{
    const QFileInfo info(sTestFile);
    return info.exists() && !info.isDir();
}

void ProjectFiles::selectAllCells()
{
    ModelTables& tables = m_model.tables();
    tables.componentGrid.selectAll();
    tables.attrValuesGrid.selectAll();
    tables.treeGrid.selectAll();
}

void ProjectFiles::resetCellSelection()
{
    ModelTables& tables = m_model.tables();
    tables.componentGrid.resetSelection();
    tables.attrValuesGrid.resetSelection();
    tables.treeGrid.resetSelection();
}

std::optional<projectfile::ProjectTexts> ProjectFiles::readProjectFile(const QString& path)
{
    const auto refuse = [](const QString& text) {
        platform::messageBox(text, MessageButtons::Ok, MessageIcon::Critical, kFileErrorTitle);
        return std::nullopt;
    };
    const QString refusal = refusalBeforeReading(path);
    if (!refusal.isEmpty())
        return refuse(refusal);
    // Ends here, so the file's bytes are let go before its tables are built.
    const BoundedRead read = readAtMost(path, kLargestProjectBytes);
    if (read.outcome == BoundedRead::Outcome::TooLong)
        return refuse(tooLargeRefusal(path));
    if (read.outcome != BoundedRead::Outcome::Read) {
        showReadError(path);
        return std::nullopt;
    }
    m_projectCrc.setAlgorithm(0);
    bool tooManyRows = false;
    std::optional<projectfile::ProjectTexts> texts = projectfile::decode(
        read.bytes, m_projectCrc, m_settings.projectCipher(), projectLayout(), &tooManyRows);
    static_assert(projectfile::kMaxTableRows == 100000, "the message names the limit");
    if (tooManyRows)
        return refuse(QStringLiteral("Error while reading file ") + path +
                      QStringLiteral(": it holds a table of more than 100,000 rows and cannot be an Ostrel "
                                     "project."));
    if (!texts)
        showReadError(path);
    return texts;
}

void ProjectFiles::showReadError(const QString& path)
{
    platform::messageBox(QStringLiteral("Error while reading file ") + path, MessageButtons::Ok,
                         MessageIcon::Critical, kFileErrorTitle);
}

QString ProjectFiles::unstorableCell() const
{
    const ModelTables& tables = m_model.tables();
    const std::optional<TableCell> cell = firstUnstorableCell(tables);
    if (!cell)
        return {};
    // The message that names the value speaks of a character a file cannot
    // store; a value too long for the editor gets the general one.
    if (isAttributeValue(tables, *cell) && fitsTheEditor(cell->table->cellText(cell->row, cell->col))) {
        const platform::TextTable& store = tables.attrValuesGrid;
        return QStringLiteral("The value of \"%1\" of %2 holds a tab, a line break or a character that a "
                              "project file cannot store. Change it, then save again.")
            .arg(store.text(cell->row, AttrCol::Attribute), store.text(cell->row, AttrCol::Id));
    }
    return QStringLiteral("The project holds a text that a project file cannot store.");
}

} // namespace ostrel
