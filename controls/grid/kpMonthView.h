#pragma once

#include "controls/library/LibraryControl.h"

namespace platform {
class ComboBox;
class TextBox;
class UpDown;
} // namespace platform

namespace kpcontrols {

// A month of a year: a year box with an up-down beside it (1900 to 2200) and
// a drop-down of the twelve month names. It keeps no value of its own; the
// month and the year live in its parts.
class kpMonthView : public LibraryControl {
public:
    static constexpr platform::com::Guid kClassId =
        platform::com::Guid::literal("{1E83BBCA-FBF4-4CBD-8375-3A085DDB0AA6}");
    static constexpr platform::com::Guid kDefaultInterfaceId =
        platform::com::Guid::literal("{7CF978BC-0362-4A0A-B03B-1B5CEEC2EE1E}");
    static constexpr platform::com::Guid kEventInterfaceId =
        platform::com::Guid::literal("{9F92B2A2-44A4-477A-829A-AFA84F0A5A1A}");

    enum Event { Change = 1 };

    enum MemberId : platform::com::MemberId {
        idBackColor = 0x68030005,
        idBackStyle = 0x68030004,
        idMonthVal = 0x68030003,
        idYearVal = 0x68030002,
        idMonthToString = 0x68030001,
        idEnabled = 0x68030000,
    };

    static constexpr qint32 kFirstYear = 1900;
    static constexpr qint32 kLastYear = 2200;

    kpMonthView();
    ~kpMonthView() override;

    static platform::com::Ref<platform::com::Object> create();

    void setBackColorProperty(platform::OleColor color);
    qint16 backStyle() const { return m_backStyle; }
    void setBackStyle(qint16 style);
    // 1 = January ... 12 = December; 0 when no month is selected.
    qint16 monthVal() const;
    // RuntimeError 380 outside 0 to 12.
    void setMonthVal(qint16 month);
    qint32 yearVal() const;
    void setYearVal(qint32 year);
    QString monthToString() const;
    void setMonthToString(const QString& text);
    bool enabled() const { return isEnabled(); }
    void setEnabledProperty(bool enabled);

    // The parts, for hosts of tests and pictures.
    platform::TextBox& yearBox() const { return *txtYear; }
    platform::UpDown& yearUpDown() const { return *updYear; }
    platform::ComboBox& monthList() const { return *cmbMonth; }

    static const QStringList& monthNames();

protected:
    std::vector<StoredSetting> storedSettings() override;
    void show() override;
    void resize() override;

    void showNormalLook() override {}
    void showHoverLook() override {}
    void showPressedLook() override {}
    void raiseClick() override {}

private:
    void declareMembers();
    void raiseChangeWhenEnabled();
    // The current year, kept within the up-down's range.
    qint32 currentYearInRange() const;

    void cmbMonth_Click();
    void cmbMonth_KeyPress(qint16& keyAscii);
    void cmbMonth_LostFocus();
    void cmbMonth_Validate(bool& cancel);
    void updYear_Change();
    void txtYear_Change();
    void txtYear_Validate(bool& cancel);

    platform::TextBox* txtYear;
    platform::UpDown* updYear;
    platform::ComboBox* cmbMonth;
    qint16 m_backStyle = 0;
};

} // namespace kpcontrols
