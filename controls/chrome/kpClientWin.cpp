/*
 * Implements a bar holding a side band, a splitter picture and a kpWinTabs strip. The constructor
 * builds the strip as a constituent with the designed font and sends its Click events to
 * kpWT_Click, which raises them again as FormTabClick. Host calls that load, activate or remove a
 * child window become AddForm, SetForm and RemoveForm calls on the strip; loading also restyles
 * and places the window. m_sbWidth is the one piece of shared state. layout reads it on resize,
 * show and every SBWidth change to place the splitter and the strip.
 */
#include "controls/chrome/kpClientWin.h"

#include "controls/chrome/WinTabPictures.h"
#include "controls/chrome/kpWinTabs.h"
#include "controls/library/ConstituentClasses.h"
#include "controls/library/DesignedFont.h"
#include "platform/core/Rounding.h"
#include "platform/core/RuntimeError.h"
#include "platform/core/VariantConvert.h"
#include "platform/forms/MousePointer.h"

namespace kpcontrols {

using platform::Variant;
namespace forms = platform::forms;

namespace {

constexpr platform::OleColor kWhite{0xFFFFFF};
// The design extent, 458 x 26 pixels.
constexpr double kDesignWidth = 6870;
constexpr double kDesignHeight = 390;
// A design place for the strip that the first layout replaces.
const QRect kDesignedStrip(4, 0, 2, 25);
// The splitter's design size; its width of 6 is kept and used by layout.
const QRect kDesignedSplitter(0, 0, 6, 107);

// The strip's stored settings in the design: the font, once.
const platform::PropertyBag& designedStripSettings()
{
    // Built once, on the first call, and shared by every instance. Being static, it outlives each
    // strip that is handed its address.
    static const platform::PropertyBag bag = [] {
        platform::PropertyBag b;
        b.writeProperty(QStringLiteral("Font"), Variant(designedFont()));
        return b;
    }();
    return bag;
}

// The splitter: four shades from left to right, stretched.
QImage splitterPicture()
{
    // A 4 x 1 strip that imgBR stretches over the splitter's full area.
    QImage picture(4, 1, QImage::Format_RGB32);
    const QRgb shades[] = {0xFFE9E9E9, 0xFFECECEC, 0xFFEEEEEE, 0xFFEFEFEF};
    for (int x = 0; x < 4; ++x)
        picture.setPixel(x, 0, shades[x]);
    return picture;
}

} // namespace

kpClientWin::kpClientWin()
    : LibraryControl(kEventInterfaceId),
      kpWT(*this, constituentClass(QStringLiteral("kpControls4.kpWinTabs")), QStringLiteral("kpWT"), -1,
           &designedStripSettings(), [this](platform::com::MemberId n, platform::com::Arguments& args) {
               // Only Click reaches this class; every other strip event is dropped here.
               if (n == kpWinTabs::Click)
                   kpWT_Click(args);
           })
{
    UserControl::setBackColor(kWhite);
    // A starting place only; layout moves the strip to the right of the band.
    kpWT.move(kDesignedStrip.left(), kDesignedStrip.top(), kDesignedStrip.width(), kDesignedStrip.height());
    kpWT.setVisible(true);

    // A left-right sizing pointer marks the splitter as something to drag sideways.
    imgBR.setMousePointer(platform::forms::PointerKind::SizeWE);
    imgBR.setStretch(true);
    imgBR.setPicture(splitterPicture());
    imgBR.move(kDesignedSplitter.left(), kDesignedSplitter.top(), kDesignedSplitter.width(),
               kDesignedSplitter.height());
    Image1.setStretch(true);
    Image1.setPicture(wintab::stripBackground());
    // A fixed 1333 x 24 background that layout never moves or resizes.
    Image1.move(0, 0, 1333, 24);
    addPart(&imgBR);
    addPart(&Image1);

    setExtent(kDesignWidth, kDesignHeight);
}

kpClientWin::~kpClientWin() = default;

platform::com::Ref<platform::com::Object> kpClientWin::create()
{
    return platform::com::Ref<platform::com::Object>(static_cast<platform::com::Control*>(new kpClientWin));
}

// ---- Child windows ------------------------------------------------------------

void kpClientWin::SetChildStyle(forms::WindowHandle window)
{
    // Each window's own style is transformed; taking the first window's
    // style for every later one would give them another window's bits.
    const auto style = static_cast<quint32>(forms::getWindowLong(window, forms::kStyleIndex));
    // Clears 0x00C40100 and sets 0x40000040. For example, a style of 0x16CF0000 becomes 0x160B0000
    // after the mask and 0x560B0040 after the OR.
    forms::setWindowLong(window, forms::kStyleIndex,
                         static_cast<qint32>((style & ~kClearedStyleBits) | kChildStyleBits));
}

// iRight and iBottom go where the width and height belong in setWindowPos.
void kpClientWin::placeWindow(forms::WindowHandle window, qint16 iTop, qint16 iLeft, qint16 iRight,
                              qint16 iBottom)
{
    // Top of the stacking order, activated, in the parent's client
    // coordinates for a child window.
    forms::setWindowPos(window, forms::kTopOfStack, iLeft, iTop, iRight, iBottom, 0);
}

void kpClientWin::LoadChildWindow(forms::WindowHandle /*ParentHwnd*/, const forms::WindowHandle& WinhWnd,
                                  const QString& sFormName, const QString& sFormCaption, qint16 iTop, qint16 iLeft,
                                  qint16 iRight, qint16 iBottom)
{
    // The tab is added and then selected before the window is restyled and moved, so the strip
    // shows the new form first.
    platform::com::Arguments add{Variant(sFormName), Variant(sFormCaption)};
    kpWT.call(kpWinTabs::idAddForm, add);
    platform::com::Arguments set{Variant(sFormName)};
    kpWT.call(kpWinTabs::idSetForm, set);
    SetChildStyle(WinhWnd);
    placeWindow(WinhWnd, iTop, iLeft, iRight, iBottom);
}

// Selects the tab only; no window is moved or activated here.
void kpClientWin::SetActiveWindow(const QString& sFormName)
{
    platform::com::Arguments set{Variant(sFormName)};
    kpWT.call(kpWinTabs::idSetForm, set);
}

// Removes the tab only; the window itself is not touched.
void kpClientWin::RemoveChildWindow(const QString& sFormName)
{
    platform::com::Arguments remove{Variant(sFormName)};
    kpWT.call(kpWinTabs::idRemoveForm, remove);
}

// Moves the window without touching its style or the strip.
void kpClientWin::ResizeClientWin(const forms::WindowHandle& WinhWnd, qint16 iTop, qint16 iLeft, qint16 iRight,
                                  qint16 iBottom)
{
    placeWindow(WinhWnd, iTop, iLeft, iRight, iBottom);
}

void kpClientWin::kpWT_Click(platform::com::Arguments& args)
{
    // Copies: the host's handler changes nothing of the strip.
    platform::com::Arguments copies{args.at(0), args.at(1)};
    // The host receives only the first two of the strip's arguments.
    raiseEvent(FormTabClick, copies);
}

// ---- SBWidth and layout -------------------------------------------------------

void kpClientWin::setSBWidth(qint16 width)
{
    // Clamped to 0 through the bar's width: -5 becomes 0, and 900 on a 458-pixel bar becomes 458.
    // The host is notified before the new layout.
    qint16 v = width;
    if (v < 0)
        v = 0;
    if (v > widthInPixels())
        v = widthInPixels();
    m_sbWidth = v;
    notifyChanged(QStringLiteral("SBWidth"));
    layout();
}

void kpClientWin::resize()
{
    layout();
}

void kpClientWin::show()
{
    layout();
}

void kpClientWin::layout()
{
    // With the splitter 6 wide and s = 150, the splitter starts at x = 146 and the strip at x =
    // 152.
    const int s = m_sbWidth;
    runSuppressingErrors({
        // The splitter covers columns s - 4 to s + 1 over the full height.
        [&] { imgBR.move(s - imgBR.width() + 2, 0, imgBR.width(), heightInPixels()); },
        [&] {
            // On a 458-pixel bar with s = 150, the strip starts at 152 and is 306 wide; its height
            // is left as it was.
            const qint16 left = platform::toInt16(s + 2);
            kpWT.move(left, 0, platform::toInt16(widthInPixels() - left));
        },
    });
}

// ---- Stored settings ----------------------------------------------------------

void kpClientWin::initProperties()
{
    // A new instance starts with no side band, so the strip starts two pixels in from the left.
    m_sbWidth = 0;
}

// A missing SBWidth reads as 0.
void kpClientWin::readProperties(const platform::PropertyBag& bag)
{
    // Not clamped and not laid out: a stored width wider than the bar stays.
    m_sbWidth = platform::toInteger(bag.readProperty(QStringLiteral("SBWidth"), Variant(qint16(0))));
}

void kpClientWin::writeProperties(platform::PropertyBag& bag)
{
    // 0 is passed as the default, the same value readProperties falls back to.
    bag.writeProperty(QStringLiteral("SBWidth"), Variant(m_sbWidth), Variant(qint16(0)));
}

} // namespace kpcontrols
