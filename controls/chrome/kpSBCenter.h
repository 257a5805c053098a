#pragma once

#include "controls/chrome/EdgeDrag.h"
#include "controls/library/LibraryControl.h"
#include "platform/forms/Image.h"

namespace kpcontrols {

// The body of a side bar: a white panel that holds controls of its host,
// edged left and right by a shaded strip four pixels wide. The right strip
// is a drag handle that makes the panel wider or narrower, never below the
// minimum width. A host may dock the panel to an edge of its form.
class kpSBCenter final : public LibraryControl {
public:
    static constexpr platform::com::Guid kClassId =
        platform::com::Guid::literal("{2907D857-EC39-418F-979C-2A5AE86959C6}");
    static constexpr platform::com::Guid kDefaultInterfaceId =
        platform::com::Guid::literal("{81127F53-5DB9-40D4-BFC2-F1594D20F5D1}");
    static constexpr platform::com::Guid kEventInterfaceId =
        platform::com::Guid::literal("{B3152092-60EF-4932-AC32-A6A87C3364A2}");

    enum Event { Resize = 1, BeforeResize = 2 };
    enum MemberId : platform::com::MemberId { idMinWidth = 0x68030000 };

    static constexpr double kDesignWidth = 4800;
    static constexpr double kDesignHeight = 3060;

    static platform::com::Ref<platform::com::Object> create();
    kpSBCenter();
    ~kpSBCenter() override;

    // Pixels; 0 or less imposes no minimum. Takes effect at the next layout
    // or drag step.
    qint16 minWidth() const { return m_minWidth; }
    void setMinWidth(qint16 pixels);

    bool isDragging() const { return m_drag.isDragging(); }
    const platform::forms::Image& handlePart() const { return imgRight; }
    const platform::forms::Image& leftEdgePart() const { return imgLeft; }

protected:
    void initProperties() override;
    void resize() override;

    // The panel has no hover or press look.
    void showNormalLook() override {}
    void showHoverLook() override {}
    void showPressedLook() override {}
    void raiseClick() override {}

private:
    void declareMembers();
    std::vector<StoredSetting> storedSettings() override;
    void layout();
    // An accepted drag step: the host hears the new width before it is set.
    void dragTo(qint16 newWidthTwips);

    platform::forms::Image imgRight{QStringLiteral("imgRight")};
    platform::forms::Image imgLeft{QStringLiteral("imgLeft")};

    qint16 m_minWidth = 0;
    EdgeDrag m_drag;
};

} // namespace kpcontrols
