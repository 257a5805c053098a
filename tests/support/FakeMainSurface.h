#pragma once

#include "app/loader/Compiler.h"
#include "app/loader/MainSurface.h"

#include <QStringList>

#include <vector>

namespace ostrel::testing {

// The main window's surface as plain values, with a record of every status
// text in order so that tests can see messages that were replaced.
class FakeMainSurface : public MainSurface {
public:
    QString caption() const override { return m_caption; }
    void setCaption(const QString& caption) override { m_caption = caption; }

    QString statusText() const override { return m_status; }
    void setStatusText(const QString& text) override
    {
        m_status = text;
        statusHistory << text;
    }

    float progressMin() const override { return m_min; }
    float progressMax() const override { return m_max; }
    float progressValue() const override { return m_value; }
    void setProgressMin(float value) override { m_min = value; }
    void setProgressMax(float value) override { m_max = value; }
    void setProgressValue(float value) override { m_value = value; }

    bool programButtonEnabled() const override { return m_programEnabled; }
    void setProgramButtonEnabled(bool enabled) override { m_programEnabled = enabled; }

    bool connectionIconVisible() const override { return m_iconVisible; }
    void setConnectionIconVisible(bool visible) override { m_iconVisible = visible; }

    // As the window shows a refusal when no edit is open: the box at once,
    // then the block.
    void showRefusal(const QString& message, qint16 block) override
    {
        showCompileRefusal(message);
        if (block >= 0)
            shownBlocks.push_back(block);
    }
    bool refusalWaiting() const override { return false; }

    QStringList statusHistory;
    // Every block shown, in order.
    std::vector<qint16> shownBlocks;

private:
    QString m_caption;
    QString m_status;
    float m_min = 0;
    float m_max = 100;
    float m_value = 0;
    bool m_programEnabled = true;
    bool m_iconVisible = false;
};

} // namespace ostrel::testing
