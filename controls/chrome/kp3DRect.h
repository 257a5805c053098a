#pragma once

#include "controls/library/LibraryControl.h"
#include "platform/forms/Line.h"

namespace kpcontrols {

// A framed rectangle: a face colour and four one-pixel edges, each with a
// colour of its own. Its design gives a raised look (white left and top,
// light grey bottom and right edges on a &HF5F5F5 face), which a new
// instance keeps: it runs nothing of its own when it is new.
class kp3DRect final : public LibraryControl {
public:
    static constexpr platform::com::Guid kClassId =
        platform::com::Guid::literal("{C09C30AA-3DB4-4143-B6F6-889988054645}");
    static constexpr platform::com::Guid kDefaultInterfaceId =
        platform::com::Guid::literal("{140DA204-176D-4D0C-9AC1-61999789894F}");
    static constexpr platform::com::Guid kEventInterfaceId =
        platform::com::Guid::literal("{C835A3A9-F59F-4D72-AC33-27137BC9B825}");

    enum MemberId : platform::com::MemberId {
        idColor1 = 0x68030004,
        idColor2 = 0x68030003,
        idColor3 = 0x68030002,
        idColor4 = 0x68030001,
        idBackColor = 0x68030000,
    };

    static constexpr double kDesignWidth = 4650;
    static constexpr double kDesignHeight = 1500;

    static platform::com::Ref<platform::com::Object> create();
    kp3DRect();
    ~kp3DRect() override;

    // Edges: 1 left, 2 top, 3 bottom, 4 right.
    platform::OleColor color(int edge) const { return edgeLine(edge).borderColor(); }
    void setColor(int edge, platform::OleColor color);
    platform::OleColor backColor() const { return UserControl::backColor(); }
    void setBackColor(platform::OleColor color);

    const platform::forms::Line& edgeLine(int edge) const;

protected:
    void resize() override;

    // No looks: the rectangle takes no input.
    void showNormalLook() override {}
    void showHoverLook() override {}
    void showPressedLook() override {}
    void raiseClick() override {}

private:
    void declareMembers();
    std::vector<StoredSetting> storedSettings() override;
    platform::forms::Line& edgeLine(int edge);
    void layout();

    platform::forms::Line Line3{QStringLiteral("Line3")};
    platform::forms::Line Line4{QStringLiteral("Line4")};
    platform::forms::Line Line1{QStringLiteral("Line1")};
    platform::forms::Line Line2{QStringLiteral("Line2")};
};

} // namespace kpcontrols
