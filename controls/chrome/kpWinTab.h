#pragma once

#include "controls/chrome/WinTabPictures.h"
#include "controls/library/LibraryControl.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/Timer.h"

#include <array>

namespace kpcontrols {

// One skinned tab button: a fixed left end, a middle piece stretched to the
// button's width and a fixed right end, with a caption centred over them.
// Its looks are selected, normal and hover; Value says whether it is the
// selected tab. A click anywhere on it raises Click. The tab strip builds
// its tabs from it.
class kpWinTab : public LibraryControl {
public:
    static constexpr platform::com::Guid kClassId =
        platform::com::Guid::literal("{4E9253FD-168D-4867-B974-BE46F74EFED1}");
    static constexpr platform::com::Guid kDefaultInterfaceId =
        platform::com::Guid::literal("{A61456FD-F51A-4D03-9B04-19D256C662CE}");
    static constexpr platform::com::Guid kEventInterfaceId =
        platform::com::Guid::literal("{C112432C-4468-4779-98C4-59E6F2699E52}");

    enum Event { Click = 1 };

    enum MemberId : platform::com::MemberId {
        idCaption = 0x68030002,
        idFont = platform::com::kFontMemberId,
        idForeColor = 0x68030001,
        idValue = 0x68030000,
    };

    kpWinTab();
    ~kpWinTab() override;

    // A new instance for the library's class factory.
    static platform::com::Ref<platform::com::Object> create();

    QString caption() const { return lblCaption.caption(); }
    void setCaption(const QString& caption);
    QFont font() const { return lblCaption.font(); }
    void setFont(const QFont& font);
    platform::OleColor foreColor() const { return lblCaption.foreColor(); }
    void setForeColor(platform::OleColor color);
    bool value() const { return m_selected; }
    void setValue(bool selected);

    // The caption's boldness as a member of its font object changes it: at
    // once, with no layout and no notification. The tab strip marks the
    // current tab so.
    void setCaptionBold(bool bold);

    // The look the slices show now.
    wintab::Look shownLook() const { return m_shownLook; }

    // The inner parts, for hosts of tests that look at the layout.
    const platform::forms::Image& leftPart() const { return imgLeft[0]; }
    const platform::forms::Image& centerPart() const { return imgCenter[0]; }
    const platform::forms::Image& rightPart() const { return imgRight[0]; }
    const platform::forms::Label& captionPart() const { return lblCaption; }
    const platform::forms::Timer& hoverTimer() const { return timerMouse; }

protected:
    void initProperties() override;
    void readProperties(const platform::PropertyBag& bag) override;
    void writeProperties(platform::PropertyBag& bag) override;
    void resize() override;

    void showNormalLook() override;
    void showHoverLook() override;
    void showPressedLook() override;
    void raiseClick() override;

private:
    void declareMembers();
    void designSlices();
    void showLook(wintab::Look look);
    void showRestingLook();
    void startHover();
    void pollHover();
    void press();
    void release();
    void layout();

    platform::forms::Timer timerMouse{QStringLiteral("timerMouse"), surface()};
    std::array<platform::forms::Image, 4> imgLeft{platform::forms::Image(QStringLiteral("imgLeft")),
                                                  platform::forms::Image(QStringLiteral("imgLeft")),
                                                  platform::forms::Image(QStringLiteral("imgLeft")),
                                                  platform::forms::Image(QStringLiteral("imgLeft"))};
    std::array<platform::forms::Image, 4> imgCenter{platform::forms::Image(QStringLiteral("imgCenter")),
                                                    platform::forms::Image(QStringLiteral("imgCenter")),
                                                    platform::forms::Image(QStringLiteral("imgCenter")),
                                                    platform::forms::Image(QStringLiteral("imgCenter"))};
    std::array<platform::forms::Image, 4> imgRight{platform::forms::Image(QStringLiteral("imgRight")),
                                                   platform::forms::Image(QStringLiteral("imgRight")),
                                                   platform::forms::Image(QStringLiteral("imgRight")),
                                                   platform::forms::Image(QStringLiteral("imgRight"))};
    platform::forms::Image imgHand{QStringLiteral("imgHand")};
    platform::forms::Label lblCaption{QStringLiteral("lblCaption")};

    bool m_selected = false;
    bool m_pressed = false;
    wintab::Look m_shownLook = wintab::Normal;
};

} // namespace kpcontrols
