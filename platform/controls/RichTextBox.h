#pragma once

#include <QTextEdit>

#include <functional>

namespace platform {

// A multi-line text box with the forms runtime's view of its text: line
// ends read and written as CR LF, a length that counts them as two
// characters, appends at the end that leave the user's caret alone, and the
// events Click (left button released over the text) and KeyPress (the typed
// character's code in the ANSI code page, raised before the character
// enters the text). A locked box takes no typing but still raises KeyPress.
// Text pasted or dropped into the box raises KeyPress for each of its
// characters as typing them would, a line end as the Enter key's CR; the
// paste key itself raises none.
class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget* parent = nullptr);

    std::function<void()> Click;
    std::function<void(quint8 keyAscii)> KeyPress;

    QString text() const;
    void setText(const QString& text);
    int length() const;
    // The length text adds to a box once appended.
    static int lengthOf(const QString& text);
    void appendText(const QString& text);
    // The caret after the last character with nothing selected, scrolled
    // into view.
    void moveCaretToEnd();
    bool locked() const { return isReadOnly(); }
    void setLocked(bool locked) { setReadOnly(locked); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Raises KeyPress for each character of text; false when a handler
    // destroyed the box.
    bool raiseKeyPresses(const QString& text);
};

} // namespace platform
