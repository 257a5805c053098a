#pragma once

#include <QWidget>

namespace ostrel {

// The condition dialog's thin title strip: the program's own plain grey
// strip with a light border, without caption, close glyph or events. Its
// height stays 375 twips whatever the host sets.
class kpTitleBar2 : public QWidget {
public:
    static constexpr int kHeightTwips = 375;

    explicit kpTitleBar2(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace ostrel
