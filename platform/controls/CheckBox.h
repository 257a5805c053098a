#pragma once

#include <QAbstractButton>

namespace platform {

// A check box in the forms runtime's graphical style: a button with its
// caption centred that stays pressed in while ticked. A click or Space
// ticks and unticks it.
class CheckBox : public QAbstractButton {
    Q_OBJECT
public:
    explicit CheckBox(const QString& caption, QWidget* parent = nullptr);

    bool ticked() const { return isChecked(); }
    void setTicked(bool ticked) { setChecked(ticked); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace platform
