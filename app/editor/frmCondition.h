#pragma once

#include "app/data/FormPictures.h"
#include "platform/controls/TextTable.h"
#include "platform/forms/Form.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/Line.h"
#include "platform/forms/Shape.h"

#include <QStringList>
#include <QtGlobal>

class QPlainTextEdit;
class QWidget;

namespace platform {
class ComboBox;
class GridView;
class TextBox;
namespace com {
class RegistrationStore;
}
} // namespace platform

namespace ostrel {

class AttributeEditor;

// The condition builder: a modal dialog that shows a condition as a table
// of clauses, one comparison per row, edits each cell in a small editor
// placed over it, adds a clause with OR or AND, removes the last one, and
// on Done hands the built text to the attribute editor's text commit.
class frmCondition : public platform::forms::Form {
public:
    static constexpr int kMaxClauseRows = 21;

    // Sites the tool buttons of the library registered in `store` and runs
    // the load sequence: the names come from the attribute store, the table
    // from `condition`, the value the attribute view shows. The display
    // keeps the text the opener puts into it until the first rebuild.
    frmCondition(const platform::com::RegistrationStore& store, AttributeEditor& attributeEditor,
                 const platform::TextTable& attrValuesGrid, const QString& condition,
                 QWidget* parent = nullptr);
    ~frmCondition() override;

    void setDisplayText(const QString& text);
    QString displayText() const;

    // Handlers, public for the window's own controls and for tests.
    void condGrid_Click(int row, int col);
    void cmdDone_Click();
    void cmdCancel_Click();
    void cmdOR_Click();
    void cmdAND_Click();
    void cmdDelete_Click();
    void Form_Click();

    // The window's parts.
    const platform::TextTable& clauses() const { return m_clauses; }
    platform::GridView& condGrid() const { return *m_condGrid; }
    platform::ComboBox& cmbVar() const { return *m_cmbVar; }
    platform::ComboBox& cmbOperator() const { return *m_cmbOperator; }
    platform::ComboBox& cmbValue() const { return *m_cmbValue; }
    platform::ComboBox& cmbLogic() const { return *m_cmbLogic; }
    platform::TextBox& txtValue() const { return *m_txtValue; }
    QPlainTextEdit& txtCondition() const { return *m_txtCondition; }
    qint16 editRow() const { return m_editRow; }
    // The editor open over a cell, or null.
    QWidget* openEditor() const { return m_open; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void siteControls(const platform::com::RegistrationStore& store);
    platform::forms::Extender* siteToolButton(const platform::com::RegistrationStore& store,
                                              const QString& name, const QString& caption,
                                              FormPictures::ToolIcon icon, double left, double width,
                                              void (frmCondition::*click)());
    void Form_Load(const QString& condition);
    void buildCondition();
    void setVariableNames();
    void allOperator();
    void someOperators();
    void fillList(platform::ComboBox& list, const QStringList& items);
    void loadEditorText(platform::ComboBox& list, const QString& text);
    void loadEditorText(platform::TextBox& box, const QString& text);

    // The row the editors write to; 0 (no row) when the last click's row
    // is no longer in the table.
    int clauseRow() const;
    QString cell(int col) const;
    void setCell(int col, const QString& text);
    void open(QWidget& editor, int row, int col);
    void hideEditors();
    // Ends the open editor as leaving it does; nothing when none is open.
    void endOpenEditor();
    // Closes the open editor without writing its cell: the row gets back
    // every cell it had when the editor opened.
    void dropOpenEditor();
    // True once per opening: the editor's end reaction runs only then.
    bool closeIfOpen(QWidget& editor);

    void cmbVar_Click();
    void cmbVar_LostFocus();
    void cmbOperator_LostFocus();
    void cmbValue_Click();
    void cmbLogic_Click();
    void cmbLogic_LostFocus();
    void txtValue_Change();
    void txtValue_KeyDown(int keyCode);
    void txtValue_LostFocus();
    void addClause(const QString& logicalOperator);

    AttributeEditor& m_attributeEditor;
    const platform::TextTable& m_attrValuesGrid;
    platform::TextTable m_clauses;
    qint16 m_editRow = 0;
    QWidget* m_open = nullptr;
    // The cells of the edited row when the open editor opened.
    QStringList m_rowAtOpen;
    bool m_filling = false;
    bool m_closing = false;

    platform::forms::Shape m_Shape1{QStringLiteral("Shape1")};
    platform::forms::Line m_Line3{QStringLiteral("Line3")};
    platform::forms::Label m_Label1{QStringLiteral("Label1")};
    platform::forms::Image m_background{QStringLiteral("Picture")};
    QPlainTextEdit* m_txtCondition = nullptr;
    platform::GridView* m_condGrid = nullptr;
    platform::ComboBox* m_cmbVar = nullptr;
    platform::ComboBox* m_cmbOperator = nullptr;
    platform::TextBox* m_txtValue = nullptr;
    platform::ComboBox* m_cmbValue = nullptr;
    platform::ComboBox* m_cmbLogic = nullptr;
};

} // namespace ostrel
