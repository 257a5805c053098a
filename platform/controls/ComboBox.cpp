#include "platform/controls/ComboBox.h"

#include "platform/forms/EventDispatch.h"

#include <QFocusEvent>
#include <QPointer>

namespace platform {

namespace {

void raiseEvent(const std::function<void()>& handler)
{
    if (handler)
        forms::runEventHandler(handler);
}

} // namespace

ComboBox::ComboBox(QWidget* parent, Kind kind) : QComboBox(parent)
{
    setEditable(kind == Kind::DropDownCombo);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int) { raiseEvent(Click); });
}

void ComboBox::setText(const QString& value)
{
    setCurrentIndex(findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void ComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    // Opening the drop-down keeps the focus with the list as far as the
    // program is concerned.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    QPointer<ComboBox> self(this);
    forms::DispatchScope::whenHandlersReturn([self] {
        if (self)
            raiseEvent(self->LostFocus);
    });
}

} // namespace platform
