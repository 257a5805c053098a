#include "controls/chrome/kpSBCenter.h"

#include "platform/core/Rounding.h"
#include "platform/core/RuntimeError.h"
#include "platform/core/Units.h"
#include "platform/core/VariantConvert.h"

#include <QImage>
#include <QWidget>

#include <utility>

namespace kpcontrols {

using platform::OleColor;
using platform::Variant;
using platform::com::ValueType;

namespace {

constexpr OleColor kWhite{0xFFFFFF};
constexpr qint16 kDefaultMinWidth = 160;

// A strip picture of 4 x 1 pixels, one grey per column from left to right,
// stretched over the strip so that every column is a solid line.
QImage stripPicture(std::initializer_list<QRgb> columns)
{
    QImage picture(static_cast<int>(columns.size()), 1, QImage::Format_RGB32);
    int x = 0;
    for (QRgb c : columns)
        picture.setPixel(x++, 0, c);
    return picture;
}

} // namespace

platform::com::Ref<platform::com::Object> kpSBCenter::create()
{
    return platform::com::Ref<platform::com::Object>(new kpSBCenter);
}

kpSBCenter::kpSBCenter()
    : LibraryControl(kEventInterfaceId),
      m_drag(*this, imgRight, [this] { return m_minWidth; }, [this](qint16 width) { dragTo(width); })
{
    setContainer(true);
    UserControl::setBackColor(kWhite);

    // Both strips are lightest at the panel's outer edge.
    imgRight.setStretch(true);
    imgRight.setPicture(stripPicture({0xE9E9E9, 0xECECEC, 0xEEEEEE, 0xEFEFEF}));
    imgRight.move(260, 0, 4, 107);
    imgLeft.setStretch(true);
    imgLeft.setPicture(stripPicture({0xEFEFEF, 0xEEEEEE, 0xECECEC, 0xE9E9E9}));
    imgLeft.move(0, 0, 4, 107);
    addPart(&imgRight);
    addPart(&imgLeft);

    declareMembers();
    setExtent(kDesignWidth, kDesignHeight);
}

kpSBCenter::~kpSBCenter() = default;

void kpSBCenter::declareMembers()
{
    auto& m = members();
    m = platform::com::DispatchMap(QStringLiteral("_kpSBCenter"), kDefaultInterfaceId);
    m.property(QStringLiteral("MinWidth"), idMinWidth, ValueType::Integer, [this] { return Variant(minWidth()); },
               [this](const Variant& v) { setMinWidth(platform::toInteger(v)); });
}

void kpSBCenter::setMinWidth(qint16 pixels)
{
    m_minWidth = pixels;
    notifyChanged(QStringLiteral("MinWidth"));
}

// ---- Stored settings ----------------------------------------------------------

std::vector<StoredSetting> kpSBCenter::storedSettings()
{
    return {
        {QStringLiteral("MinWidth"), [] { return Variant(kDefaultMinWidth); }, Variant(kDefaultMinWidth),
         [this](const Variant& v) { m_minWidth = platform::toInteger(v); }, [this] { return Variant(m_minWidth); }},
    };
}

void kpSBCenter::initProperties()
{
    m_minWidth = kDefaultMinWidth;
}

// ---- Layout ---------------------------------------------------------------------

void kpSBCenter::resize()
{
    layout();
}

void kpSBCenter::layout()
{
    // The widening runs the layout once more at once (and raises Resize
    // there); this run then goes on with the new width.
    if (widthInPixels() < m_minWidth)
        setExtent(static_cast<float>(m_minWidth * platform::TwipsPerPixel::x()), extentHeight());
    const int height = heightInPixels();
    imgLeft.move(0, 0, imgLeft.width(), height);
    imgRight.move(widthInPixels() - imgRight.width(), 0, imgRight.width(), height);
    raiseEvent(Resize);
}

// ---- Dragging the right edge ----------------------------------------------------

void kpSBCenter::dragTo(qint16 newWidthTwips)
{
    platform::com::Arguments eventArgs{Variant(newWidthTwips)};
    raiseEvent(BeforeResize, eventArgs);
    setExtent(newWidthTwips, extentHeight());
}

} // namespace kpcontrols
