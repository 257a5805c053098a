#include "platform/controls/RichTextBox.h"

#include "platform/core/Windows1252.h"
#include "platform/forms/EventDispatch.h"
#include "platform/forms/KeyCodes.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>

namespace platform {

namespace {

// The document keeps one paragraph break where the text holds CR LF (or a
// lone CR or LF).
QString toParagraphs(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
}

QString RichTextBox::text() const
{
    return toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void RichTextBox::setText(const QString& text)
{
    setPlainText(toParagraphs(text));
}

int RichTextBox::length() const
{
    // Every paragraph break reads as CR LF; the document counts it once and
    // adds one for its final paragraph's end.
    const QTextDocument* doc = document();
    return doc->characterCount() - 1 + doc->blockCount() - 1;
}

int RichTextBox::lengthOf(const QString& text)
{
    const QString paragraphs = toParagraphs(text);
    return int(paragraphs.size() + paragraphs.count(QLatin1Char('\n')));
}

void RichTextBox::appendText(const QString& text)
{
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    end.insertText(toParagraphs(text));
}

void RichTextBox::moveCaretToEnd()
{
    QTextCursor caret = textCursor();
    caret.movePosition(QTextCursor::End);
    setTextCursor(caret);
    ensureCursorVisible();
}

bool RichTextBox::raiseKeyPresses(const QString& text)
{
    QPointer<RichTextBox> self(this);
    for (QChar c : text) {
        const quint8 code = quint8(windows1252::encodeChar(c).value_or('?'));
        forms::runEventHandler(this, [&] { KeyPress(code); });
        if (!self)
            return false;
    }
    return true;
}

void RichTextBox::keyPressEvent(QKeyEvent* event)
{
    // The text control would enter a command key's letter.
    if (forms::isCommandKey(event)) {
        event->ignore();
        return;
    }
    // The paste key's own control character is not typed: the pasted text is.
    if (KeyPress && forms::typesCharacter(event) && !event->matches(QKeySequence::Paste) &&
        !raiseKeyPresses(event->text()))
        return;
    QTextEdit::keyPressEvent(event);
}

void RichTextBox::mouseReleaseEvent(QMouseEvent* event)
{
    QPointer<RichTextBox> self(this);
    QTextEdit::mouseReleaseEvent(event);
    if (self && Click && event->button() == Qt::LeftButton)
        forms::runEventHandler(this, Click);
}

void RichTextBox::insertFromMimeData(const QMimeData* source)
{
    // Every route that brings text in (the paste key, the context menu, the
    // middle button, a drop) ends here; it must tell the host as typing does.
    if (KeyPress && !isReadOnly() && source->hasText()) {
        // Enter types CR alone, and the box keeps one paragraph break for a line end.
        const QString typed = toParagraphs(source->text()).replace(QLatin1Char('\n'), QLatin1Char('\r'));
        if (!raiseKeyPresses(typed))
            return;
    }
    QTextEdit::insertFromMimeData(source);
}

} // namespace platform
