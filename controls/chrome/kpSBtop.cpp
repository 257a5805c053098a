/*
 * Builds the head strip of a side bar from three pictures: a left end, a stretched middle and a
 * right end that the user drags to resize the control. The constructor places the pictures, wires
 * the drag helper and declares the SizeState and MinWidth members. Each resize runs layout, which
 * raises the width to MinWidth, forces the height to 63 pixels, puts the right end at the edge,
 * fills the gap with the middle and raises Resize. The drag helper reads the minimum through a
 * lambda and calls dragTo, which only sets the width so that layout does the rest. storedSettings
 * saves and loads both fields, and initProperties resets them.
 */
#include "controls/chrome/kpSBtop.h"

#include "controls/chrome/HeaderBarPictures.h"
#include "platform/core/Units.h"
#include "platform/core/VariantConvert.h"

namespace kpcontrols {

using platform::OleColor;
using platform::Variant;
using platform::com::ValueType;

namespace {

constexpr OleColor kButtonFace{0x8000000F};
constexpr qint16 kDefaultMinWidth = 160;

} // namespace

platform::com::Ref<platform::com::Object> kpSBtop::create()
{
    return platform::com::Ref<platform::com::Object>(static_cast<platform::com::Control*>(new kpSBtop));
}

// m_drag is declared after imgRight and m_minWidth, so both already exist when it is built here
// and its lambdas capture them.
kpSBtop::kpSBtop()
    : LibraryControl(kEventInterfaceId),
      m_drag(*this, imgRight, [this] { return m_minWidth; }, [this](qint16 width) { dragTo(width); })
{
    setContainer(true);
    UserControl::setBackColor(kButtonFace);

    imgRight.setPicture(headerbar::rightEnd());
    imgRight.move(254, 0);
    imgLeft.setPicture(headerbar::leftEnd());
    imgLeft.move(0, 0);
    imgCenter.setStretch(true);
    imgCenter.setPicture(headerbar::middle());
    // These are design positions: the middle runs from x 8 to 255, one pixel into the right end at
    // 254. The first layout replaces them.
    imgCenter.move(8, 0, 247, kHeightInPixels);
    addPart(&imgRight);
    addPart(&imgLeft);
    addPart(&imgCenter);

    declareMembers();
    setExtent(kDesignWidth, kDesignHeight);
}

kpSBtop::~kpSBtop() = default;

void kpSBtop::declareMembers()
{
    auto& m = members();
    // Assigning a fresh map drops any members declared earlier, so this must run before the
    // properties below are added.
    m = platform::com::DispatchMap(QStringLiteral("_kpSBtop"), kDefaultInterfaceId);
    m.property(QStringLiteral("SizeState"), idSizeState, ValueType::Long, [this] { return Variant(sizeState()); },
               [this](const Variant& v) { setSizeState(platform::toLong(v)); });
    m.property(QStringLiteral("MinWidth"), idMinWidth, ValueType::Integer, [this] { return Variant(minWidth()); },
               [this](const Variant& v) { setMinWidth(platform::toInteger(v)); });
}

void kpSBtop::setSizeState(qint32 state)
{
    m_sizeState = state;
    // The change notice goes out before SizeChange, whose only argument is the new value.
    notifyChanged(QStringLiteral("SizeState"));
    platform::com::Arguments args{Variant(m_sizeState)};
    raiseEvent(SizeChange, args);
}

void kpSBtop::setMinWidth(qint16 pixels)
{
    m_minWidth = pixels;
    notifyChanged(QStringLiteral("MinWidth"));
}

// ---- Stored settings ----------------------------------------------------------

std::vector<StoredSetting> kpSBtop::storedSettings()
{
    // Both defaults, ssContracted and 160 pixels, match initProperties.
    return {
        {QStringLiteral("SizeState"), [] { return Variant(qint32(ssContracted)); }, Variant(qint32(ssContracted)),
         [this](const Variant& v) { m_sizeState = platform::toLong(v); }, [this] { return Variant(m_sizeState); }},
        {QStringLiteral("MinWidth"), [] { return Variant(kDefaultMinWidth); }, Variant(kDefaultMinWidth),
         [this](const Variant& v) { m_minWidth = platform::toInteger(v); }, [this] { return Variant(m_minWidth); }},
    };
}

void kpSBtop::initProperties()
{
    // The member initialiser sets 0, so there is no minimum until this runs or a load sets one.
    m_minWidth = kDefaultMinWidth;
    m_sizeState = ssContracted;
}

// ---- Layout ---------------------------------------------------------------------

void kpSBtop::resize()
{
    layout();
}

void kpSBtop::layout()
{
    // Each size change runs the layout once more at once; this run then
    // goes on with the new size.
    if (widthInPixels() < m_minWidth)
        setExtent(static_cast<float>(m_minWidth * platform::TwipsPerPixel::x()), extentHeight());
    // 63 pixels at 15 twips per pixel gives 945 twips, the design height.
    setExtent(extentWidth(), kHeightInPixels * platform::TwipsPerPixel::y());
    imgLeft.move(0, 0);
    imgRight.move(widthInPixels() - imgRight.width(), imgRight.top());
    // A bar narrower than its two ends leaves the middle piece no width.
    const int centerLeft = imgLeft.left() + imgLeft.width();
    imgCenter.move(centerLeft, 0, imgRight.left() - centerLeft, imgCenter.height());
    raiseEvent(Resize);
}

// ---- Dragging the right end -----------------------------------------------------

void kpSBtop::dragTo(qint16 newWidthTwips)
{
    // A failing setExtent is not passed back into the drag helper's mouse handling.
    runSuppressingErrors({[&] { setExtent(newWidthTwips, extentHeight()); }});
}

} // namespace kpcontrols
