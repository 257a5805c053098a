#pragma once

#include "platform/com/Dispatch.h"
#include "platform/com/DispatchMap.h"

#include <vector>

namespace platform::gdi {
class LineDevice;
class PaintTarget;
} // namespace platform::gdi

namespace kpcontrols {

// The gradient painter: paints a linear gradient between two colours at any
// angle as a sweep of parallel one-pixel lines, each in one colour of a ramp
// from Color1 to Color2. It has no window and stores nothing in a host; the
// caption strip makes one for every repaint, and any host may create one.
//
// Angle is in degrees counterclockwise from the positive x axis as seen on
// the screen: 0 runs left to right, 90 bottom to top, 270 top to bottom.
class clsGrad final : public platform::com::Dispatch {
public:
    static constexpr platform::com::Guid kClassId =
        platform::com::Guid::literal("{881FA6C6-C9EC-4624-B0CB-154A73303213}");
    static constexpr platform::com::Guid kDefaultInterfaceId =
        platform::com::Guid::literal("{E9744901-113A-4D89-B26B-0C5C8B0DF024}");

    enum MemberId : platform::com::MemberId {
        idDraw = 0x60030003,
        idBlendColors = 0x60030004,
        idDrawGradient = 0x60030005,
        idColor1 = 0x68030002,
        idColor2 = 0x68030001,
        idAngle = 0x68030000,
    };

    // The title of the box that reports a failed sweep.
    static constexpr const char* kFailureTitle = "GradientRect";

    static platform::com::Ref<platform::com::Object> create();
    clsGrad();

    // Colours are 0x00BBGGRR. A system colour with an index from 0 to 24 is
    // replaced by its current value when set; any other value is kept as it
    // stands.
    qint32 color1() const { return m_color1; }
    void setColor1(qint32 color);
    qint32 color2() const { return m_color2; }
    void setColor2(qint32 color);
    // Reduced modulo 360 when set; a value that is not a finite number
    // counts as 0.
    float angle() const { return m_angle; }
    void setAngle(float degrees);

    // Paints the gradient over the client area of the target's window, with
    // the window's updates locked meanwhile; true when something was drawn.
    // A target that cannot be painted is reported in a message box.
    bool Draw(platform::gdi::PaintTarget* picObj);

    // Paints the gradient over the area from (0, 0), width x height pixels,
    // and returns twice the number of lines drawn, or 0 after a failure,
    // which is reported in a message box titled "GradientRect" before
    // anything is drawn. Areas beyond 16-bit pixel sizes are refused.
    qint32 DrawGradient(platform::gdi::LineDevice& hDc, qint32 lWidth, qint32 lHeight);

    // Fills laRetColors with a ramp of max(lSteps, 2) colours from lColor1 to
    // lColor2 and returns its length. The inner entries step by 1/lSteps of
    // the distance per channel, so the last gap is twice the others.
    static qint32 BlendColors(qint32 lColor1, qint32 lColor2, qint32 lSteps, std::vector<qint32>& laRetColors);

    // com::Dispatch
    platform::Variant invoke(platform::com::MemberId id, platform::com::InvokeKind kind,
                             platform::com::Arguments& args) override;
    std::optional<platform::com::MemberId> memberId(QStringView name) const override;
    const platform::com::InterfaceInfo* typeInfo() const override { return &m_members.info(); }
    void* queryInterface(const platform::com::Guid& iid) noexcept override;

private:
    ~clsGrad() override;
    void declareMembers();
    bool drawObject(platform::com::Object* picObj);

    qint32 m_color1;
    qint32 m_color2;
    float m_angle;
    platform::com::DispatchMap m_members;
};

} // namespace kpcontrols
