#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace platform {
class ComboBox;
class GridView;
class TextBox;
} // namespace platform

namespace ostrel {

class AttributeRules;

// The two floating editors over the attribute view: the list editor
// `cmbAttr` for attributes with a choice list and the text editor `txtAttr`
// for the others. They live in the view's panel, hidden while idle; the
// rules decide what opens and what a commit changes.
class AttributeEditor : public QObject {
    Q_OBJECT
public:
    // Creates both editors in the panel that holds `attributeGrid` and opens
    // them on the view's clicks.
    AttributeEditor(AttributeRules& rules, platform::GridView& attributeGrid);
    ~AttributeEditor() override;

    platform::ComboBox& cmbAttr() { return *m_cmbAttr; }
    platform::TextBox& txtAttr() { return *m_txtAttr; }

    // Shown modally over the open text editor when the "Condition" attribute
    // is clicked, with the cell's value; the dialog commits through
    // txtAttr_LostFocus. Until it is set the text editor alone edits.
    std::function<void(const QString& condition)> showConditionDialog;
    // Told whenever an edit in the view has ended: committed, left without
    // a pick, or its editor hidden because the view shows another block.
    std::function<void()> editEnded;

    // An editor is open over the view (the condition dialog keeps the text
    // editor open under it), or its commit has not ended: a commit hides its
    // editor before its rules may show a box.
    bool editing() const;

    // Hides both editors without a commit (another block was selected).
    void hideEditors();
    // Commits an open editor as leaving it would: the same rules, messages
    // and store, the change counted. The toolbar, the shortcuts and the close
    // box leave the focus where it is, so every command that reads, writes,
    // replaces or ends the project runs this first.
    void commitOpenEditor();

    void attributeGrid_Click(int row, int col);
    void cmbAttr_Click();
    void cmbAttr_LostFocus();
    void txtAttr_KeyDown(int keyCode, int shift);
    void txtAttr_LostFocus();

private:
    void hideBoth();
    void place(QWidget& editor, int row);
    void commitList();
    void showCommittedValues();
    void reportEditEnded();
    // Runs `commit` as a part of the edit; the edit ends after it.
    void commitThenEnd(const std::function<void()>& commit);

    AttributeRules& m_rules;
    platform::GridView& m_view;
    platform::ComboBox* m_cmbAttr;
    platform::TextBox* m_txtAttr;
    // Commits under way: a box of one runs the event loop, where a LostFocus
    // may start another.
    int m_commitsUnderway = 0;
};

} // namespace ostrel
