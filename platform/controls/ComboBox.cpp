#include "platform/controls/ComboBox.h"

#include "platform/forms/EventDispatch.h"

#include <QAbstractItemView>
#include <QApplication>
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

bool ComboBox::focusIsInOwnDropDown() const
{
    const QWidget* focus = QApplication::focusWidget();
    const QWidget* dropDown = view() ? view()->window() : nullptr;
    return focus && dropDown && dropDown != window() && (focus == dropDown || dropDown->isAncestorOf(focus));
}

void ComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    // Opening the drop-down keeps the focus with the list as far as the
    // program is concerned, also where the window system hands the focus to
    // the drop-down's own list instead of reporting a pop-up; so does another
    // window becoming active (a message box, another program).
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason ||
        focusIsInOwnDropDown())
        return;
    QPointer<ComboBox> self(this);
    forms::DispatchScope::whenHandlersReturn([self] {
        if (self)
            raiseEvent(self->LostFocus);
    });
}

} // namespace platform
