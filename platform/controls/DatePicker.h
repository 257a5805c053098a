#pragma once

#include "platform/core/DateValue.h"

#include <QDateEdit>

#include <functional>

namespace platform {

// A date picker: a date field in the short date form with a drop-down
// calendar. Its value is a date with a time of day; the user changes the
// day only, the time stays. The range is 1 January 1601 to 31 December
// 9999; a value outside it is refused and the picker keeps its value.
// Change comes when the user changes the date, Click when the user picks a
// day in the calendar; a value set by the program raises neither.
class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr);

    Date value() const { return m_value; }
    // False, and nothing changes, for a date outside the range.
    bool setValue(Date value);

    static Date firstDate();
    static Date lastDate();

    std::function<void()> Change;
    std::function<void()> Click;

private:
    void userChangedDate(const QDate& date);

    Date m_value;
    bool m_settingValue = false;
};

} // namespace platform
