#pragma once

#include "controls/library/LibraryControl.h"
#include "platform/core/DateValue.h"
#include "platform/forms/Constituent.h"

#include <memory>

namespace platform {
class DatePicker;
class OptionGroup;
} // namespace platform

namespace kpcontrols {

class kpMonthView;
class kpYearView;

// A range of dates chosen as one day, one month or one year: three option
// buttons choose the view, a date picker, a month chooser and a year
// chooser hold the choice, and MinDate and MaxDate give the first and last
// day of the range.
class kpDatePicker : public LibraryControl {
public:
    static constexpr platform::com::Guid kClassId =
        platform::com::Guid::literal("{B1E213C6-C812-4C19-B755-C17341EF9B76}");
    static constexpr platform::com::Guid kDefaultInterfaceId =
        platform::com::Guid::literal("{B5B65C08-F32B-4B23-ACDD-B31AEF774EE4}");
    static constexpr platform::com::Guid kEventInterfaceId =
        platform::com::Guid::literal("{3126C248-315F-4662-B15D-691A871BC52D}");

    enum Event { Change = 1 };

    enum MemberId : platform::com::MemberId {
        idBackColor = 0x68030004,
        idEnabled = 0x68030003,
        idMinDate = 0x68030002,
        idMaxDate = 0x68030001,
        idViewIndex = 0x68030000,
    };

    // The views, numbered as their option buttons and choosers.
    enum View : qint16 { DateView = 0, MonthView = 1, YearView = 2 };

    kpDatePicker();
    ~kpDatePicker() override;

    static platform::com::Ref<platform::com::Object> create();

    void setBackColorProperty(platform::OleColor color);
    bool enabled() const { return isEnabled(); }
    void setEnabledProperty(bool enabled);
    platform::Date minDate();
    void setMinDate(platform::Date date);
    platform::Date maxDate();
    void setMaxDate(platform::Date date);
    qint16 viewIndex() const { return m_viewIndex; }
    void setViewIndex(qint16 view);
    qint16 SelectedViewIndex() const;

    // The parts, for hosts of tests and pictures.
    platform::OptionGroup& options() const { return *optDate; }
    platform::DatePicker& datePicker() const { return *dtpByDate; }
    kpMonthView& monthView() const;
    kpYearView& yearView() const;

protected:
    std::vector<StoredSetting> storedSettings() override;
    void initProperties() override;
    void show() override;
    void resize() override;
    void paint(platform::gdi::DeviceContext& dc) override;

    void showNormalLook() override {}
    void showHoverLook() override {}
    void showPressedLook() override {}
    void raiseClick() override {}

private:
    void declareMembers();
    platform::Date firstDayOfView(platform::Date kept) const;
    platform::Date lastDayOfView(platform::Date kept) const;
    // Moves the chooser of the selected view to the date.
    void chooseDate(platform::Date date);
    // The choosers' enabled states for the selected view.
    void enableChooserOf(int view);

    void optDate_Click(int index);

    std::unique_ptr<platform::OptionGroup> optDate;
    platform::DatePicker* dtpByDate;
    platform::forms::Constituent kpMV;
    platform::forms::Constituent kpYV;
    platform::Date m_minDate;
    platform::Date m_maxDate;
    qint16 m_viewIndex = 0;
};

} // namespace kpcontrols
