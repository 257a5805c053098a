/*
 * Declares a flat push button built from inner forms parts. Most property getters read straight
 * from those parts: caption, alignment, font and fore colour from lblCaption, the two pictures
 * from imgIcon and imgIcon2, and the border settings from shpBorder. The four per-state background
 * colours and a remembered fore colour sit in fields of the class instead. The font's style
 * members come from LibraryControl through using-declarations rather than being declared again.
 * The protected overrides are LibraryControl's hooks for the normal, hover and pressed looks and
 * for Click, and storedSettings supplies what is saved.
 */
#pragma once

#include "controls/library/LibraryControl.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/Line.h"
#include "platform/forms/Shape.h"
#include "platform/forms/Timer.h"

namespace kpcontrols {

// The library's flat push button: an optional icon at its top-left, a
// caption beside it (or centred when the icon leaves no room), a thin
// frame, a background per state and a hand pointer while hovered. It raises
// Click when a mouse button is released over it; no key does.
class kpToolButton : public LibraryControl {
public:
    static constexpr platform::com::Guid kClassId =
        platform::com::Guid::literal("{CE82495D-3881-4F53-A1A2-7F4D129F59C5}");
    static constexpr platform::com::Guid kDefaultInterfaceId =
        platform::com::Guid::literal("{DC7D3CD8-8AD6-4F36-BBF8-17356FA2C43E}");
    static constexpr platform::com::Guid kEventInterfaceId =
        platform::com::Guid::literal("{A7A20567-06F6-4891-B4B2-2146B3D7FCCC}");

    // The number raiseEvent is given for Click, in the same way kpWinTab uses its own Event enum.
    enum Event { Click = 1 };

    // Dispatch ids for the exposed members, counting down from idPicture to idBorderWidth at
    // 0x68030000. A host may call a member by its number, so an id should keep its value and not
    // be given to another member.
    enum MemberId : platform::com::MemberId {
        idPicture = 0x68030014,
        idAlignment = 0x68030013,
        idBackColor = 0x68030012,
        idCaption = 0x68030011,
        idFont = 0x68030010,
        idFontBold = 0x6803000F,
        idFontItalic = 0x6803000E,
        idFontName = 0x6803000D,
        idFontSize = 0x6803000C,
        idFontStrikethru = 0x6803000B,
        idForeColor = 0x6803000A,
        idFontUnderline = 0x68030009,
        idEnabled = 0x68030008,
        idDisabledPicture = 0x68030007,
        idBgColorHover = 0x68030006,
        idBgColorNormal = 0x68030005,
        idBgColorDisabled = 0x68030004,
        idBgColorDown = 0x68030003,
        idBorderColor = 0x68030002,
        idBorderStyle = 0x68030001,
        idBorderWidth = 0x68030000,
    };

    // The caption colour of the disabled look (red 205, green 202, blue 187).
    static constexpr platform::OleColor kDisabledCaptionColor{0xBBCACD};

    kpToolButton();
    ~kpToolButton() override;

    // A new instance for the library's class factory.
    static platform::com::Ref<platform::com::Object> create();

    // Each getter reads the value back from the part that shows it, so the part is the one place
    // that value is kept.
    QImage picture() const { return imgIcon.picture(); }
    void setPicture(const QImage& picture);
    int alignment() const { return lblCaption.alignment(); }
    void setAlignment(int alignment);
    // The back colour is the control's own, read through UserControl, unlike the four per-state
    // colours below.
    platform::OleColor backColor() const { return UserControl::backColor(); }
    void setBackColor(platform::OleColor color);
    QString caption() const { return lblCaption.caption(); }
    void setCaption(const QString& caption);
    QFont font() const { return lblCaption.font(); }
    void setFont(const QFont& font);
    using LibraryControl::fontBold;
    using LibraryControl::fontItalic;
    using LibraryControl::fontName;
    using LibraryControl::fontSize;
    using LibraryControl::fontStrikethru;
    using LibraryControl::setFontBold;
    using LibraryControl::setFontItalic;
    using LibraryControl::setFontName;
    using LibraryControl::setFontSize;
    using LibraryControl::setFontStrikethru;
    platform::OleColor foreColor() const { return lblCaption.foreColor(); }
    void setForeColor(platform::OleColor color);
    using LibraryControl::fontUnderline;
    using LibraryControl::setFontUnderline;
    // Enabled reads the control's own enabled state through isEnabled, while its setter has the
    // separate name setEnabledProperty.
    bool enabled() const { return isEnabled(); }
    void setEnabledProperty(bool enabled);
    QImage disabledPicture() const { return imgIcon2.picture(); }
    void setDisabledPicture(const QImage& picture);
    // The per-state colours are held only in fields, and each getter returns what was last set, 0
    // before that.
    platform::OleColor bgColorHover() const { return m_hoverColor; }
    void setBgColorHover(platform::OleColor color);
    platform::OleColor bgColorNormal() const { return m_normalColor; }
    void setBgColorNormal(platform::OleColor color);
    platform::OleColor bgColorDisabled() const { return m_disabledColor; }
    void setBgColorDisabled(platform::OleColor color);
    platform::OleColor bgColorDown() const { return m_downColor; }
    void setBgColorDown(platform::OleColor color);
    platform::OleColor borderColor() const { return shpBorder.borderColor(); }
    void setBorderColor(platform::OleColor color);
    int borderStyle() const { return shpBorder.borderStyle(); }
    // The style is set from a Variant, so the setter has to convert it, but it is read back as the
    // int that shpBorder holds.
    void setBorderStyle(const platform::Variant& style);
    int borderWidth() const { return shpBorder.borderWidth(); }
    void setBorderWidth(int width);

    // The inner parts, for hosts of tests that look at the layout.
    const platform::forms::Label& captionPart() const { return lblCaption; }
    const platform::forms::Image& iconPart() const { return imgIcon; }
    const platform::forms::Image& disabledIconPart() const { return imgIcon2; }
    const platform::forms::Shape& borderPart() const { return shpBorder; }
    const platform::forms::Timer& hoverTimer() const { return timerMouse; }

protected:
    void initProperties() override;
    void resize() override;

    void showNormalLook() override;
    void showHoverLook() override;
    void showPressedLook() override;
    void raiseClick() override;

private:
    void declareMembers();
    // Saved settings are supplied as a list of StoredSetting entries rather than through
    // readProperties and writeProperties, which kpWinTab overrides instead.
    std::vector<StoredSetting> storedSettings() override;
    void layout();

    // The timer needs surface(), a LibraryControl member, so it can only be built after the base
    // class; as the first member it is also built before every part below.
    platform::forms::Timer timerMouse{QStringLiteral("timerMouse"), surface()};
    platform::forms::Line ll{QStringLiteral("ll")};
    platform::forms::Line lr{QStringLiteral("lr")};
    platform::forms::Shape shpBorder{QStringLiteral("shpBorder")};
    platform::forms::Image imgHand{QStringLiteral("imgHand")};
    platform::forms::Image imgIcon2{QStringLiteral("imgIcon2")};
    platform::forms::Label lblCaption{QStringLiteral("lblCaption")};
    platform::forms::Image imgIcon{QStringLiteral("imgIcon")};

    // All five colours start at 0, and m_rememberedForeColor has no getter or setter here.
    platform::OleColor m_hoverColor{0};
    platform::OleColor m_normalColor{0};
    platform::OleColor m_disabledColor{0};
    platform::OleColor m_downColor{0};
    platform::OleColor m_rememberedForeColor{0};
};

} // namespace kpcontrols
