#include "platform/controls/DatePicker.h"

#include "platform/forms/EventDispatch.h"

#include <QCalendarWidget>
#include <QLocale>

namespace platform {

namespace {

// The locale's short date with the year in four digits, so that the whole
// range reads without a guess at the century.
QString shortDateFormat()
{
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

} // namespace

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    setDisplayFormat(shortDateFormat());
    m_value = datePart(fromQDateTime(QDateTime(date(), QTime(0, 0))));
    connect(this, &QDateEdit::dateChanged, this, &DatePicker::userChangedDate);
    connect(calendarWidget(), &QCalendarWidget::clicked, this, [this] {
        if (Click)
            forms::runEventHandler(this, Click);
    });
}

Date DatePicker::firstDate()
{
    return dateSerial(1601, 1, 1);
}

Date DatePicker::lastDate()
{
    return Date(dateSerial(9999, 12, 31).days + 0.99999);
}

bool DatePicker::setValue(Date value)
{
    // Compared on the line of time: a day before 1900 carries its time of
    // day as a negative fraction.
    const double instant = continuousDays(value);
    if (!(instant >= continuousDays(firstDate()) && instant <= continuousDays(lastDate())))
        return false;
    m_value = value;
    m_settingValue = true;
    const CivilDate day = civilDate(value);
    setDate(QDate(day.year, day.month, day.day));
    m_settingValue = false;
    return true;
}

void DatePicker::userChangedDate(const QDate& date)
{
    if (m_settingValue)
        return;
    m_value = combine(dateSerial(date.year(), date.month(), date.day()), timePart(m_value));
    if (Change)
        forms::runEventHandler(this, Change);
}

} // namespace platform
