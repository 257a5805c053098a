#pragma once

#include "platform/core/Variant.h"

#include <QRadioButton>

#include <functional>
#include <vector>

namespace platform {

// Option buttons of one group, indexed from 0, as the runtime's control
// array of option buttons on one container: selecting one clears the others.
// Click(index) comes whenever a button becomes selected, by the user or by
// the program, and when the program selects the button already selected.
class OptionGroup {
public:
    explicit OptionGroup(QWidget* parent);
    ~OptionGroup();
    OptionGroup(const OptionGroup&) = delete;
    OptionGroup& operator=(const OptionGroup&) = delete;

    // Adds the button of the next index.
    QRadioButton& add(const QString& caption);
    int count() const { return int(m_buttons.size()); }
    QRadioButton& button(int index) const { return *m_buttons.at(std::size_t(index)); }

    bool value(int index) const { return button(index).isChecked(); }
    // Selecting raises Click; clearing a selected button leaves the group
    // without a selection.
    void setValue(int index, bool selected);

    OleColor backColor(int index) const;
    void setBackColor(int index, OleColor color);

    std::function<void(int index)> Click;

private:
    void raiseClick(int index);

    QWidget* m_parent;
    std::vector<QRadioButton*> m_buttons;
    std::vector<OleColor> m_backColors;
};

} // namespace platform
