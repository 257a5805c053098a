#pragma once

#include "controls/library/LibraryControl.h"
#include "platform/forms/Line.h"
#include "platform/forms/WindowHandles.h"

namespace kpcontrols {

// An etched horizontal separator: two one-pixel lines on top of each
// other, each with its own colour and line style, across the whole width.
// The control keeps itself two pixels high and tells the host its window
// handle. A new instance greets the designer with a message.
class kpLine final : public LibraryControl {
public:
    static constexpr platform::com::Guid kClassId =
        platform::com::Guid::literal("{40DB779C-7AA1-4D44-8CF5-A9057368C79A}");
    static constexpr platform::com::Guid kDefaultInterfaceId =
        platform::com::Guid::literal("{BFEFAAFC-AA64-4A2B-8D04-518D5FA7446D}");
    static constexpr platform::com::Guid kEventInterfaceId =
        platform::com::Guid::literal("{7C7F5337-B940-4C5B-82AD-F797041FDC4D}");

    enum MemberId : platform::com::MemberId {
        idBorderColor1 = 0x68030004,
        idBorderColor2 = 0x68030003,
        idBorderStyle1 = 0x68030002,
        idBorderStyle2 = 0x68030001,
        idHwnd = 0x68030000,
    };

    static constexpr double kDesignWidth = 7140;
    static constexpr double kDesignHeight = 1350;
    // The text of the new-instance message.
    static const QString& newInstanceMessage();

    static platform::com::Ref<platform::com::Object> create();
    kpLine();
    ~kpLine() override;

    // Lines: 1 the top pixel row, 2 the second.
    platform::OleColor borderColor(int line) const { return lineOf(line).borderColor(); }
    void setBorderColor(int line, platform::OleColor color);
    int borderStyle(int line) const { return lineOf(line).borderStyle(); }
    // Error 6 for a value beyond 16 bits, 380 for a style the line does not
    // know; either way the line keeps its style and the host hears nothing.
    void setBorderStyle(int line, const platform::Variant& style);
    platform::forms::WindowHandle hwnd();

    const platform::forms::Line& lineOf(int line) const { return line == 1 ? Line1 : Line2; }

protected:
    void initProperties() override;
    void resize() override;

    // No looks: the separator takes no input.
    void showNormalLook() override {}
    void showHoverLook() override {}
    void showPressedLook() override {}
    void raiseClick() override {}

private:
    void declareMembers();
    std::vector<StoredSetting> storedSettings() override;
    platform::forms::Line& lineOf(int line) { return line == 1 ? Line1 : Line2; }
    void layout();

    platform::forms::Line Line2{QStringLiteral("Line2")};
    platform::forms::Line Line1{QStringLiteral("Line1")};
};

} // namespace kpcontrols
