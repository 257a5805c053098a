#include "platform/controls/ComboBox.h"

#include "platform/controls/KeyArguments.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/Validation.h"
#include "platform/core/Windows1252.h"
#include "platform/forms/EventDispatch.h"
#include "platform/forms/KeyCodes.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace platform {

namespace {

void raiseEvent(const QObject* source, const std::function<void()>& handler)
{
    if (handler)
        forms::runEventHandler(source, handler);
}

} // namespace

ComboBox::ComboBox(QWidget* parent, Kind kind) : QComboBox(parent)
{
    setEditable(kind == Kind::DropDownCombo);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int) {
        m_typed = false;
        if (!m_silent)
            raiseEvent(this, Click);
    });
    if (QLineEdit* field = lineEdit()) {
        // The runtime's combo neither completes nor adds what is typed.
        setCompleter(nullptr);
        setInsertPolicy(QComboBox::NoInsert);
        field->installEventFilter(this);
        connect(field, &QLineEdit::textEdited, this, [this] {
            m_typed = true;
            raiseEvent(this, Change);
        });
    }
}

void ComboBox::setText(const QString& value)
{
    if (!isEditable()) {
        setCurrentIndex(findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive));
        return;
    }
    m_typed = true;
    setEditText(value);
    raiseEvent(this, Change);
}

void ComboBox::setListIndex(int index)
{
    if (index == listIndex())
        return;
    if (index >= 0 && index == currentIndex()) {
        // Picked again after typing: Qt sees no change of the selection.
        m_typed = false;
        setEditText(itemText(index));
        raiseEvent(this, Click);
        return;
    }
    m_typed = false;
    setCurrentIndex(index);
}

void ComboBox::clearList()
{
    m_silent = true;
    clear();
    if (isEditable())
        setEditText({});
    m_typed = false;
    m_silent = false;
}

void ComboBox::addListItems(const QStringList& texts)
{
    // Qt selects the first item added to an empty list; the runtime adds
    // without selecting.
    const bool wasEmpty = count() == 0;
    const QString shown = currentText();
    m_silent = true;
    addItems(texts);
    if (wasEmpty) {
        setCurrentIndex(-1);
        if (isEditable())
            setEditText(shown);
    }
    m_silent = false;
}

void ComboBox::setCaret(int position)
{
    if (QLineEdit* field = lineEdit()) {
        field->deselect();
        field->setCursorPosition(position);
    }
}

int ComboBox::caretPosition() const
{
    const QLineEdit* field = lineEdit();
    if (!field)
        return 0;
    return field->hasSelectedText() ? field->selectionStart() : field->cursorPosition();
}

int ComboBox::selectionLength() const
{
    const QLineEdit* field = lineEdit();
    return field ? int(field->selectedText().size()) : 0;
}

bool ComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
        return filterKey(static_cast<QKeyEvent&>(*event));
    return QComboBox::eventFilter(watched, event);
}

bool ComboBox::filterKey(QKeyEvent& event)
{
    QPointer<ComboBox> self(this);
    const qint16 originalCode = qint16(forms::keyCodeOf(event.key()));
    if (event.type() == QEvent::KeyRelease) {
        qint16 code = originalCode;
        qint16 shift = shiftState(event);
        if (KeyUp)
            forms::runEventHandler(this, [&] { KeyUp(code, shift); });
        return !self || code == 0;
    }
    if (KeyDown) {
        qint16 code = originalCode;
        qint16 shift = shiftState(event);
        forms::runEventHandler(this, [&] { KeyDown(code, shift); });
        if (!self || (originalCode != 0 && code == 0))
            return true;
    }
    const qint16 original = keyAscii(event);
    if (original == 0)
        return false;
    qint16 ascii = original;
    if (KeyPress)
        forms::runEventHandler(this, [&] { KeyPress(ascii); });
    if (!self || ascii == 0)
        return true;
    // Enter does nothing more in the runtime's combo: Qt would look the text
    // up in the list and select the match.
    if (ascii == 13)
        return true;
    if (ascii != original) {
        const QString typed(windows1252::decodeByte(char(quint8(ascii))));
        lineEdit()->insert(typed);
        m_typed = true;
        raiseEvent(this, Change);
        return true;
    }
    return false;
}

bool ComboBox::focusIsInOwnDropDown() const
{
    const QWidget* focus = QApplication::focusWidget();
    const QWidget* dropDown = view() ? view()->window() : nullptr;
    return focus && dropDown && dropDown != window() && (focus == dropDown || dropDown->isAncestorOf(focus));
}

void ComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    handleFocusOut(event->reason());
}

void ComboBox::handleFocusOut(Qt::FocusReason reason)
{
    // Opening the drop-down keeps the focus with the list as far as the
    // program is concerned, also where the window system hands the focus to
    // the drop-down's own list instead of reporting a pop-up; so does another
    // window becoming active (a message box, another program).
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || focusIsInOwnDropDown())
        return;
    if (Validation::restoringFocus() || Validation::cancelled(Validate, *this))
        return;
    QPointer<ComboBox> self(this);
    forms::DispatchScope::whenHandlersReturn([self] {
        if (self)
            raiseEvent(self, self->LostFocus);
    });
}

} // namespace platform
