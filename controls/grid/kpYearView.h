/*
 * Declares the year chooser control: its class and interface ids, its event and dispatch-member
 * ids, the default year range, and the property accessors that the dispatch map and the stored
 * settings bind to. The combo, the colour, the back style, the range and the kept year are its
 * only state.
 */
#pragma once

#include "controls/library/LibraryControl.h"

namespace platform {
class ComboBox;
}

namespace kpcontrols {

// A year from a drop-down of the years Min to Max, or typed. The year value
// it keeps is the last one set or loaded; YearVal reads the number the list
// shows.
class kpYearView : public LibraryControl {
public:
    // The id under which ImplementedClasses lists create() as this class's factory.
    static constexpr platform::com::Guid kClassId =
        platform::com::Guid::literal("{090F34C1-0DD0-46E9-A959-B6739B827FB5}");
    static constexpr platform::com::Guid kDefaultInterfaceId =
        platform::com::Guid::literal("{FA161927-CD73-4677-AAF9-2AB493F4879F}");
    static constexpr platform::com::Guid kEventInterfaceId =
        platform::com::Guid::literal("{9E25BBDC-F0B5-4A39-8128-D5023B4A1D52}");

    // The numbers passed to raiseEvent for each event the host can receive.
    enum Event { Click = 1, KeyDown = 2, KeyPress = 3, KeyUp = 4, Change = 5 };

    // The dispatch ids that declareMembers binds to each property and to Refresh.
    enum MemberId : platform::com::MemberId {
        idBackColor = 0x68030007,
        idForeColor = 0x68030006,
        idEnabled = 0x68030005,
        idFont = platform::com::kFontMemberId,
        idBackStyle = 0x68030004,
        idRefresh = 0x6003000E,
        idMin = 0x68030003,
        idMax = 0x68030002,
        idYearVal = 0x68030001,
        idYearToString = 0x68030000,
    };

    // The range a new instance gets, and the range that an impossible stored pair falls back to.
    static constexpr qint16 kDefaultMin = 1900;
    static constexpr qint16 kDefaultMax = 2100;

    kpYearView();
    ~kpYearView() override;

    static platform::com::Ref<platform::com::Object> create();

    void setBackColorProperty(platform::OleColor color);
    // The kept colour that applyForeColor copies into the combo's palette.
    platform::OleColor foreColor() const { return m_foreColor; }
    void setForeColor(platform::OleColor color);
    bool enabled() const { return isEnabled(); }
    void setEnabledProperty(bool enabled);
    QFont font() const;
    void setFont(const QFont& font);
    qint16 backStyle() const { return m_backStyle; }
    void setBackStyle(qint16 style);

    void Refresh();
    qint16 min() const { return m_min; }
    void setMin(qint16 value);
    qint16 max() const { return m_max; }
    void setMax(qint16 value);
    // The number the list's text begins with; 0 for none, and for one
    // beyond the 16-bit range.
    qint16 yearVal() const;
    void setYearVal(qint16 year);
    QString yearToString() const;
    // The value kept for "YearVal".
    qint16 keptYearValue() const { return m_yearValue; }

    // Gives direct access to the combo; changes made through it bypass setYearVal and its Change
    // event.
    platform::ComboBox& yearList() const { return *cmbYear; }

protected:
    std::vector<StoredSetting> storedSettings() override;
    void initProperties() override;
    void show() override;
    void resize() override;

    // The hover and press idioms are unused: the looks stay the same, and Click comes from the
    // combo's own handler.
    void showNormalLook() override {}
    void showHoverLook() override {}
    void showPressedLook() override {}
    void raiseClick() override {}

private:
    void declareMembers();
    void applyForeColor();

    void cmbYear_Click();
    void cmbYear_Change();
    void cmbYear_Validate(bool& cancel);
    void cmbYear_KeyDown(qint16& keyCode, qint16& shift);
    void cmbYear_KeyPress(qint16& keyAscii);
    void cmbYear_KeyUp(qint16& keyCode, qint16& shift);

    platform::ComboBox* cmbYear;
    platform::OleColor m_foreColor{0x80000008};
    qint16 m_backStyle = 1;
    // Both bounds are 0 until initProperties or the stored settings set them.
    qint16 m_min = 0;
    qint16 m_max = 0;
    // Written only by setYearVal and the stored setting; yearVal never reads it.
    qint16 m_yearValue = 0;
};

} // namespace kpcontrols
