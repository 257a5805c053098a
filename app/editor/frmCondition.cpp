/*
 * Builds a condition text from a table of clauses, one row per comparison, shown in a grid, with
 * row 0 as the title row. The constructor sites every control and only then runs Form_Load, which
 * fills the fixed lists and the variable names and loads the given condition into m_clauses. A
 * click on a cell opens one of five editors over it and keeps a copy of the row. The editor's end
 * reaction (leaving it, a pick or Enter) writes the cell through setCell and rebuilds the display
 * from the table; Escape drops the editor and puts the copied row back. m_open marks the single
 * open editor and closeIfOpen lets its end reaction run once; m_filling mutes the reactions while
 * the dialog itself changes an editor. Done ends the open editor, validates the table and hands
 * the display text to the attribute editor; Cancel and the window's close box only run the
 * attribute editor's commit.
 */
#include "app/editor/frmCondition.h"

#include "app/editor/AttributeEditor.h"
#include "app/data/FormPictures.h"
#include "app/editor/kpTitleBar2.h"
#include "app/model/ConditionNames.h"
#include "app/model/ConditionText.h"
#include "app/model/ConditionValueCheck.h"
#include "platform/com/Guid.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/GridView.h"
#include "platform/controls/TextBox.h"
#include "platform/core/OleColor.h"
#include "platform/core/Units.h"
#include "platform/forms/EventDispatch.h"
#include "platform/services/Services.h"

#include <QCloseEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QShortcut>

namespace com = platform::com;
using platform::forms::Extender;

namespace ostrel {

namespace {

// What the window records of the library's tool button.
const QString kToolButton = QStringLiteral("kpControls4.kpToolButton");
constexpr com::Guid kToolButtonEvents = com::Guid::literal("{A7A20567-06F6-4891-B4B2-2146B3D7FCCC}");
// Only this member of the event interface counts as a click; the handlers below ignore every other
// member.
constexpr com::MemberId kToolButtonClick = 1;

const QString kApplicationTitle = QStringLiteral("Ostrel 4.0");
const QString kIncompleteLastClause = QStringLiteral("Please Select all values for last condition part");

// Sizes and places are in twips and are turned into pixels where they are used.
constexpr double kFormWidth = 7695;
constexpr double kFormHeight = 8850;
// OLE colours, turned into Qt colours through platform::OleColor.
constexpr std::uint32_t kFormBackColor = 0x0073DCFF;
constexpr std::uint32_t kBeyondCells = 0x00F4FFFF;
constexpr double kButtonTop = 8220;
constexpr double kButtonHeight = 495;
// Small enough to leave room for the caption beside it.
constexpr int kButtonIconSize = 20;
constexpr double kEditorWidth = 1335;
constexpr double kListHeight = 315;
constexpr double kTextHeight = 285;

// Wraps an OLE colour in a variant, so that it can be written into a property bag.
platform::Variant colour(std::uint32_t ole)
{
    return QVariant::fromValue(platform::OleColor(ole));
}

QFont formFont(const char* family, double points, bool bold)
{
    QFont font(QString::fromLatin1(family));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The bag is stored under the button's name before createControl runs (see siteToolButton), so the
// control takes these settings when it is created. The normal and disabled pictures share
// kButtonIconSize, and the extent is the given width by kButtonHeight.
platform::PropertyBag toolButtonSettings(const QString& caption, FormPictures::ToolIcon icon, double width)
{
    platform::PropertyBag bag;
    bag.writeProperty(QStringLiteral("Picture"), FormPictures::toolIcon(icon, kButtonIconSize));
    bag.writeProperty(QStringLiteral("DisabledPicture"), FormPictures::toolIcon(icon, kButtonIconSize, true));
    bag.writeProperty(QStringLiteral("Caption"), caption);
    bag.writeProperty(QStringLiteral("BackColor"), colour(0xF5F5F5));
    bag.writeProperty(QStringLiteral("ForeColor"), colour(0));
    bag.writeProperty(QStringLiteral("BgColorDown"), colour(0xC0C0C0));
    bag.writeProperty(QStringLiteral("BorderColor"), colour(0xC0C0C0));
    bag.writeProperty(QStringLiteral("Font"), formFont("Tahoma", 8.25, false));
    bag.setExtent(width, kButtonHeight);
    return bag;
}

// The window's background picture: a warm wash that deepens towards the
// buttons, in the window's own colour at the bottom.
QImage backgroundPicture(QSize size)
{
    // RGB32 has no alpha, and fillRect covers every pixel, so none of the image's uninitialised
    // contents shows.
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    // A vertical gradient from the top edge to the bottom edge.
    QLinearGradient wash(0, 0, 0, size.height());
    wash.setColorAt(0, QColor(255, 246, 214));
    wash.setColorAt(1, platform::toQColor(platform::OleColor(kFormBackColor)));
    painter.fillRect(picture.rect(), wash);
    return picture;
}

} // namespace

frmCondition::frmCondition(const com::RegistrationStore& store, AttributeEditor& attributeEditor,
                           const platform::TextTable& attrValuesGrid, const QString& condition,
                           QWidget* parent)
    : Form(parent), m_attributeEditor(attributeEditor), m_attrValuesGrid(attrValuesGrid)
{
    // Frameless: the kpTitleBar2 sited in siteControls takes the place of the system title bar.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setObjectName(QStringLiteral("frmCondition"));
    setWindowTitle(QStringLiteral("Condition Building"));
    setFixedSize(platform::twipsToPixelsX(kFormWidth), platform::twipsToPixelsY(kFormHeight));
    setBackColor(platform::OleColor(kFormBackColor));
    // Must come before Form_Load, which fills the combo boxes created here.
    siteControls(store);
    // Escape leaves the dialog as Cancel does, but an editor open over a cell
    // goes first: the shortcut sees the key before a dropped list does, and
    // leaving then would throw away every row built so far.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] {
        platform::forms::runEventHandler([this] {
            // A non-null m_open means an editor is open over a cell.
            if (m_open)
                dropOpenEditor();
            else
                cmdCancel_Click();
        });
    });
    // Last, because loading touches every editor, the grid and the table.
    Form_Load(condition);
}

frmCondition::~frmCondition() = default;

void frmCondition::siteControls(const com::RegistrationStore& store)
{
    // The font for controls that do not set one of their own.
    setAmbientFont(formFont("MS Sans Serif", 8.25, false));
    const auto px = [](double twips) { return platform::twipsToPixelsX(twips); };
    const auto py = [](double twips) { return platform::twipsToPixelsY(twips); };

    // Parts top first: the title, the top line, the frame, then the
    // background picture under everything.
    m_Label1.setCaption(QStringLiteral("Condition :"));
    m_Label1.setForeColor(platform::OleColor(0x000040));
    m_Label1.setBackStyle(platform::forms::Label::Transparent);
    m_Label1.setFont(formFont("Verdana", 8.25, true));
    m_Label1.move(px(120), py(600), px(1095), py(255));
    addPart(&m_Label1);
    m_Line3.setBorderColor(platform::OleColor(0xFF0000));
    m_Line3.setBorderWidth(5);
    m_Line3.setEnds(px(30), 0, px(7800), 0);
    addPart(&m_Line3);
    m_Shape1.setBorderWidth(10);
    m_Shape1.move(px(-15), 0, px(7740), py(8880));
    addPart(&m_Shape1);
    m_background.setStretch(true);
    // Built after setFixedSize, so the picture has the window's final size and the wash runs over
    // its full height.
    m_background.setPicture(backgroundPicture(size()));
    m_background.move(0, 0, width(), height());
    addPart(&m_background);
    // The background picture covers the surface, so both get the same mouse-down; each ends the
    // open editor.
    surfaceHandlers().mouseDown = [this](const platform::forms::MouseArgs&) { Form_Click(); };
    m_background.handlers().mouseDown = [this](const platform::forms::MouseArgs&) { Form_Click(); };

    // Sited controls are placed in twips; the parts above and the editors below are placed in
    // pixels through px and py.
    siteWidget(new kpTitleBar2, QStringLiteral("kpTitleBar2"))->move(60, 60, 7570, kpTitleBar2::kHeightTwips);

    m_txtCondition = new QPlainTextEdit;
    m_txtCondition->setReadOnly(true);
    m_txtCondition->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    siteWidget(m_txtCondition, QStringLiteral("txtCondition"))->move(1320, 600, 6255, 855);

    m_condGrid = new platform::GridView;
    // The grid shows m_clauses itself, so a write to the table shows at the next repaint or
    // refresh.
    m_condGrid->setTable(&m_clauses);
    m_condGrid->setBackColorBkg(platform::toQColor(platform::OleColor(kBeyondCells)));
    m_condGrid->setFocusPolicy(Qt::ClickFocus);
    siteWidget(m_condGrid, QStringLiteral("condGrid"))->move(120, 1800, 7455, 6315);
    connect(m_condGrid, &platform::GridView::cellClicked, this, [this](int row, int col) {
        // The open editor ends on its own row before the click opens the next.
        if (m_open && m_open->hasFocus())
            m_condGrid->setFocus(Qt::MouseFocusReason);
        platform::forms::runEventHandler([&] { condGrid_Click(row, col); });
    });

    // The editors are children of the dialog and not of the grid, which is why open maps the
    // cell's place into the dialog.
    const QFont editorFont = formFont("Tahoma", 8.25, false);
    const auto newList = [&](const char* name) {
        auto* list = new platform::ComboBox(this);
        list->setObjectName(QString::fromLatin1(name));
        list->setFont(editorFont);
        // The height is fixed; open changes only the width, to fit the column.
        list->setFixedHeight(py(kListHeight));
        list->resize(px(kEditorWidth), py(kListHeight));
        list->hide();
        return list;
    };
    m_cmbVar = newList("cmbVar");
    m_cmbOperator = newList("cmbOperator");
    m_cmbValue = newList("cmbValue");
    m_cmbLogic = newList("cmbLogic");
    m_txtValue = new platform::TextBox(this);
    m_txtValue->setObjectName(QStringLiteral("txtValue"));
    m_txtValue->setFont(editorFont);
    m_txtValue->setFixedHeight(py(kTextHeight));
    m_txtValue->resize(px(kEditorWidth), py(kTextHeight));
    m_txtValue->hide();

    // A focus loss reported after the editor was opened again is stale.
    const auto whenLeft = [](platform::ComboBox* list, void (frmCondition::*leave)(), frmCondition* self) {
        list->LostFocus = [list, leave, self] {
            if (!list->hasFocus())
                (self->*leave)();
        };
    };
    m_cmbVar->Click = [this] { cmbVar_Click(); };
    whenLeft(m_cmbVar, &frmCondition::cmbVar_LostFocus, this);
    whenLeft(m_cmbOperator, &frmCondition::cmbOperator_LostFocus, this);
    m_cmbValue->Click = [this] { cmbValue_Click(); };
    // Leaving the value list ends it as a pick does.
    whenLeft(m_cmbValue, &frmCondition::cmbValue_Click, this);
    m_cmbLogic->Click = [this] { cmbLogic_Click(); };
    whenLeft(m_cmbLogic, &frmCondition::cmbLogic_LostFocus, this);
    m_txtValue->Change = [this] { txtValue_Change(); };
    m_txtValue->KeyDown = [this](int keyCode, int) { txtValue_KeyDown(keyCode); };
    // The same stale-focus guard as the lists.
    m_txtValue->LostFocus = [this] {
        if (!m_txtValue->hasFocus())
            txtValue_LostFocus();
    };

    using FormPictures::ToolIcon;
    siteToolButton(store, QStringLiteral("cmdDone"), QStringLiteral("&Done"), ToolIcon::Done, 120, 1005,
                   &frmCondition::cmdDone_Click);
    siteToolButton(store, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), ToolIcon::Cancel, 1200,
                   1065, &frmCondition::cmdCancel_Click);
    siteToolButton(store, QStringLiteral("cmdOR"), QStringLiteral("   &OR"), ToolIcon::JoinOr, 3600, 1005,
                   &frmCondition::cmdOR_Click);
    siteToolButton(store, QStringLiteral("cmdAND"), QStringLiteral("  &AND"), ToolIcon::JoinAnd, 4680, 1005,
                   &frmCondition::cmdAND_Click);
    siteToolButton(store, QStringLiteral("cmdDelete"), QStringLiteral("  D&elete Last"), ToolIcon::DeleteLast,
                   6075, 1485, &frmCondition::cmdDelete_Click);
}

Extender* frmCondition::siteToolButton(const com::RegistrationStore& store, const QString& name,
                                       const QString& caption, FormPictures::ToolIcon icon, double left,
                                       double width, void (frmCondition::*click)())
{
    setStoredSettings(name, -1, toolButtonSettings(caption, icon, width));
    Extender* button = createControl(store, kToolButton, name);
    button->move(left, kButtonTop, width, kButtonHeight);
    button->onEvent(kToolButtonEvents, [this, click](com::MemberId number, com::Arguments&) {
        if (number == kToolButtonClick)
            (this->*click)();
    });
    return button;
}

void frmCondition::Form_Load(const QString& condition)
{
    // 1. No row chosen yet.
    m_editRow = 0;
    // 2. The clause table.
    prepareClauseTable(m_clauses);
    // 3. The fixed lists.
    fillList(*m_cmbLogic, logicalOperators());
    // The full operator list; condGrid_Click swaps in the short list for a variable of on/off
    // input.
    allOperator();
    fillList(*m_cmbValue, onOffValues());
    // 4. The names, then the clauses of the current condition.
    setVariableNames();
    // The display is not rebuilt here; the grid is refreshed so that it rereads the table's rows.
    loadCondition(condition, m_clauses);
    m_condGrid->refresh();
}

void frmCondition::setDisplayText(const QString& text)
{
    m_txtCondition->setPlainText(text);
}

QString frmCondition::displayText() const
{
    return m_txtCondition->toPlainText();
}

void frmCondition::buildCondition()
{
    setDisplayText(ostrel::buildCondition(m_clauses));
}

void frmCondition::setVariableNames()
{
    fillList(*m_cmbVar, ostrel::setVariableNames(m_attrValuesGrid));
}

void frmCondition::allOperator()
{
    fillList(*m_cmbOperator, ostrel::allOperator());
}

void frmCondition::someOperators()
{
    fillList(*m_cmbOperator, ostrel::someOperators());
}

// The dialog's own changes of an editor's list or text are no user action:
// the editors do not react to them.
void frmCondition::fillList(platform::ComboBox& list, const QStringList& items)
{
    // The rollback sets m_filling and restores its previous value on return. While it is set, the
    // editors' reactions return at once, so clearing and refilling write no cell.
    const QScopedValueRollback filling(m_filling, true);
    list.clear();
    list.addItems(items);
    // No item selected: listIndex() stays below 0 until the user picks, and the leave handlers
    // then write nothing.
    list.setCurrentIndex(-1);
}

void frmCondition::loadEditorText(platform::ComboBox& list, const QString& text)
{
    const QScopedValueRollback filling(m_filling, true);
    list.setText(text);
}

void frmCondition::loadEditorText(platform::TextBox& box, const QString& text)
{
    const QScopedValueRollback filling(m_filling, true);
    box.setText(text);
}

int frmCondition::clauseRow() const
{
    // For example, with rows() equal to 3 the clauses are rows 1 and 2; after a delete, an
    // m_editRow of 3 gives 0.
    return m_editRow >= 1 && m_editRow < m_clauses.rows() ? m_editRow : 0;
}

QString frmCondition::cell(int col) const
{
    const int row = clauseRow();
    return row ? m_clauses.text(row, col) : QString();
}

void frmCondition::setCell(int col, const QString& text)
{
    if (const int row = clauseRow()) {
        m_clauses.setText(row, col, text);
        // A repaint is enough, as the number of rows has not changed.
        m_condGrid->viewport()->update();
    }
}

// ---- Opening an editor ------------------------------------------------------

void frmCondition::condGrid_Click(int row, int col)
{
    // 1. The open editor ends on its own row; then all five close.
    endOpenEditor();
    // endOpenEditor has already closed the open editor through closeIfOpen; this hides the other
    // four as well.
    hideEditors();
    // The title row holds no clause.
    if (row < 1)
        return;
    // 2. The clicked row.
    m_editRow = qint16(row);
    const QString text = m_clauses.text(row, col);
    // The row's variable decides the operator list and the kind of value editor.
    const bool onOff = isOnOffInput(m_clauses.text(row, ClauseCol::Variable));
    // 3. The editor of the column, with the cell's text.
    switch (col) {
    case ClauseCol::Variable:
        loadEditorText(*m_cmbVar, text);
        open(*m_cmbVar, row, col);
        break;
    case ClauseCol::Operator:
        onOff ? someOperators() : allOperator();
        loadEditorText(*m_cmbOperator, text);
        open(*m_cmbOperator, row, col);
        break;
    case ClauseCol::Value:
        if (onOff) {
            loadEditorText(*m_cmbValue, text);
            open(*m_cmbValue, row, col);
        } else {
            loadEditorText(*m_txtValue, text);
            open(*m_txtValue, row, col);
        }
        break;
    case ClauseCol::LogicalOperator:
        // The last clause joins nothing.
        if (row < m_clauses.rows() - 1) {
            loadEditorText(*m_cmbLogic, text);
            open(*m_cmbLogic, row, col);
        }
        break;
    default:
        break;
    }
}

// 4. Over the cell as the grid shows it, as wide as its column.
void frmCondition::open(QWidget& editor, int row, int col)
{
    // The cell's rectangle is in viewport coordinates; mapTo moves it into the dialog's, where the
    // editor lives.
    const QRect cellRect = m_condGrid->cellRect(row, col);
    editor.move(m_condGrid->viewport()->mapTo(this, cellRect.topLeft()));
    editor.resize(cellRect.width(), editor.height());
    // The whole row as it is now, for dropOpenEditor to put back.
    m_rowAtOpen.clear();
    for (int c = 0; c < ClauseCol::Count; ++c)
        m_rowAtOpen << m_clauses.text(row, c);
    m_open = &editor;
    editor.show();
    editor.raise();
    editor.setFocus(Qt::MouseFocusReason);
}

void frmCondition::hideEditors()
{
    m_open = nullptr;
    for (QWidget* editor : {static_cast<QWidget*>(m_cmbVar), static_cast<QWidget*>(m_cmbOperator),
                            static_cast<QWidget*>(m_txtValue), static_cast<QWidget*>(m_cmbValue),
                            static_cast<QWidget*>(m_cmbLogic)})
        editor->hide();
}

void frmCondition::endOpenEditor()
{
    // Each editor's own end reaction; the value list's is its click handler.
    if (m_open == m_cmbVar)
        cmbVar_LostFocus();
    else if (m_open == m_cmbOperator)
        cmbOperator_LostFocus();
    else if (m_open == m_cmbValue)
        cmbValue_Click();
    else if (m_open == m_cmbLogic)
        cmbLogic_LostFocus();
    else if (m_open == m_txtValue)
        txtValue_LostFocus();
}

void frmCondition::dropOpenEditor()
{
    QWidget* editor = m_open;
    // Nothing is open any more, so the focus loss that follows writes no cell.
    m_open = nullptr;
    if (auto* list = qobject_cast<platform::ComboBox*>(editor))
        list->hidePopup();
    // The table keeps the keyboard, so that the next Escape cancels.
    m_condGrid->setFocus(Qt::OtherFocusReason);
    editor->hide();
    // A pick of a variable emptied the rest of the row at once.
    if (!clauseRow())
        return;
    bool restored = false;
    // For example, after a variable pick emptied Operator, Value and LogicalOperator, all three
    // get their old texts back; the display is rebuilt only when a cell changed.
    for (int c = 0; c < ClauseCol::Count; ++c) {
        if (cell(c) != m_rowAtOpen.value(c)) {
            setCell(c, m_rowAtOpen.value(c));
            restored = true;
        }
    }
    if (restored)
        buildCondition();
}

bool frmCondition::closeIfOpen(QWidget& editor)
{
    // A second call for the same opening returns false, so a late focus loss after endOpenEditor
    // writes nothing.
    if (m_open != &editor)
        return false;
    m_open = nullptr;
    editor.hide();
    return true;
}

// ---- Reactions of the editors -------------------------------------------------

void frmCondition::cmbVar_Click()
{
    // Runs while the variable list is still open, so the rest of the row is emptied at the pick,
    // before the list is left.
    if (m_filling || m_open != m_cmbVar || !clauseRow())
        return;
    // Whatever was picked, the rest of the clause no longer fits it.
    setCell(ClauseCol::Operator, QString());
    setCell(ClauseCol::Value, QString());
    setCell(ClauseCol::LogicalOperator, QString());
    buildCondition();
}

void frmCondition::cmbVar_LostFocus()
{
    // The editor is closed even when nothing is written; a text that is not a list item writes no
    // cell.
    if (!closeIfOpen(*m_cmbVar) || m_cmbVar->listIndex() < 0 || !clauseRow())
        return;
    const QString name = m_cmbVar->text();
    // Choosing the same variable again keeps the rest of the clause.
    if (name != cell(ClauseCol::Variable)) {
        setCell(ClauseCol::Operator, QString());
        setCell(ClauseCol::Value, QString());
        setCell(ClauseCol::LogicalOperator, QString());
    }
    setCell(ClauseCol::Variable, name);
    // These editors are loaded again from their cells when they next open.
    loadEditorText(*m_txtValue, QString());
    loadEditorText(*m_cmbLogic, QString());
    buildCondition();
}

void frmCondition::cmbOperator_LostFocus()
{
    if (!closeIfOpen(*m_cmbOperator) || m_cmbOperator->listIndex() < 0 || !clauseRow())
        return;
    setCell(ClauseCol::Operator, m_cmbOperator->text());
    buildCondition();
}

// A pick of 0 or 1 ends the editing at once, as leaving does.
void frmCondition::cmbValue_Click()
{
    // The m_filling check comes first, so that loading the list's text does not close the open
    // editor.
    if (m_filling || !closeIfOpen(*m_cmbValue) || m_cmbValue->listIndex() < 0 || !clauseRow())
        return;
    setCell(ClauseCol::Value, m_cmbValue->text());
    buildCondition();
}

void frmCondition::cmbLogic_Click()
{
    // The chosen operator reaches the cell only when the list is left; this only rebuilds the
    // display.
    if (m_filling || m_open != m_cmbLogic || !clauseRow())
        return;
    buildCondition();
}

void frmCondition::cmbLogic_LostFocus()
{
    if (!closeIfOpen(*m_cmbLogic) || m_cmbLogic->listIndex() < 0 || !clauseRow())
        return;
    setCell(ClauseCol::LogicalOperator, m_cmbLogic->text());
    buildCondition();
}

void frmCondition::txtValue_Change()
{
    if (m_filling || m_open != m_txtValue || !clauseRow())
        return;
    buildCondition();
}

void frmCondition::txtValue_KeyDown(int keyCode)
{
    // 13 is the key code of Enter.
    if (keyCode != 13 || m_open != m_txtValue)
        return;
    txtValue_LostFocus();
    buildCondition();
}

void frmCondition::txtValue_LostFocus()
{
    if (!closeIfOpen(*m_txtValue))
        return;
    if (clauseRow()) {
        // Whatever the check returns as cell text is stored, even when there is a message to show.
        const ConditionValue checked = checkConditionValue(cell(ClauseCol::Variable), m_txtValue->text());
        setCell(ClauseCol::Value, checked.cell);
        if (!checked.message.isEmpty())
            platform::messageBox(checked.message, platform::MessageButtons::Ok,
                                 platform::MessageIcon::Critical, kApplicationTitle);
    }
    // Runs even when there is no row to write to.
    buildCondition();
}

// ---- Buttons and the background ---------------------------------------------

void frmCondition::Form_Click()
{
    endOpenEditor();
}

void frmCondition::cmdOR_Click()
{
    endOpenEditor();
    addClause(QStringLiteral(" OR "));
}

void frmCondition::cmdAND_Click()
{
    endOpenEditor();
    addClause(QStringLiteral(" AND "));
}

void frmCondition::addClause(const QString& logicalOperator)
{
    // 1. The title row and the most clauses the robot takes.
    if (m_clauses.rows() >= kMaxClauseRows + 1) {
        platform::beep();
        return;
    }
    // 2. Only a complete clause is joined to another.
    const int last = m_clauses.rows() - 1;
    if (!isClauseComplete(m_clauses, last)) {
        platform::messageBox(kIncompleteLastClause, platform::MessageButtons::Ok, platform::MessageIcon::None,
                             kApplicationTitle);
        return;
    }
    // 3. Joined to a new empty row; the display follows at the next change.
    m_clauses.setText(last, ClauseCol::LogicalOperator, logicalOperator);
    m_clauses.appendRow();
    m_condGrid->refresh();
}

void frmCondition::cmdDelete_Click()
{
    endOpenEditor();
    // Two rows are the title row and a single clause, which is never removed.
    if (m_clauses.rows() <= 2)
        return;
    m_clauses.setRows(m_clauses.rows() - 1);
    // The new last row joins nothing, so its logical operator is cleared.
    m_clauses.setText(m_clauses.rows() - 1, ClauseCol::LogicalOperator, QString());
    m_condGrid->refresh();
    buildCondition();
}

void frmCondition::cmdDone_Click()
{
    // 1. The open editor ends first, so a value typed and not yet left counts.
    endOpenEditor();
    // The display is rebuilt, so that it matches the table before the check and the copy.
    buildCondition();
    // 2. Nothing leaves the dialog that the robot would misread.
    if (!validateCondition(m_clauses))
        return;
    // 3. The attribute editor stores it.
    m_attributeEditor.txtAttr().setText(displayText());
    m_attributeEditor.txtAttr_LostFocus();
    // 4. Gone.
    m_closing = true;
    hide();
    unload();
}

void frmCondition::cmdCancel_Click()
{
    hideEditors();
    // Cancel still runs the attribute editor's commit, with the text its box already holds.
    m_attributeEditor.txtAttr_LostFocus();
    m_closing = true;
    hide();
    unload();
}

void frmCondition::closeEvent(QCloseEvent* event)
{
    // The window manager's close is a Cancel.
    event->accept();
    if (!m_closing && !isUnloaded())
        platform::forms::runEventHandler([this] { cmdCancel_Click(); });
}

} // namespace ostrel
