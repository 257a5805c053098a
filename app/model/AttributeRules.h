#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace ostrel {

class BlockModel;
class NodeCaptions;

// What a typed value turns into under the rule of its attribute (and, for
// the value of a variable, the kind of that variable).
struct TypedValue {
    QString value;
    bool outOfRange = false; // the user is told and the value is emptied
};

// Where the typed value goes, as the attribute view shows it.
struct TypedTarget {
    QString attribute;      // column 0 of the edited row
    QString attributeAbove; // column 0 of the row above ("" for row 1)
    QString row1Value;      // the variable that decides a variable's value rule
    QString timerUnit;      // the block's stored "Unit of Measure"
};

// The rule of a typed value, without any table: limits are tested on the
// unrounded number, rounding sends halves to the even neighbour, and a number
// too large to convert is beyond every limit of its sign.
TypedValue typedValueRule(const TypedTarget& target, const QString& typed);

// The rules of the attribute editor over the attribute view `attributeGrid`,
// the selection record `propGrid`, the catalogue and the attribute store:
// which editor a click opens, and what a picked choice or a typed value
// changes. The widgets only show what these decide.
class AttributeRules {
public:
    // `flattenTree` rewrites the tree table, setting `lcdUsed` when the tree
    // holds an LCD block.
    AttributeRules(BlockModel& model, NodeCaptions& captions, std::function<void()> flattenTree);

    // The view row an open editor edits; -1 when none.
    qint16 attrEditRow() const { return m_attrEditRow; }

    enum class Editor { None, List, Text };
    struct Opening {
        Editor editor = Editor::None;
        QStringList choices; // list editor: the catalogue's choices in order
        QString value;       // the cell's value
        bool condition = false; // the text editor also hands over to the condition dialog
    };
    // A click on cell (row, col) of the view.
    Opening openEditor(int row, int col);
    // True when the cell of `row` cannot be edited in the block's state.
    bool isRefused(int row) const;
    // The catalogue default of the selected kind's attribute: the last
    // matching catalogue row, "" when none matches.
    QString catalogueDefault(const QString& kind, const QString& attribute) const;
    // The choices of a "List(...)" default, each with its blanks removed;
    // an empty choice stays an empty item.
    static QStringList listChoices(const QString& defaultValue);

    enum class ListCommit { Committed, Refused, NotEditing };
    // The list editor's choice: cascades, store, caption. Refused leaves
    // everything as it was (the editor shows "Yes" again).
    ListCommit commitChoice(const QString& choice);
    // No row is edited any more and nothing is stored: the list editor lost
    // the focus with nothing selected, or the editors were hidden unused.
    void dropChoice();

    // The text editor's value: the rule, the store, the caption. Returns the
    // text the editor shows afterwards; empty when no row was being edited.
    std::optional<QString> commitText(const QString& typed);

    static const QString kRefusedLcdInit;
    static const QString kOutOfRange;
    static const QString kUnsavableText;

private:
    QString cell(int row, int col) const;
    qint16 selectedBlock() const;
    QString selectedKey() const;
    void refreshCaption();
    // What the rule of the value in `row` depends on, as the view shows it.
    TypedTarget typedTarget(int row) const;
    void tellOutOfRange();
    // After a choice of `attribute`: the value whose rule it sets, if any,
    // is ruled again, limited or emptied with the message.
    void ruleAgainTheValueSetBy(const QString& attribute);
    static bool isSavable(const QString& text);

    BlockModel& m_model;
    NodeCaptions& m_captions;
    std::function<void()> m_flattenTree;
    qint16 m_attrEditRow = -1;
};

} // namespace ostrel
