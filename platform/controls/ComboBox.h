#pragma once

#include <QComboBox>

#include <functional>

namespace platform {

// A drop-down list (the user picks an item and cannot type), or a drop-down
// combo whose text the user may also type, with the forms runtime's events:
// Click on every change of the selection, by the user or by the program; LostFocus when the focus leaves it,
// delivered only after the handler that caused the loss has returned, so a handler that hides the focused
// list finishes before LostFocus runs.
//
// A drop-down combo also has: Change when its text changes by typing or by
// setText; the key events with their arguments by reference (what the
// handler leaves in them is what the combo acts on: a KeyAscii or KeyCode of
// 0 swallows the key); a caret; and Validate before the focus moves on,
// whose cancel keeps the focus in the combo. Typing into the field leaves
// no item selected (listIndex -1) until one is picked again.
class ComboBox : public QComboBox {
    Q_OBJECT
public:
    enum class Kind { DropDownList, DropDownCombo };
    explicit ComboBox(QWidget* parent = nullptr, Kind kind = Kind::DropDownList);

    std::function<void()> Click;
    std::function<void()> LostFocus;
    std::function<void()> Change;
    std::function<void(qint16& keyCode, qint16& shift)> KeyDown;
    std::function<void(qint16& keyAscii)> KeyPress;
    std::function<void(qint16& keyCode, qint16& shift)> KeyUp;
    std::function<void(bool& cancel)> Validate;

    // The selected item's text, "" without a selection; in a drop-down
    // combo the text shown, typed or not.
    QString text() const { return currentText(); }
    // A drop-down list selects the item that equals `value` exactly, no
    // selection when none does. A drop-down combo shows `value` in its
    // field, leaves no item selected and raises Change.
    void setText(const QString& value);
    // The selected item; -1 for none, also after typing.
    int listIndex() const { return m_typed ? -1 : currentIndex(); }
    // Selects an item (-1: none); Click when the selection changes.
    void setListIndex(int index);
    // Removes every item; the text goes too, without Click or Change.
    void clearList();
    // Adds items without selecting one (Qt would select the first item
    // added to an empty list).
    void addListItems(const QStringList& texts);

    // The caret in the field at `position` with nothing selected.
    void setCaret(int position);
    int caretPosition() const;
    int selectionLength() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool focusIsInOwnDropDown() const;
    bool filterKey(QKeyEvent& event);
    void handleFocusOut(Qt::FocusReason reason);

    bool m_typed = false;
    bool m_silent = false;
};

} // namespace platform
