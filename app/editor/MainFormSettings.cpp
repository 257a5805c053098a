/*
 * Builds the PropertyBag that each main-window control instance reads when the window loads it.
 * Each public function fills a fresh bag with fixed values plus the caller's caption, pictures and
 * extent, and returns it by value. Two helpers turn an OLE colour number into a Variant and a
 * name, size and weight into a QFont.
 */
#include "app/editor/MainFormSettings.h"

#include "platform/core/OleColor.h"

#include <QFont>

namespace ostrel::MainFormSettings {

namespace {

// Wraps the number as an OleColor so that the bag holds it as a colour rather than a plain
// integer.
platform::Variant colour(std::uint32_t ole)
{
    return QVariant::fromValue(platform::OleColor(ole));
}

QFont font(const char* name, double points, bool bold)
{
    // The point size is set as a fraction because 8.25 is not a whole size.
    QFont f(QString::fromLatin1(name));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

} // namespace

platform::PropertyBag toolButton(const QString& caption, const QImage& picture, const QImage& disabled,
                                 double width, double height)
{
    platform::PropertyBag bag;
    bag.writeProperty(QStringLiteral("Picture"), picture);
    bag.writeProperty(QStringLiteral("DisabledPicture"), disabled);
    bag.writeProperty(QStringLiteral("Caption"), caption);
    // BackColor, BgColorNormal and BgColorDisabled share one value; only the hover colour differs.
    bag.writeProperty(QStringLiteral("BackColor"), colour(0xF5F5F5));
    bag.writeProperty(QStringLiteral("ForeColor"), colour(0x404040));
    bag.writeProperty(QStringLiteral("BgColorNormal"), colour(0xF5F5F5));
    bag.writeProperty(QStringLiteral("BgColorHover"), colour(0xFFFFFF));
    bag.writeProperty(QStringLiteral("BgColorDisabled"), colour(0xF5F5F5));
    bag.writeProperty(QStringLiteral("FontName"), QStringLiteral("Tahoma"));
    bag.writeProperty(QStringLiteral("FontBold"), true);
    bag.setExtent(width, height);
    return bag;
}

platform::PropertyBag captionStrip(const QString& caption, double width)
{
    platform::PropertyBag bag;
    bag.writeProperty(QStringLiteral("Color1"), colour(0xFF0000));
    bag.writeProperty(QStringLiteral("Color2"), colour(0xF5F5F5));
    bag.writeProperty(QStringLiteral("Caption"), caption);
    bag.writeProperty(QStringLiteral("Font"), font("Verdana", 8.25, true));
    bag.writeProperty(QStringLiteral("ForeColor"), colour(0xFFFFFF));
    bag.setExtent(width, kCaptionStripHeight);
    return bag;
}

platform::PropertyBag sidePanel(double width, double height)
{
    platform::PropertyBag bag;
    // Written as a 16-bit integer rather than as an int.
    bag.writeProperty(QStringLiteral("minwidth"), QVariant::fromValue(qint16(180)));
    bag.setExtent(width, height);
    return bag;
}

platform::PropertyBag paletteTab(double width, double height)
{
    // One QFont feeds the Font property and also the separate FontName and FontSize entries, so
    // the two cannot disagree. The family comes from that same object, and the size 8.25 is stored
    // as a float.
    const QFont caption = font("Tahoma", 8.25, true);
    platform::PropertyBag bag;
    bag.writeProperty(QStringLiteral("Caption"), QStringLiteral("Components "));
    bag.writeProperty(QStringLiteral("Font"), caption);
    bag.writeProperty(QStringLiteral("FontBold"), true);
    bag.writeProperty(QStringLiteral("FontName"), caption.family());
    bag.writeProperty(QStringLiteral("FontSize"), platform::Variant(float(caption.pointSizeF())));
    bag.writeProperty(QStringLiteral("ForeColor"), colour(0x0A0AAC));
    // Written as a 16-bit integer, like the side panel's minwidth.
    bag.writeProperty(QStringLiteral("MaxHeight"), QVariant::fromValue(qint16(2865)));
    bag.writeProperty(QStringLiteral("BorderColor"), colour(0xC5B6A3));
    bag.writeProperty(QStringLiteral("ContractedForeColor"), colour(0x808080));
    bag.writeProperty(QStringLiteral("ExpandedForeColor"), colour(0x926747));
    bag.setExtent(width, height);
    return bag;
}

} // namespace ostrel::MainFormSettings
