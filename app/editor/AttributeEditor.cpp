#include "app/editor/AttributeEditor.h"

#include "app/model/AttributeRules.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/GridView.h"
#include "platform/controls/TextBox.h"
#include "platform/core/Units.h"
#include "platform/forms/EventDispatch.h"

#include <QFont>
#include <QScopeGuard>

namespace ostrel {

namespace {

constexpr int kListHeightTwips = 315;
constexpr int kTextHeightTwips = 285;

QFont editorFont()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    return font;
}

} // namespace

AttributeEditor::AttributeEditor(AttributeRules& rules, platform::GridView& attributeGrid)
    : QObject(&attributeGrid), m_rules(rules), m_view(attributeGrid)
{
    QWidget* panel = m_view.parentWidget() ? m_view.parentWidget() : &m_view;
    m_cmbAttr = new platform::ComboBox(panel);
    m_txtAttr = new platform::TextBox(panel);
    m_cmbAttr->setFont(editorFont());
    m_txtAttr->setFont(editorFont());
    m_cmbAttr->setFixedHeight(platform::twipsToPixelsY(kListHeightTwips));
    m_txtAttr->setFixedHeight(platform::twipsToPixelsY(kTextHeightTwips));
    m_cmbAttr->hide();
    m_txtAttr->hide();
    m_cmbAttr->Click = [this] { cmbAttr_Click(); };
    m_cmbAttr->LostFocus = [this] { cmbAttr_LostFocus(); };
    m_txtAttr->KeyDown = [this](int keyCode, int shift) { txtAttr_KeyDown(keyCode, shift); };
    m_txtAttr->LostFocus = [this] { txtAttr_LostFocus(); };
    // A click on the view takes the focus first, so an open editor commits
    // to its own row before the click opens the next one.
    if (m_view.focusPolicy() == Qt::NoFocus)
        m_view.setFocusPolicy(Qt::ClickFocus);
    connect(&m_view, &platform::GridView::cellClicked, this, [this](int row, int col) {
        // An editor still holding the focus must commit to its own row before
        // the click opens the next one, not after the click's handler.
        if (m_cmbAttr->hasFocus() || m_txtAttr->hasFocus())
            m_view.setFocus(Qt::MouseFocusReason);
        platform::forms::runEventHandler([&] { attributeGrid_Click(row, col); });
    });
}

AttributeEditor::~AttributeEditor() = default;

void AttributeEditor::hideEditors()
{
    // The view shows another block now: hiding an editor that has the
    // keyboard brings its LostFocus, which must find no row to write to.
    m_rules.dropChoice();
    hideBoth();
    reportEditEnded();
}

bool AttributeEditor::editing() const
{
    return m_commitsUnderway > 0 || !m_txtAttr->isHidden() || !m_cmbAttr->isHidden();
}

// A refusal that arrives while a commit's box is up would show another block
// in the view, and the commit would then write the cell of that block and
// leave the caption of its own unchanged.
void AttributeEditor::commitThenEnd(const std::function<void()>& commit)
{
    ++m_commitsUnderway;
    {
        const auto underway = qScopeGuard([this] { --m_commitsUnderway; });
        commit();
    }
    reportEditEnded();
}

void AttributeEditor::reportEditEnded()
{
    if (editEnded)
        editEnded();
}

void AttributeEditor::commitOpenEditor()
{
    // Only one editor is open at a time. Hiding it moves the focus on, and
    // the LostFocus that follows finds no row left to write to.
    if (!m_txtAttr->isHidden())
        txtAttr_LostFocus();
    else if (!m_cmbAttr->isHidden())
        cmbAttr_LostFocus();
}

void AttributeEditor::hideBoth()
{
    m_cmbAttr->hide();
    m_txtAttr->hide();
}

void AttributeEditor::place(QWidget& editor, int row)
{
    // Over the value cell as the view is laid out unscrolled: right of
    // column 0, row times the title row's height down, column 1 wide.
    const QPoint topLeft(m_view.colWidthPixels(0), row * m_view.rowHeightPixels(0));
    QWidget* panel = editor.parentWidget();
    const QPoint at = panel == &m_view ? topLeft : m_view.viewport()->mapTo(panel, topLeft);
    editor.move(at);
    editor.setFixedWidth(m_view.colWidthPixels(1));
}

void AttributeEditor::attributeGrid_Click(int row, int col)
{
    hideBoth();
    const AttributeRules::Opening opening = m_rules.openEditor(row, col);
    switch (opening.editor) {
    case AttributeRules::Editor::None:
        return;
    case AttributeRules::Editor::List:
        m_cmbAttr->clear();
        for (int i = 0; i < opening.choices.size(); ++i)
            m_cmbAttr->insertItem(i, opening.choices.at(i));
        m_cmbAttr->setText(opening.value); // hidden: its Click does nothing
        place(*m_cmbAttr, row);
        m_cmbAttr->show();
        m_cmbAttr->raise();
        // The click gave the keyboard to the view; the editor it opened takes
        // it, or typed keys would go nowhere until the editor is clicked.
        m_cmbAttr->setFocus(Qt::MouseFocusReason);
        return;
    case AttributeRules::Editor::Text:
        m_txtAttr->setText(opening.value);
        m_txtAttr->show();
        m_txtAttr->raise();
        place(*m_txtAttr, row);
        m_txtAttr->setFocus(Qt::MouseFocusReason);
        // What is typed replaces the value instead of adding to it.
        m_txtAttr->selectAll();
        // The dialog only borrows the keyboard from the editor (another
        // window becomes active), so the editor stays open under it for Done.
        if (opening.condition && showConditionDialog)
            showConditionDialog(opening.value);
        return;
    }
}

void AttributeEditor::commitList()
{
    commitThenEnd([this] {
        m_cmbAttr->hide();
        const AttributeRules::ListCommit result = m_rules.commitChoice(m_cmbAttr->text());
        if (result == AttributeRules::ListCommit::Refused)
            m_cmbAttr->setText(QStringLiteral("Yes")); // hidden again, so no new commit
        showCommittedValues();
    });
}

// A commit writes the table behind the view, also in rows the editor did
// not cover.
void AttributeEditor::showCommittedValues()
{
    m_view.viewport()->update();
}

void AttributeEditor::cmbAttr_Click()
{
    if (m_cmbAttr->isVisible())
        commitList();
}

void AttributeEditor::cmbAttr_LostFocus()
{
    if (m_cmbAttr->listIndex() < 0) {
        // Nothing was picked: storing the empty text would lose the value.
        m_cmbAttr->hide();
        if (m_rules.attrEditRow() >= 0)
            m_rules.dropChoice();
        reportEditEnded();
        return;
    }
    commitList();
}

void AttributeEditor::txtAttr_KeyDown(int keyCode, int)
{
    if (keyCode == 13)
        txtAttr_LostFocus();
}

void AttributeEditor::txtAttr_LostFocus()
{
    commitThenEnd([this] {
        m_txtAttr->hide();
        if (const std::optional<QString> shown = m_rules.commitText(m_txtAttr->text()))
            m_txtAttr->setText(*shown);
        showCommittedValues();
    });
}

} // namespace ostrel
