#pragma once

#include "controls/library/LibraryControl.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/Shape.h"
#include "platform/forms/Timer.h"

namespace kpcontrols {

// A caption bar for a form without a frame of its own: a strip 375 twips
// high with a one-line caption over its shadow, an outline, and a close
// glyph at its right end that unloads the host form on a left click. The
// input of the bar's own surface reaches the host as events; what lands on
// the caption or the glyph does not. A host may dock it to an edge.
class kpTitleBar final : public LibraryControl {
public:
    static constexpr platform::com::Guid kClassId =
        platform::com::Guid::literal("{8BD0719C-B50C-4A0D-B691-5EC1086112A1}");
    static constexpr platform::com::Guid kDefaultInterfaceId =
        platform::com::Guid::literal("{B27FF75B-122A-40EC-934A-C21A7F666991}");
    static constexpr platform::com::Guid kEventInterfaceId =
        platform::com::Guid::literal("{96FD7E56-4855-4777-86C7-A3B3BD64427A}");

    enum Event { Click = 1, DblClick, KeyDown, KeyPress, KeyUp, MouseDown, MouseMove, MouseUp };
    enum MemberId : platform::com::MemberId {
        idAlignment = 0x68030008,
        idCaption = 0x68030007,
        idFont = platform::com::kFontMemberId,
        idForeColor = 0x68030006,
        idMouseIcon = 0x68030005,
        idMousePointer = 0x68030004,
        idImage = 0x68030003,
        idShadowColor = 0x68030002,
        idBorderColor = 0x68030001,
        idBackColor = 0x68030000,
    };

    static constexpr double kDesignWidth = 8745;
    static constexpr double kHeightTwips = 375;
    static constexpr int kMinWidthInPixels = 100;

    static platform::com::Ref<platform::com::Object> create();
    kpTitleBar();
    ~kpTitleBar() override;

    int alignment() const { return lblCaption.alignment(); }
    void setAlignment(int alignment);
    QString caption() const { return lblCaption.caption(); }
    void setCaption(const QString& caption);
    QFont font() const { return lblCaption.font(); }
    void setFont(const QFont& font);
    platform::OleColor foreColor() const { return lblCaption.foreColor(); }
    void setForeColor(platform::OleColor color);
    QImage mouseIconProperty() const { return mouseIcon(); }
    void setMouseIconProperty(const QImage& icon);
    int mousePointerProperty() const { return mousePointer(); }
    void setMousePointerProperty(int kind);
    QImage image() const { return m_image; }
    void setImage(const QImage& image);
    platform::OleColor shadowColor() const { return lblShadow.foreColor(); }
    void setShadowColor(platform::OleColor color);
    platform::OleColor borderColor() const { return shpBorder.borderColor(); }
    void setBorderColor(platform::OleColor color);
    platform::OleColor backColor() const { return UserControl::backColor(); }
    void setBackColor(platform::OleColor color);

    // The inner parts, for hosts of tests that look at the layout.
    const platform::forms::Image& glyph() const { return imgClose0; }
    const platform::forms::Image& hoverGlyph() const { return imgClose1; }
    const platform::forms::Label& captionPart() const { return lblCaption; }
    const platform::forms::Label& shadowPart() const { return lblShadow; }
    const platform::forms::Shape& borderPart() const { return shpBorder; }
    const platform::forms::Timer& hoverTimer() const { return timerCloseHover; }
    bool isGlyphPressed() const { return m_glyphPressed; }

protected:
    void initProperties() override;
    void readProperties(const platform::PropertyBag& bag) override;
    void writeProperties(platform::PropertyBag& bag) override;
    void resize() override;
    void keyDown(qint16& keyCode, qint16 shift) override;
    void keyPress(qint16& keyAscii) override;
    void keyUp(qint16& keyCode, qint16 shift) override;

    // The bar itself has no looks; the glyph has its own.
    void showNormalLook() override {}
    void showHoverLook() override {}
    void showPressedLook() override {}
    void raiseClick() override {}

private:
    void declareMembers();
    std::vector<StoredSetting> storedSettings() override;
    void forwardSurfaceInput();
    void layout();
    // The glyph's rectangle on the screen, edges inclusive.
    bool cursorOnGlyph() const;
    void imgClose_MouseMove();
    void imgClose_MouseDown(const platform::forms::MouseArgs& args);
    void imgClose_MouseUp(const platform::forms::MouseArgs& args);
    void timerCloseHover_Timer();

    platform::forms::Timer timerCloseHover{QStringLiteral("timerCloseHover"), surface()};
    platform::forms::Image imgClose1{QStringLiteral("imgClose")};
    platform::forms::Label lblShadow{QStringLiteral("lblShadow")};
    platform::forms::Shape shpBorder{QStringLiteral("shpBorder")};
    platform::forms::Image imgClose0{QStringLiteral("imgClose")};
    platform::forms::Label lblCaption{QStringLiteral("lblCaption")};

    bool m_glyphPressed = false;
    QImage m_image;
};

} // namespace kpcontrols
