/*
 * Manages radio buttons on one parent widget, with auto-exclusion, a background colour for each
 * index and one Click callback. The parent widget owns the buttons. Each button's toggled signal
 * raises Click only when the button turns on. Clearing, whether by exclusion or through setValue,
 * therefore raises nothing.
 */
#include "platform/controls/OptionButton.h"

#include "platform/core/OleColor.h"
#include "platform/forms/EventDispatch.h"

namespace platform {

OptionGroup::OptionGroup(QWidget* parent) : m_parent(parent) {}

OptionGroup::~OptionGroup() = default;

QRadioButton& OptionGroup::add(const QString& caption)
{
    const int index = count();
    auto* button = new QRadioButton(caption, m_parent);
    button->setAutoExclusive(true);
    // The index is captured when the button is added, and the button is the connection's context,
    // so the connection ends with it.
    QObject::connect(button, &QAbstractButton::toggled, button, [this, index](bool on) {
        if (on)
            raiseClick(index);
    });
    m_buttons.push_back(button);
    // Each new button starts with the same stored colour, applied at once.
    m_backColors.push_back(OleColor(0x8000000F));
    setBackColor(index, m_backColors.back());
    return *button;
}

void OptionGroup::setValue(int index, bool selected)
{
    QRadioButton& target = button(index);
    if (!selected) {
        // An exclusive group refuses to clear its selected button.
        target.setAutoExclusive(false);
        target.setChecked(false);
        target.setAutoExclusive(true);
        return;
    }
    // setChecked(true) on a button already checked emits no toggle, so Click is raised directly.
    if (target.isChecked())
        raiseClick(index);
    else
        target.setChecked(true);
}

OleColor OptionGroup::backColor(int index) const
{
    // at() throws std::out_of_range for an index outside the group.
    return m_backColors.at(std::size_t(index));
}

void OptionGroup::setBackColor(int index, OleColor color)
{
    m_backColors.at(std::size_t(index)) = color;
    QRadioButton& target = button(index);
    QPalette palette = target.palette();
    palette.setColor(QPalette::Window, toQColor(color));
    palette.setColor(QPalette::Button, toQColor(color));
    target.setPalette(palette);
    // Without auto-fill, the Window colour set above would not be painted behind the button.
    target.setAutoFillBackground(true);
}

void OptionGroup::raiseClick(int index)
{
    // With no handler set, nothing runs; the button is passed as the event's source.
    if (Click)
        forms::runEventHandler(&button(index), [&] { Click(index); });
}

} // namespace platform
