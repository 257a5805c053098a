#pragma once

#include "platform/forms/Form.h"
#include "platform/forms/Timer.h"

#include <functional>

namespace ostrel {

// The start-up window: one picture until 3,000 ms after it began to load
// (loading the main window takes part of that time), or until a click or a
// key on it. It puts itself on screen as it loads, before the main window
// loads behind it. Closing it unloads it (its timer stops with it) and shows
// the main window once.
class frmSplash : public platform::forms::Form {
    Q_OBJECT
public:
    static constexpr int kShowMs = 3000;
    // How long the splash waits for the display to show it before it loads
    // the main window all the same; well below kShowMs.
    static constexpr int kPaintWaitMs = 1000;

    // `loadMain` loads the main window without showing it; it runs as the
    // splash loads, with the splash's time already running and the splash
    // already on screen. `showMain` shows the main window; it runs once, when
    // the splash closes.
    frmSplash(const std::function<void()>& loadMain, std::function<void()> showMain);

    platform::forms::Timer& Timer1() { return m_timer1; }
    void Timer1_Timer();

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void closeSplash();

    std::function<void()> m_showMain;
    platform::forms::Timer m_timer1{QStringLiteral("Timer1")};
    bool m_closed = false;
};

} // namespace ostrel
