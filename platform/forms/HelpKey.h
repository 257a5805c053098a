#pragma once

#include <QObject>

#include <functional>

namespace platform::forms {

// F1 in any window of the application runs one handler. A window's own
// shortcuts reach only that window, and dialogs of their own would each need
// one, so the key is taken for the whole application before any window sees
// it. While one exists it is installed; the latest one created answers.
class HelpKey : public QObject {
    Q_OBJECT
public:
    explicit HelpKey(std::function<void()> onHelp);
    ~HelpKey() override;
    HelpKey(const HelpKey&) = delete;
    HelpKey& operator=(const HelpKey&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_onHelp;
};

} // namespace platform::forms
