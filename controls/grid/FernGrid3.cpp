#include "controls/grid/FernGrid3.h"

#include "platform/core/RuntimeError.h"

namespace kpcontrols {

platform::com::Ref<platform::com::Object> FernGrid3::create()
{
    return platform::com::Ref<platform::com::Object>(new FernGrid3);
}

// Initialize: one blank column record (the model starts with it) and no row.
FernGrid3::FernGrid3() : LibraryControl(kEventInterfaceId)
{
    declareMembers();
    resetRows();
}

FernGrid3::~FernGrid3() = default;

void FernGrid3::initProperties()
{
    m_props = GridProperties{};
    m_props.Font = ambientFont();
    m_model.setCacheIncrement(10);
    UserControl::setBackColor(m_props.BackColorBkg);
    if (m_entry.calcMetrics)
        m_entry.calcMetrics();
}

void FernGrid3::resize()
{
    if (m_entry.layoutScrollBars)
        m_entry.layoutScrollBars();
}

void FernGrid3::terminate()
{
    // Nothing that fails here may reach the host.
    if (m_entry.terminate)
        runSuppressingErrors({m_entry.terminate});
}

void FernGrid3::resetRows()
{
    m_model.reset();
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
