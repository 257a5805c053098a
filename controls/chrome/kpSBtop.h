#pragma once

#include "controls/chrome/EdgeDrag.h"
#include "controls/library/LibraryControl.h"
#include "platform/forms/Image.h"

namespace kpcontrols {

// The head of a side bar: a strip 63 pixels high made of a left end with a
// rounded corner, a middle piece stretched over the width and a right end
// that the user drags, as on the side-bar panel, never below the minimum
// width. It holds controls of its host, and keeps a size state that the
// host sets and reads and that is announced on every put; the bar's look
// does not depend on it.
class kpSBtop final : public LibraryControl {
public:
    static constexpr platform::com::Guid kClassId =
        platform::com::Guid::literal("{C19730FB-DD48-4900-9C5A-28214DDFE0DF}");
    static constexpr platform::com::Guid kDefaultInterfaceId =
        platform::com::Guid::literal("{222E2868-9641-4BAC-A8F6-72F827335C95}");
    static constexpr platform::com::Guid kEventInterfaceId =
        platform::com::Guid::literal("{DED93A3A-CCEC-4E0B-8489-2FF801D04FB4}");

    // eSizeState
    enum SizeState : qint32 { ssContracted = 0, ssExpanded = 1 };
    enum Event { SizeChange = 1, Resize = 2 };
    enum MemberId : platform::com::MemberId { idSizeState = 0x68030001, idMinWidth = 0x68030000 };

    static constexpr double kDesignWidth = 3945;
    static constexpr double kDesignHeight = 945;
    static constexpr int kHeightInPixels = 63;

    static platform::com::Ref<platform::com::Object> create();
    kpSBtop();
    ~kpSBtop() override;

    // Any 32-bit value, stored and announced unchanged, also when it is the
    // one held already.
    qint32 sizeState() const { return m_sizeState; }
    void setSizeState(qint32 state);
    // Pixels; 0 or less imposes no minimum. Takes effect at the next layout
    // or drag step.
    qint16 minWidth() const { return m_minWidth; }
    void setMinWidth(qint16 pixels);

    bool isDragging() const { return m_drag.isDragging(); }
    const platform::forms::Image& rightPart() const { return imgRight; }
    const platform::forms::Image& leftPart() const { return imgLeft; }
    const platform::forms::Image& centerPart() const { return imgCenter; }

protected:
    void initProperties() override;
    void resize() override;

    // No hover or press look.
    void showNormalLook() override {}
    void showHoverLook() override {}
    void showPressedLook() override {}
    void raiseClick() override {}

private:
    void declareMembers();
    std::vector<StoredSetting> storedSettings() override;
    void layout();
    // An accepted drag step only sets the width; its layout raises Resize.
    void dragTo(qint16 newWidthTwips);

    platform::forms::Image imgRight{QStringLiteral("imgRight")};
    platform::forms::Image imgLeft{QStringLiteral("imgLeft")};
    platform::forms::Image imgCenter{QStringLiteral("imgCenter")};

    qint16 m_minWidth = 0;
    qint32 m_sizeState = ssContracted;
    EdgeDrag m_drag;
};

} // namespace kpcontrols
