#include "app/editor/EndOfRunTimer.h"

#include "app/loader/MainSurface.h"
#include "app/editor/XTimer.h"

namespace ostrel {

EndOfRunTimer::EndOfRunTimer(MainSurface& surface) : m_surface(surface), m_timer(XTimer::create())
{
    m_timer->setInterval(kInterval);
    m_timer->setTickHandler([this] { TMPrg_Timer(); });
}

EndOfRunTimer::~EndOfRunTimer()
{
    // The timer table keeps a running timer alive; its tick must not reach
    // a window that is gone.
    m_timer->setTickHandler({});
    m_timer->setEnabled(false);
}

void EndOfRunTimer::start()
{
    m_timer->setEnabled(true);
}

void EndOfRunTimer::restart()
{
    m_timer->setEnabled(false);
    m_timer->setEnabled(true);
}

bool EndOfRunTimer::running() const
{
    return m_timer->Enabled();
}

void EndOfRunTimer::TMPrg_Timer()
{
    if (m_hold && m_hold()) {
        m_timer->setEnabled(false);
        return;
    }
    m_surface.setProgressValue(0);
    m_timer->setEnabled(false);
    m_surface.setStatusText(QStringLiteral("Ready..."));
    m_surface.setProgramButtonEnabled(true);
}

} // namespace ostrel
