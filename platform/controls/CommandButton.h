#pragma once

#include <QImage>
#include <QPushButton>

#include <functional>

class QShortcut;

namespace platform {

// A push button of the forms runtime. Its caption may carry an accelerator
// ("&Select": Alt+S presses it); a picture button shows its picture centred,
// beside the caption when it has one. The window's cancel button is pressed
// by Esc from anywhere in its window, whichever control has the focus.
class CommandButton : public QPushButton {
    Q_OBJECT
public:
    explicit CommandButton(const QString& caption = {}, QWidget* parent = nullptr);
    ~CommandButton() override;

    // Runs as an event handler on every press: a click, Space, the
    // accelerator, or Esc for the cancel button.
    std::function<void()> Click;

    QImage picture() const { return m_picture; }
    // A null image takes the picture away.
    void setPicture(const QImage& picture);

    bool isCancel() const { return m_cancel != nullptr; }
    void setCancel(bool cancel);

protected:
    bool event(QEvent* event) override;

private:
    void pressFromShortcut();

    QImage m_picture;
    QShortcut* m_cancel = nullptr;
};

} // namespace platform
