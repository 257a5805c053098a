#pragma once

#include <QPointer>
#include <QString>
#include <functional>

namespace platform::forms {

// The runtime's timer part: while enabled with an interval above 0 it raises
// its Timer event every Interval milliseconds on the services clock, so
// tests drive it in virtual time. Its handler is not re-entered by its own
// next tick. A control's timer names the control's window as its owner:
// once the control's termination has begun, its ticks run no handler.
class Timer {
public:
    explicit Timer(const QString& name = {}, const QObject* owner = nullptr);
    ~Timer();

    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    const QString& name() const { return m_name; }

    // 0 to 65535 milliseconds; 0 stops the ticks without disabling. Another
    // value raises error 380. A new interval starts counting afresh.
    int interval() const { return m_interval; }
    void setInterval(int milliseconds);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isRunning() const { return m_id != 0; }

    std::function<void()> onTimer;

private:
    void restart();
    void stop();
    void tick();

    QString m_name;
    QPointer<const QObject> m_owner;
    int m_interval = 0;
    bool m_enabled = true;
    int m_id = 0;
};

} // namespace platform::forms
