#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace platform::forms {

// A window's key preview: the window sees every key meant for any of its
// controls before that control does. A handler that sets the key code (or
// the character) to 0 takes the key: the control never sees it. Key codes
// and shift bits are the runtime's (KeyCodes.h); characters are 8-bit.
class KeyPreview : public QObject {
    Q_OBJECT
public:
    explicit KeyPreview(QWidget& window);
    ~KeyPreview() override;

    std::function<void(qint16& keyCode, qint16 shift)> KeyDown;
    std::function<void(qint16& keyAscii)> KeyPress;
    // Not for auto-repeats.
    std::function<void(qint16& keyCode, qint16 shift)> KeyUp;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether the event goes to its first receiver in the window: the
    // control with the focus, or the window itself when none has it. A key
    // a control leaves passes on to its parents, and is seen once only.
    bool firstReceiverInWindow(QObject* watched) const;
    bool previewPress(QEvent* event);
    bool previewRelease(QEvent* event);

    QPointer<QWidget> m_window;
};

} // namespace platform::forms
