#pragma once

#include "controls/library/LibraryControl.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"
#include "platform/forms/Timer.h"

#include <QPointer>

namespace kpcontrols {

// One panel of an accordion: a container for controls of its host under a
// caption bar 23 pixels high. A release on the caption toggles the panel
// between expanded (grown to MaxHeight in a short animation, or at once)
// and contracted (the height of the bar). The bar shows a picture per state
// and a hover picture, with the hand pointer on the host while the cursor
// is over it; the pin at its right end flips AutoContract.
class kpSideTab final : public LibraryControl {
public:
    static constexpr platform::com::Guid kClassId =
        platform::com::Guid::literal("{F12196EF-27EE-42B6-935A-9FCD5C43FFC5}");
    static constexpr platform::com::Guid kDefaultInterfaceId =
        platform::com::Guid::literal("{8717272A-ECD5-4B7E-A7B5-4C544F6CE8B7}");
    static constexpr platform::com::Guid kEventInterfaceId =
        platform::com::Guid::literal("{DEB76157-0348-4A74-A8B3-C1F475E3EA6F}");

    enum Event {
        CaptionMouseUp = 1,
        CompleteContract = 2,
        CompleteExpand = 3,
        Resize = 4,
        CaptionClick = 5,
        Click = 6,
        BeforeExpand = 7,
    };

    enum MemberId : platform::com::MemberId {
        idCaption = 0x68030012,
        idFont = platform::com::kFontMemberId,
        idFontBold = 0x68030011,
        idFontItalic = 0x68030010,
        idFontName = 0x6803000F,
        idFontSize = 0x6803000E,
        idFontStrikethru = 0x6803000D,
        idFontUnderline = 0x6803000C,
        idForeColor = 0x6803000B,
        idMaxHeight = 0x6803000A,
        idExpanded = 0x68030009,
        idResizeAni = 0x68030008,
        idBorderColor = 0x68030007,
        idAutoExpand = 0x68030006,
        idHideExpand = 0x60030028,
        idEnabled = 0x68030005,
        idContainedControls = 0x68030004,
        idContractedForeColor = 0x68030003,
        idExpandedForeColor = 0x68030002,
        idBackColor = 0x68030001,
        idAutoContract = 0x68030000,
    };

    static constexpr double kDesignWidth = 5040;
    static constexpr double kDesignHeight = 5355;
    // The spin between two steps of an expansion, in milliseconds.
    static constexpr quint32 kStepSpin = 4;

    static platform::com::Ref<platform::com::Object> create();
    kpSideTab();
    ~kpSideTab() override;

    QString caption() const { return lblCaption.caption(); }
    void setCaption(const QString& caption);
    QFont font() const { return lblCaption.font(); }
    void setFont(const QFont& font);
    using LibraryControl::fontBold;
    using LibraryControl::fontItalic;
    using LibraryControl::fontName;
    using LibraryControl::fontSize;
    using LibraryControl::fontStrikethru;
    using LibraryControl::fontUnderline;
    using LibraryControl::setFontBold;
    using LibraryControl::setFontItalic;
    using LibraryControl::setFontName;
    using LibraryControl::setFontSize;
    using LibraryControl::setFontStrikethru;
    using LibraryControl::setFontUnderline;
    platform::OleColor foreColor() const { return lblCaption.foreColor(); }
    void setForeColor(platform::OleColor color);
    // Twips.
    qint16 maxHeight() const { return m_maxHeight; }
    void setMaxHeight(qint16 twips);
    // The expanded flag, set by expansions and contractions, not by the
    // panel's real height. Any true value expands, false contracts; in a
    // design environment the put raises error 387.
    bool expanded() const { return m_expanded; }
    void setExpanded(bool expand);
    bool resizeAni() const { return m_resizeAni; }
    void setResizeAni(bool animate);
    platform::OleColor borderColor() const { return shpBorder.borderColor(); }
    void setBorderColor(platform::OleColor color);
    bool autoExpand() const { return m_autoExpand; }
    void setAutoExpand(bool autoExpand);
    // Toggles the panel; sends no change notification.
    void HideExpand();
    // Switches the contained controls; the panel itself stays enabled.
    bool enabled() const { return m_enabledFlag; }
    void setEnabledProperty(bool enabled);
    platform::OleColor contractedForeColor() const { return m_contractedForeColor; }
    void setContractedForeColor(platform::OleColor color);
    platform::OleColor expandedForeColor() const { return m_expandedForeColor; }
    void setExpandedForeColor(platform::OleColor color);
    platform::OleColor backColor() const { return UserControl::backColor(); }
    void setBackColor(platform::OleColor color);
    bool autoContract() const { return m_autoContract; }
    void setAutoContract(bool autoContract);

    // The inner parts, for tests that look at the layout and the looks.
    const platform::forms::PictureBox& captionBar() const { return *bgCaption; }
    const platform::forms::Label& captionPart() const { return lblCaption; }
    const platform::forms::Image& barBackgroundPart() const { return imgTitleBG; }
    const platform::forms::Image& pinPart() const { return imgPin; }
    const platform::forms::Shape& borderPart() const { return shpBorder; }
    const platform::forms::Timer& hoverTimer() const { return timerMouse; }

protected:
    void initProperties() override;
    void resize() override;
    void show() override;

    void showNormalLook() override;
    void showHoverLook() override;
    void showPressedLook() override {}
    void raiseClick() override {}

private:
    enum class Spin { DispatchOnce, DispatchEveryTurn };

    void declareMembers();
    std::vector<StoredSetting> storedSettings() override;
    void layout();
    void expand(bool showPictureAtStart, Spin spin);
    // Grows the panel to MaxHeight in steps; false when it was there already.
    bool growInSteps(Spin spin);
    void contract();
    void caption_MouseUp(const platform::forms::MouseArgs& args);

    QPointer<platform::forms::PictureBox> bgCaption;
    // In the caption bar, top first.
    platform::forms::Image imgPin{QStringLiteral("imgPin")};
    platform::forms::Label lblCaption{QStringLiteral("lblCaption")};
    platform::forms::Image imgTitleBG{QStringLiteral("imgTitleBG")};
    // On the control's surface, top first.
    platform::forms::Image imgsPin0{QStringLiteral("imgsPin(0)")};
    platform::forms::Image imgsPin1{QStringLiteral("imgsPin(1)")};
    platform::forms::Image imgHand{QStringLiteral("imgHand")};
    platform::forms::Image imgbg3{QStringLiteral("imgbg3")};
    platform::forms::Image imgbg1{QStringLiteral("imgbg1")};
    platform::forms::Image imgbg2{QStringLiteral("imgbg2")};
    platform::forms::Shape shpBorder{QStringLiteral("shpBorder")};
    platform::forms::Timer timerMouse{QStringLiteral("timerMouse"), surface()};

    qint16 m_maxHeight = 0;
    bool m_expanded = false;
    bool m_resizeAni = false;
    bool m_autoExpand = false;
    bool m_enabledFlag = false;
    platform::OleColor m_contractedForeColor{0};
    platform::OleColor m_expandedForeColor{0};
    bool m_autoContract = false;
    QFont m_ownFont;
};

} // namespace kpcontrols
