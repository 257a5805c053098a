#pragma once

#include "controls/library/LibraryControl.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"

#include <QPointer>

namespace kpcontrols {

// A caption strip on a two-colour gradient: the gradient painter fills the
// picture box bgMain, which keeps what was painted, and a one-line caption
// sits on it three pixels from the left, centred vertically. The last pixel
// row is left to the control's white background. It raises no events.
class kpGradLine final : public LibraryControl {
public:
    static constexpr platform::com::Guid kClassId =
        platform::com::Guid::literal("{3E9C7BCB-39F0-4C2B-8885-743B392BBB76}");
    static constexpr platform::com::Guid kDefaultInterfaceId =
        platform::com::Guid::literal("{126E73D7-BE07-4C7F-87F3-2EC27A13FDD9}");
    static constexpr platform::com::Guid kEventInterfaceId =
        platform::com::Guid::literal("{B9793B96-BBCC-4B19-BE32-0A48A63EFC24}");

    enum MemberId : platform::com::MemberId {
        idColor1 = 0x68030006,
        idColor2 = 0x68030005,
        idAngle = 0x68030004,
        idAlignment = 0x68030003,
        idCaption = 0x68030002,
        idFont = 0x68030001,
        idForeColor = 0x68030000,
    };

    // The extent a new instance takes, in twips.
    static constexpr double kDesignWidth = 4815;
    static constexpr double kDesignHeight = 1080;

    static platform::com::Ref<platform::com::Object> create();
    kpGradLine();
    ~kpGradLine() override;

    platform::OleColor color1() const { return m_color1; }
    void setColor1(platform::OleColor color);
    platform::OleColor color2() const { return m_color2; }
    void setColor2(platform::OleColor color);
    qint16 angle() const { return m_angle; }
    void setAngle(qint16 degrees);
    int alignment() const { return lblCaption.alignment(); }
    void setAlignment(int alignment);
    QString caption() const { return lblCaption.caption(); }
    void setCaption(const QString& caption);
    QFont font() const { return lblCaption.font(); }
    void setFont(const QFont& font);
    platform::OleColor foreColor() const { return lblCaption.foreColor(); }
    void setForeColor(platform::OleColor color);

    // The inner parts, for tests that look at the layout and the pixels.
    const platform::forms::PictureBox& backgroundPart() const { return *bgMain; }
    const platform::forms::Label& captionPart() const { return lblCaption; }
    // How many times the gradient was painted since the control was made.
    int repaintCount() const { return m_repaints; }

protected:
    void initProperties() override;
    void resize() override;
    void show() override;

    // The strip has no hover or press look.
    void showNormalLook() override {}
    void showHoverLook() override {}
    void showPressedLook() override {}
    void raiseClick() override {}

private:
    void declareMembers();
    std::vector<StoredSetting> storedSettings() override;
    void layout();
    void RepaintGradient();

    QPointer<platform::forms::PictureBox> bgMain;
    platform::forms::Label lblCaption{QStringLiteral("lblCaption")};

    platform::OleColor m_color1{0};
    platform::OleColor m_color2{0};
    qint16 m_angle = 0;
    int m_repaints = 0;
};

} // namespace kpcontrols
