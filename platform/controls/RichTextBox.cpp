#include "platform/controls/RichTextBox.h"

#include "platform/core/Windows1252.h"
#include "platform/forms/EventDispatch.h"

#include <QKeyEvent>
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

void RichTextBox::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    if (KeyPress && !typed.isEmpty()) {
        QPointer<RichTextBox> self(this);
        for (QChar c : typed) {
            const quint8 code = quint8(windows1252::encodeChar(c).value_or('?'));
            forms::runEventHandler(this, [&] { KeyPress(code); });
            if (!self)
                return;
        }
    }
    QTextEdit::keyPressEvent(event);
}

void RichTextBox::mouseReleaseEvent(QMouseEvent* event)
{
    QPointer<RichTextBox> self(this);
    QTextEdit::mouseReleaseEvent(event);
    if (self && Click && event->button() == Qt::LeftButton)
        forms::runEventHandler(this, Click);
}

} // namespace platform
