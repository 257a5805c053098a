#include "app/editor/CodeFlowTree.h"

#include "app/model/BlockKey.h"
#include "app/model/ComponentType.h"
#include "app/model/ModelTables.h"
#include "app/model/NodeCaptions.h"
#include "app/model/TableIndex.h"
#include "platform/controls/TreeModel.h"
#include "platform/core/RuntimeError.h"

#include <QSet>

#include <algorithm>
#include <limits>
#include <unordered_set>

namespace ostrel {

using platform::TreeNode;
using platform::TreeRelationship;

namespace {

const QString kStartKey = QStringLiteral("compArray(0)");
const QString kEndKey = QStringLiteral("compArray(1)");

// The number a rebuilt row counts towards nextComponentId: n of a block key,
// m of an ELSE key, 0 for anything else (end parts).
int countedNumber(const QString& key)
{
    if (!key.startsWith(QLatin1String("compArray(")) && !key.startsWith(QLatin1String("else(")))
        return 0;
    return keyNumber(key).value_or(0);
}

// Block numbers are 16 bits: a count that would pass the last one stays
// there, which leaves the drop no number to hand out rather than a negative
// one.
qint16 cappedBlockCount(int count)
{
    return static_cast<qint16>(std::min(count, int(std::numeric_limits<qint16>::max())));
}

// Digits as a block key writes them: no leading zero, within 16 bits.
bool isWrittenBlockNumber(QStringView digits)
{
    if (digits.isEmpty() || digits.size() > 5 || (digits.size() > 1 && digits.front() == u'0'))
        return false;
    int n = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return false;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n <= std::numeric_limits<qint16>::max();
}

bool isBlockKey(const QString& key)
{
    if (!key.startsWith(QLatin1String("compArray(")))
        return false;
    // Every key the program writes has this form; only other texts need
    // the round trip through the block number.
    if (key.endsWith(u')') && isWrittenBlockNumber(QStringView(key).mid(10, key.size() - 11)))
        return true;
    try {
        return componentKey(blockNumberOfKey(key)) == key;
    } catch (const platform::RuntimeError&) {
        return false;
    }
}

} // namespace

QString RebuildResult::message() const
{
    switch (problem) {
    case Problem::None:
        return {};
    case Problem::WrongColumnCount:
        return QStringLiteral("The code-flow table does not have its four columns.");
    case Problem::DuplicateKey:
        return QStringLiteral("The code-flow table names the node \"%1\" twice (row %2).").arg(key).arg(row);
    case Problem::BadBlockKey:
        return QStringLiteral("The code-flow table holds a block without a block number (\"%1\", row %2).")
            .arg(key)
            .arg(row);
    case Problem::MissingEndPart:
        return QStringLiteral("The block \"%1\" in row %2 of the code-flow table has no end part.").arg(key).arg(row);
    case Problem::MisplacedRoot:
        return QStringLiteral("Row %1 of the code-flow table does not hold its fixed node.").arg(row);
    case Problem::MissingBlock:
        return QStringLiteral("The code-flow table names the block \"%1\" (row %2), which the block table lacks.")
            .arg(key)
            .arg(row);
    case Problem::WrongBlockKind:
        return QStringLiteral("The code-flow table names the block \"%1\" (row %2) by another kind than the "
                              "block table.")
            .arg(key)
            .arg(row);
    case Problem::MisplacedPart:
        return QStringLiteral("The code-flow table holds the part \"%1\" (row %2) outside the block it belongs to.")
            .arg(key)
            .arg(row);
    }
    return {};
}

CodeFlowTree::CodeFlowTree(platform::TreeModel& tree, ModelTables& tables, EditorState& state,
                           NodeCaptions& captions)
    : m_tree(tree), m_tables(tables), m_state(state), m_captions(captions)
{
}

void CodeFlowTree::initTree()
{
    m_tree.clear();
    platform::TreeViewSettings settings;
    settings.linesAndButtons = true;
    settings.pictures = true;
    settings.rootLines = true;
    settings.indentation = 10;
    settings.hideSelection = false;
    settings.hotTracking = true;
    m_tree.setSettings(settings);

    using namespace ComponentType;
    m_startNode = m_tree.add(nullptr, TreeRelationship::Last, kStartKey, QString(), START, START);
    m_captions.setToolTip(0);
    m_tree.add(nullptr, TreeRelationship::Last, DRAGDROP, QString(), DRAGDROP, DRAGDROP);
    m_state.nextComponentId = 1;
    m_tree.add(nullptr, TreeRelationship::Last, kEndKey, QStringLiteral("END"), END, END);
    m_captions.setToolTip(1);
}

void CodeFlowTree::flattenTree()
{
    m_tables.treeGrid.setRows(1);
    TraverseTree(m_tree.find(kStartKey));
}

void CodeFlowTree::TraverseTree(TreeNode* objNode)
{
    platform::TextTable& grid = m_tables.treeGrid;
    // The walk keeps its own stack of "next sibling to visit" so that deeply
    // nested programs cannot exhaust the call stack.
    std::vector<TreeNode*> pending;
    TreeNode* node = objNode;
    while (node || !pending.empty()) {
        if (!node) {
            node = pending.back();
            pending.pop_back();
            continue;
        }
        const QString image = node->image();
        const int r = grid.appendRow();
        grid.setText(r, TreeCol::NodeIndex, QString::number(node->index()));
        grid.setText(r, TreeCol::NodeKey, node->key());
        grid.setText(r, TreeCol::NodeImage, image);
        if (image == ComponentType::UART)
            m_state.uartUsed = true;
        else if (image == ComponentType::LCD)
            m_state.lcdUsed = true;
        if (image == ComponentType::ENDIF)
            grid.setText(r, TreeCol::RefStart, setEndPartStart(node->key(), QStringLiteral("IF")));
        else if (image == ComponentType::ENDWHILE1)
            grid.setText(r, TreeCol::RefStart, setEndPartStart(node->key(), ComponentType::WHILE1));
        else if (image == ComponentType::ENDWHILECNT)
            grid.setText(r, TreeCol::RefStart, setEndPartStart(node->key(), ComponentType::WHILECNT));

        if (node->child()) {
            pending.push_back(node->next());
            node = node->child();
        } else {
            node = node->next();
        }
    }
}

QString CodeFlowTree::setEndPartStart(const QString& objNodeKey, const QString& endType) const
{
    TreeNode* node = m_tree.find(objNodeKey);
    if (!node)
        return {};
    const bool ifBlock = endType == QLatin1String("IF");
    for (TreeNode* sibling = node->previous(); sibling; sibling = sibling->previous()) {
        const QString image = sibling->image();
        if (ifBlock ? image.startsWith(QLatin1String("IF")) : image == endType)
            return sibling->key();
    }
    return {};
}

RebuildResult CodeFlowTree::checkTreeTable(const platform::TextTable& grid)
{
    using Problem = RebuildResult::Problem;
    RebuildResult result;
    const int R = grid.rows();
    if (R <= 4)
        return result; // no program rows
    if (grid.cols() != TreeCol::Count) {
        result.problem = Problem::WrongColumnCount;
        return result;
    }
    QSet<QString> keys = {kStartKey, kEndKey, ComponentType::DRAGDROP};
    keys.reserve(R);
    std::vector<int> open; // rows of the blocks not closed yet
    for (int r = 2; r <= R - 3; ++r) {
        const QString& key = grid.cellText(r, TreeCol::NodeKey);
        const QString& kind = grid.cellText(r, TreeCol::NodeImage);
        if (!key.isEmpty()) {
            // One hash per key: a key already there leaves the set as it was.
            const qsizetype keysBefore = keys.size();
            keys.insert(key);
            if (keys.size() == keysBefore)
                return {Problem::DuplicateKey, r, key};
        }
        if (ComponentType::isEndPartKind(kind)) {
            if (!open.empty())
                open.pop_back();
        } else if (kind != ComponentType::ELS) {
            if (!isBlockKey(key))
                return {Problem::BadBlockKey, r, key};
            if (ComponentType::isOpeningKind(kind))
                open.push_back(r);
        }
    }
    if (!open.empty())
        return {Problem::MissingEndPart, open.back(), grid.text(open.back(), TreeCol::NodeKey)};
    return result;
}

RebuildResult CodeFlowTree::checkTreeTableAgainstBlocks(const platform::TextTable& grid,
                                                        const platform::TextTable& blocks)
{
    using Problem = RebuildResult::Problem;
    using namespace ComponentType;
    const int R = grid.rows();
    if (grid.cols() != TreeCol::Count)
        return {Problem::WrongColumnCount, 0, {}};
    // The rebuild passes over these rows and makes the roots itself, so
    // whatever else stood there would be dropped without a trace.
    if (R < 4)
        return {Problem::MisplacedRoot, R, {}};
    struct Root {
        int row;
        const QString& key;
        const QString& kind;
    };
    const Root roots[] = {{1, kStartKey, START}, {R - 2, DRAGDROP, DRAGDROP}, {R - 1, kEndKey, END}};
    for (const Root& root : roots) {
        if (grid.cellText(root.row, TreeCol::NodeKey) != root.key ||
            grid.cellText(root.row, TreeCol::NodeImage) != root.kind)
            return {Problem::MisplacedRoot, root.row, grid.text(root.row, TreeCol::NodeKey)};
    }
    // ELSE and end parts are parts of their block, with keys of their own;
    // every other row is a block, named by its block key. The view shows
    // START and END by their block-table kind as well, so a root of another
    // kind would offer attributes that no byte sent follows.
    const TableIndex blockRows(blocks, BlockCol::ComponentId);
    for (int r = 1; r <= R - 1; ++r) {
        if (r == R - 2)
            continue; // the placeholder is no block
        const QString& image = grid.cellText(r, TreeCol::NodeImage);
        if (image == ELS || isEndPartKind(image))
            continue;
        const QString& kind = image == END ? FINISH : image;
        const QString& key = grid.cellText(r, TreeCol::NodeKey);
        const int row = blockRows.first(key);
        if (row < 0 || blocks.cols() <= BlockCol::Type)
            return {Problem::MissingBlock, r, key};
        if (blocks.cellText(row, BlockCol::Type) != kind)
            return {Problem::WrongBlockKind, r, key};
    }
    return {};
}

namespace {

// True when the end part `endKind` closes a block opened by `openingKind`:
// ENDIF every IF kind, the end of a loop its own kind ("END" + the kind).
bool closes(const QString& endKind, const QString& openingKind)
{
    if (endKind == ComponentType::ENDIF)
        return ComponentType::isIfKind(openingKind);
    return QStringView(endKind).mid(3) == openingKind;
}

} // namespace

RebuildResult CodeFlowTree::checkBlockParts(const platform::TextTable& grid)
{
    using Problem = RebuildResult::Problem;
    using namespace ComponentType;
    if (grid.cols() != TreeCol::Count)
        return {Problem::WrongColumnCount, 0, {}};
    struct OpenBlock {
        const QString* kind;
        bool hasElse;
    };
    std::vector<OpenBlock> open; // innermost last
    const int R = grid.rows();
    for (int r = 2; r <= R - 3; ++r) {
        const QString& kind = grid.cellText(r, TreeCol::NodeImage);
        if (isOpeningKind(kind)) {
            open.push_back({&kind, false});
            continue;
        }
        const bool branchPart = kind == ELSIF || kind == ELS;
        if (!branchPart && !isEndPartKind(kind))
            continue;
        const bool fits = !open.empty()
                          && (branchPart ? isIfKind(*open.back().kind) && !open.back().hasElse
                                         : closes(kind, *open.back().kind));
        if (!fits)
            return {Problem::MisplacedPart, r, grid.text(r, TreeCol::NodeKey)};
        if (kind == ELS)
            open.back().hasElse = true;
        else if (!branchPart)
            open.pop_back();
    }
    return {};
}

RebuildResult CodeFlowTree::buildTreeFromGrid()
{
    const RebuildResult check = checkTreeTable(m_tables.treeGrid);
    if (!check.ok())
        return check;
    buildTreeFromCheckedGrid();
    return {};
}

RebuildResult CodeFlowTree::rebuildFromGrid()
{
    const TreeNode* highlighted = m_tree.selectedItem();
    const QString highlightedKey = highlighted ? highlighted->key() : QString();
    initTree();
    const RebuildResult result = buildTreeFromGrid();
    if (highlighted)
        m_tree.setSelectedItem(m_tree.find(highlightedKey));
    return result;
}

void CodeFlowTree::buildTreeFromCheckedGrid()
{
    using namespace ComponentType;
    const platform::TextTable& grid = m_tables.treeGrid;
    m_nodeStack.clear();
    // Nodes that got their caption as they were placed. Nothing the rebuild
    // does changes a block's values, so the closing refresh would give them
    // the same text again; it passes over them. The table check saw every
    // block key written as the program writes it, so each node is captioned
    // as the block its key names, without looking it up again.
    std::unordered_set<const TreeNode*> captioned;
    TreeNode* anchor = m_startNode;
    const int R = grid.rows();
    for (int r = 2; r <= R - 3; ++r) {
        const QString& key = grid.cellText(r, TreeCol::NodeKey);
        const QString& kind = grid.cellText(r, TreeCol::NodeImage);

        const int number = countedNumber(key);
        if (number + 1 > m_state.nextComponentId)
            m_state.nextComponentId = cappedBlockCount(number + 1);

        TreeNode* node = nullptr;
        if (isOpeningKind(kind)) {
            node = m_tree.add(anchor, m_nodeStack.empty() ? TreeRelationship::Next : TreeRelationship::Child, key,
                              QString(), kind, kind);
            m_captions.setBlockNodeCaption(node);
            m_nodeStack.push_back(node);
            anchor = node;
        } else if (kind == ELSIF) {
            node = m_tree.add(anchor, TreeRelationship::Next, key, QString(), kind, kind);
            anchor = node;
            m_captions.setBlockNodeCaption(node);
        } else if (kind == ELS) {
            node = m_tree.add(anchor, TreeRelationship::Next, key, QString(), kind, kind);
            anchor = node;
        } else if (isEndPartKind(kind)) {
            node = m_tree.add(anchor, TreeRelationship::Next, key, QString(), kind, kind);
            m_captions.setPartNodeCaption(node);
            if (!m_nodeStack.empty())
                m_nodeStack.pop_back();
            if (!m_nodeStack.empty()) {
                // Back to the node that heads the enclosing block's current
                // branch: its IF or WHILE node, or the last ELSIF / ELSE after it.
                anchor = m_nodeStack.back();
                while (anchor->next()
                       && (anchor->next()->image() == ELSIF || anchor->next()->image() == ELS))
                    anchor = anchor->next();
            } else {
                anchor = node;
            }
        } else {
            if (!m_nodeStack.empty()) {
                node = m_tree.add(anchor, TreeRelationship::Child, key, QString(), kind, kind);
            } else {
                node = m_tree.add(anchor, TreeRelationship::Next, key, QString(), kind, kind);
                anchor = node;
            }
            m_captions.setBlockNodeCaption(node);
        }
        if (kind != ELS)
            captioned.insert(node);
        // Every row of the rebuild expands the whole tree before it places its
        // node; expanding each node as it is placed leaves the same tree
        // without walking all nodes per row.
        node->setExpanded(true);
    }

    // A deleted block keeps its rows in the block table, so its number must
    // not come back: count the block table's numbers as well.
    const platform::TextTable& blocks = m_tables.componentGrid;
    for (int r = 1; r < blocks.rows() && blocks.cols() > BlockCol::ComponentId; ++r) {
        const QString key = blocks.text(r, BlockCol::ComponentId);
        if (key.startsWith(QLatin1String("compArray("))) {
            const int number = keyNumber(key).value_or(0);
            if (number > m_state.nextComponentId)
                m_state.nextComponentId = static_cast<qint16>(number);
        }
    }

    m_captions.setToolTip4All([&](const TreeNode* node) { return captioned.count(node) > 0; });
    m_state.nextComponentId = cappedBlockCount(m_state.nextComponentId + 1);
    expandAll();
}

void CodeFlowTree::expandAll()
{
    for (int i = 1; i <= m_tree.count(); ++i)
        m_tree.item(i)->setExpanded(true);
}

void CodeFlowTree::collapseAll()
{
    for (int i = 1; i <= m_tree.count(); ++i)
        m_tree.item(i)->setExpanded(false);
}

} // namespace ostrel
