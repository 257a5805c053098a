#pragma once

#include "controls/library/LibraryControl.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/Line.h"
#include "platform/forms/Timer.h"

#include <memory>

namespace kpcontrols {

// A flat button for a menu bar: a click, or Enter while it has the focus,
// pops up a menu the host assigned, its top-left corner at the button's
// bottom-left corner. Three looks (normal, hover, down), each a background
// and a one-pixel border colour the host chooses, and a centred caption.
// The host hears Click just before the menu opens.
class kpMenu final : public LibraryControl {
public:
    static constexpr platform::com::Guid kClassId =
        platform::com::Guid::literal("{80DB70FE-1B28-4374-A941-3137F536C799}");
    static constexpr platform::com::Guid kDefaultInterfaceId =
        platform::com::Guid::literal("{175B6661-2B44-423E-B1BF-5C43186FB52D}");
    static constexpr platform::com::Guid kEventInterfaceId =
        platform::com::Guid::literal("{A62C13BE-3AA0-4D15-AC2A-5D2F79B87C8B}");

    enum Event { Click = 1 };
    enum MemberId : platform::com::MemberId {
        idShowPopUp = 0x60030010,
        idBackColor = 0x68030009,
        idMenu = 0x68030008,
        idForeColor = 0x68030007,
        idFont = platform::com::kFontMemberId,
        idCaption = 0x68030006,
        idBorderColorHover = 0x68030005,
        idBorderColorNormal = 0x68030004,
        idBorderColorDown = 0x68030003,
        idBackColorHover = 0x68030002,
        idBackColorNormal = 0x68030001,
        idBackColorDown = 0x68030000,
    };
    enum class Look { Normal, Hover, Down };

    static constexpr double kDesignWidth = 5025;
    static constexpr double kDesignHeight = 1425;

    static platform::com::Ref<platform::com::Object> create();
    kpMenu();
    ~kpMenu() override;

    // Pops up the assigned menu under the button, with the down look while
    // it is open; nothing without a menu.
    void ShowPopUp();

    platform::OleColor backColor() const { return UserControl::backColor(); }
    void setBackColor(platform::OleColor color);
    // A menu object of the host, or nothing; anything else raises error 13
    // and keeps the menu held.
    platform::com::ObjectRef menu() const { return m_menu; }
    void setMenu(const platform::Variant& menu);
    platform::OleColor foreColor() const { return lblCaption->foreColor(); }
    void setForeColor(platform::OleColor color);
    QFont font() const { return lblCaption->font(); }
    void setFont(const QFont& font);
    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    // Colours of the looks, used at the next change of look.
    platform::OleColor colour(Look look, bool border) const;
    void setColour(Look look, bool border, platform::OleColor color);

    Look look() const { return m_look; }
    bool isMenuOpen() const { return m_menuOpen; }
    const platform::forms::Label& captionPart() const { return *lblCaption; }
    const platform::forms::Timer& hoverTimer() const { return timerMouse; }

protected:
    void initProperties() override;
    void resize() override;
    void show() override;
    void gotFocus() override;
    void lostFocus() override;
    void keyPress(qint16& keyAscii) override;

    void showNormalLook() override { PaintNormal(); }
    void showHoverLook() override { PaintHover(); }
    void showPressedLook() override { PaintDown(); }
    void raiseClick() override {}

private:
    void declareMembers();
    std::vector<StoredSetting> storedSettings() override;
    void layout();
    void paintLook(Look look);
    void PaintNormal();
    void PaintHover();
    void PaintDown();
    void pollHover();
    // Release: Click, then the menu, then the normal look.
    void releasePress();

    platform::forms::Timer timerMouse{QStringLiteral("timerMouse"), surface()};
    platform::forms::Line Line4{QStringLiteral("Line4")};
    platform::forms::Line Line3{QStringLiteral("Line3")};
    platform::forms::Line Line2{QStringLiteral("Line2")};
    platform::forms::Line Line1{QStringLiteral("Line1")};
    platform::forms::Image imgHand{QStringLiteral("imgHand")};
    // Created when the control initialises, as the design does not hold it.
    std::unique_ptr<platform::forms::Label> lblCaption;

    QString m_caption;
    platform::OleColor m_borderHover{0};
    platform::OleColor m_borderNormal{0};
    platform::OleColor m_borderDown{0};
    platform::OleColor m_backHover{0};
    platform::OleColor m_backNormal{0};
    platform::OleColor m_backDown{0};
    platform::com::ObjectRef m_menu;
    bool m_pressedFlag = false;
    bool m_menuOpen = false;
    // Whether the hand on the host is the button's own, put there by a
    // hover that has not ended yet.
    bool m_handShown = false;
    Look m_look = Look::Normal;
};

} // namespace kpcontrols
