#pragma once

#include <QComboBox>

#include <functional>

namespace platform {

// A drop-down list (the user picks an item and cannot type), or a drop-down
// combo whose text the user may also type, with the forms runtime's events:
// Click on every change of the selection, by the user or by the program; LostFocus when the focus leaves it,
// delivered only after the handler that caused the loss has returned, so a handler that hides the focused
// list finishes before LostFocus runs.
class ComboBox : public QComboBox {
    Q_OBJECT
public:
    enum class Kind { DropDownList, DropDownCombo };
    explicit ComboBox(QWidget* parent = nullptr, Kind kind = Kind::DropDownList);

    std::function<void()> Click;
    std::function<void()> LostFocus;

    // The selected item's text, "" without a selection; in a drop-down
    // combo the text shown, typed or not.
    QString text() const { return currentText(); }
    // Selects the item that equals `value` exactly; no selection when none does.
    void setText(const QString& value);
    int listIndex() const { return currentIndex(); }

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool focusIsInOwnDropDown() const;
};

} // namespace platform
