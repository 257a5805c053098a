#include "app/editor/frmSplash.h"

#include "app/data/FormPictures.h"
#include "platform/core/Units.h"
#include "platform/forms/ShowPainted.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

namespace ostrel {

frmSplash::frmSplash(const std::function<void()>& loadMain, std::function<void()> showMain)
    : m_showMain(std::move(showMain))
{
    setObjectName(QStringLiteral("frmSplash"));
    // No caption, no buttons and no place in the taskbar.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setFixedSize(platform::twipsToPixelsX(7500), platform::twipsToPixelsY(4500));
    auto* picture = new QLabel(this);
    picture->setPixmap(QPixmap::fromImage(FormPictures::splash())
                           .scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    picture->setGeometry(rect());
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::StrongFocus);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    m_timer1.onTimer = [this] { Timer1_Timer(); };
    m_timer1.setInterval(kShowMs);
    m_timer1.setEnabled(true);
    // On screen before the main window loads, which takes most of the
    // start-up: the picture is what tells the user the program has started.
    // No key, click or tick of Timer1 can reach the splash before the main
    // window has loaded: the wait lets no input through and ends long before
    // Timer1 is due.
    platform::forms::showPainted(*this, kPaintWaitMs);
    if (loadMain)
        loadMain();
}

void frmSplash::Timer1_Timer()
{
    closeSplash();
}

void frmSplash::showEvent(QShowEvent* event)
{
    Form::showEvent(event);
    // Window managers do not hand the keyboard to a splash window of their
    // own accord; without it a key press would go nowhere. The request waits
    // for the window to reach the screen.
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
}

void frmSplash::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    closeSplash();
}

void frmSplash::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    closeSplash();
}

void frmSplash::closeSplash()
{
    if (m_closed)
        return;
    m_closed = true;
    m_timer1.setEnabled(false);
    unload();
    if (m_showMain)
        m_showMain();
}

} // namespace ostrel
