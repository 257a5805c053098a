#pragma once

#include "controls/library/LibraryControl.h"
#include "platform/forms/Constituent.h"
#include "platform/forms/Image.h"
#include "platform/forms/WindowHandles.h"

namespace kpcontrols {

// The library's own bar for a window with a side bar and child windows: a
// band of SBWidth pixels on its left, ended by a splitter picture, and to
// its right a tab strip with one tab per child window the host registers.
// Registering a window adds and selects its tab and makes it a caption-less
// child window placed where the host says. The class is private: it is not
// in the type library and never registered.
class kpClientWin : public LibraryControl {
public:
    // Its events reach the library's own code only; the identifier is ours.
    static constexpr platform::com::Guid kEventInterfaceId =
        platform::com::Guid::literal("{5E1B7C30-2A94-4D1F-8C6E-93A0B4D2F715}");

    enum Event { FormTabClick = 1 };

    // Style bits a child window loses (caption, sizing frame and 0x100) and
    // gains (WS_CHILD and 0x40).
    static constexpr quint32 kClearedStyleBits = 0x00C40100;
    static constexpr quint32 kChildStyleBits = 0x40000040;

    kpClientWin();
    ~kpClientWin() override;

    // A new instance, for the library's own code.
    static platform::com::Ref<platform::com::Object> create();

    // ParentHwnd is not used: a host that wants the window inside another
    // sets its parent itself. iRight and iBottom are the width and height.
    void LoadChildWindow(platform::forms::WindowHandle ParentHwnd, const platform::forms::WindowHandle& WinhWnd,
                         const QString& sFormName, const QString& sFormCaption, qint16 iTop, qint16 iLeft,
                         qint16 iRight, qint16 iBottom);
    void SetActiveWindow(const QString& sFormName);
    void RemoveChildWindow(const QString& sFormName);
    void ResizeClientWin(const platform::forms::WindowHandle& WinhWnd, qint16 iTop, qint16 iLeft, qint16 iRight,
                         qint16 iBottom);

    qint16 sbWidth() const { return m_sbWidth; }
    void setSBWidth(qint16 width);

    // The inner parts, for hosts of tests that look at the layout.
    const platform::forms::Constituent& strip() const { return kpWT; }
    const platform::forms::Image& splitterPart() const { return imgBR; }

protected:
    void initProperties() override;
    void readProperties(const platform::PropertyBag& bag) override;
    void writeProperties(platform::PropertyBag& bag) override;
    void resize() override;
    void show() override;

    // The bar has no looks of its own.
    void showNormalLook() override {}
    void showHoverLook() override {}
    void showPressedLook() override {}
    void raiseClick() override {}

private:
    void SetChildStyle(platform::forms::WindowHandle window);
    void placeWindow(platform::forms::WindowHandle window, qint16 iTop, qint16 iLeft, qint16 iRight, qint16 iBottom);
    void layout();
    void kpWT_Click(platform::com::Arguments& args);

    platform::forms::Constituent kpWT;
    platform::forms::Image imgBR{QStringLiteral("imgBR")};
    platform::forms::Image Image1{QStringLiteral("Image1")};

    qint16 m_sbWidth = 0;
};

} // namespace kpcontrols
