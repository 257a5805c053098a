#include "controls/grid/FernGrid3.h"

#include "controls/grid/GridParts.h"

#include "controls/grid/GridEditor.h"
#include "controls/grid/GridNavigation.h"
#include "platform/controls/TextBox.h"

#include "platform/core/RuntimeError.h"

namespace kpcontrols {

platform::com::Ref<platform::com::Object> FernGrid3::create()
{
    return platform::com::Ref<platform::com::Object>(new FernGrid3);
}

// Initialize: one blank column record (the model starts with it) and no row.
FernGrid3::FernGrid3() : LibraryControl(kEventInterfaceId, WindowKind::Framed)
{
    declareMembers();
    m_parts = std::make_unique<GridParts>(*this);
    resetRows();
    m_navigation = std::make_unique<GridNavigation>(*this);
    m_editor = std::make_unique<GridEditor>(*this);
    installInput();
}

// Keys, the current cell and editing serve these members.
void FernGrid3::installInput()
{
    setCanGetFocus(true);
    GridNavigation& navigation = *m_navigation;
    GridEditor& editor = *m_editor;
    m_entry.scrollIntoView = [&navigation] { navigation.scrollIntoView(); };
    m_entry.setTopRow = [&navigation](qint32 row) { navigation.setTopRow(row); };
    m_entry.ensureVisible = [&navigation](qint32 row) { navigation.EnsureVisible(row); };
    m_entry.updateCell = [&editor] { return editor.UpdateCell(); };
    m_entry.editCell = [&editor](qint32 row, qint32 col) { editor.EditCell(row, col); };
    m_entry.toggleEdit = [&editor] { return editor.ToggleEdit(); };
    m_entry.bindControl = [&editor](qint32 col, platform::com::ObjectRef ctrl, qint32 moveControl) {
        editor.BindControl(col, ctrl, moveControl);
    };
    // The editor's keys reach the grid's key handling first.
    editor.txtEdit->PreviewKeyDown = [&navigation](qint16& code, qint16 shift) { navigation.KeyDown(code, shift); };
    editor.txtEdit->PreviewKeyPress = [&navigation](qint16& character) { navigation.KeyPress(character); };
    editor.txtEdit->PreviewKeyUp = [&navigation](qint16& code, qint16 shift) { navigation.KeyUp(code, shift); };
}

FernGrid3::~FernGrid3() = default;

void FernGrid3::initProperties()
{
    m_props = GridProperties{};
    m_props.Font = ambientFont();
    m_model.setCacheIncrement(10);
    UserControl::setBackColor(m_props.BackColorBkg);
    UserControl::setBorderStyle(m_props.BorderStyle);
    if (m_entry.calcMetrics)
        m_entry.calcMetrics();
    // Every instance in a running host takes window messages and has bars,
    // a new one as well as a restored one.
    if (ambientUserMode() && m_entry.goLive)
        m_entry.goLive();
}

void FernGrid3::resize()
{
    if (m_entry.layoutScrollBars)
        m_entry.layoutScrollBars();
    // A grown grid shows the rows that now fit.
    RefreshOrDefer();
}

void FernGrid3::terminate()
{
    // Nothing that fails here may reach the host.
    if (m_entry.terminate)
        runSuppressingErrors({m_entry.terminate});
}

void FernGrid3::keyDown(qint16& keyCode, qint16 shift)
{
    m_navigation->KeyDown(keyCode, shift);
}

void FernGrid3::keyPress(qint16& keyAscii)
{
    m_navigation->KeyPress(keyAscii);
}

void FernGrid3::keyUp(qint16& keyCode, qint16 shift)
{
    m_navigation->KeyUp(keyCode, shift);
}

void FernGrid3::resetRows()
{
    m_model.reset();
    if (m_editor)
        m_editor->cellGone();
    if (m_entry.resetPointerState)
        m_entry.resetPointerState();
}

// ---- Repaint and commit requests ---------------------------------------------

void FernGrid3::DrawGrid(bool bForceRedraw)
{
    ++m_requests.drawGrid;
    if (bForceRedraw)
        ++m_requests.drawGridForced;
    if (m_entry.drawGrid)
        m_entry.drawGrid(bForceRedraw);
}

void FernGrid3::RefreshOrDefer()
{
    ++m_requests.refreshOrDefer;
    if (m_entry.refreshOrDefer)
        m_entry.refreshOrDefer();
}

void FernGrid3::Refresh()
{
    ++m_requests.refresh;
    if (m_entry.refresh)
        m_entry.refresh();
}

// Without an editor there is never an open edit to refuse.
bool FernGrid3::UpdateCell()
{
    ++m_requests.updateCell;
    return m_entry.updateCell ? m_entry.updateCell() : true;
}

} // namespace kpcontrols
