/*
 * Checks PropertyBag, a store of named control values whose keys match regardless of case but keep
 * the spelling and order of their first write. A write may carry a default: a value equal to it is
 * not stored, and it removes an entry stored earlier. Typed reads convert the stored value or
 * raise a RuntimeError, whose number errorNumber extracts. setExtent keeps a size as the entries
 * _ExtentX and _ExtentY. toText and fromText turn the bag into one tab-separated line per entry
 * and back, naming the failing line on bad input.
 */
#include "platform/core/RuntimeError.h"
#include "platform/forms/PropertyBag.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform;

namespace {

// Runs f and returns the number of the RuntimeError it raises, or 0 when it returns normally, so a
// check for an error number also fails if nothing is raised. Exceptions of other types are not
// caught here and fail the test.
int errorNumber(const std::function<void()>& f)
{
    try {
        f();
    } catch (const RuntimeError& error) {
        return error.number();
    }
    return 0;
}

} // namespace

TEST(PropertyBag, KeysMatchWithoutRegardToCase)
{
    PropertyBag lower;
    lower.writeProperty(QStringLiteral("bgcolordown"), Variant::fromValue(OleColor(0xBBCACD)));
    lower.writeProperty(QStringLiteral("caption"), QStringLiteral("New"));
    PropertyBag mixed;
    mixed.writeProperty(QStringLiteral("BgColorDown"), Variant::fromValue(OleColor(0xBBCACD)));
    mixed.writeProperty(QStringLiteral("Caption"), QStringLiteral("New"));

    // Each bag is read with spellings other than the ones it was written with, so the lookup must
    // fold case on both the stored key and the key asked.
    for (const PropertyBag* bag : {&lower, &mixed}) {
        EXPECT_EQ(bag->readColor(QStringLiteral("BgColorDown"), OleColor(0)), OleColor(0xBBCACD));
        EXPECT_EQ(bag->readColor(QStringLiteral("BGCOLORDOWN"), OleColor(0)), OleColor(0xBBCACD));
        EXPECT_EQ(bag->readString(QStringLiteral("Caption"), {}), QStringLiteral("New"));
    }
    // A second write under another spelling replaces the value in place.
    mixed.writeProperty(QStringLiteral("CAPTION"), QStringLiteral("Open"));
    // keys() still shows the first spelling, Caption, in the original order: the CAPTION write
    // added no third key.
    EXPECT_EQ(mixed.keys(), (QStringList{QStringLiteral("BgColorDown"), QStringLiteral("Caption")}));
    EXPECT_EQ(mixed.readString(QStringLiteral("caption"), {}), QStringLiteral("Open"));
}

TEST(PropertyBag, ValuesEqualToTheirDefaultAreNotWritten)
{
    PropertyBag bag;
    // Every pair in this group compares equal, so nothing is stored: a 16-bit 0 matches a 32-bit 0
    // default, and fonts and null images compare by value.
    bag.writeProperty(QStringLiteral("Enabled"), true, true);
    bag.writeProperty(QStringLiteral("BorderStyle"), Variant::fromValue<qint16>(0), Variant::fromValue<qint32>(0));
    bag.writeProperty(QStringLiteral("ForeColor"), Variant::fromValue(OleColor(0x80000012)),
                      Variant::fromValue(OleColor(0x80000012)));
    bag.writeProperty(QStringLiteral("Caption"), QString(), QString());
    bag.writeProperty(QStringLiteral("Font"), Variant::fromValue(QFont(QStringLiteral("DejaVu Sans"), 8)),
                      Variant::fromValue(QFont(QStringLiteral("DejaVu Sans"), 8)));
    bag.writeProperty(QStringLiteral("Picture"), Variant::fromValue(QImage()), Variant::fromValue(QImage()));
    EXPECT_TRUE(bag.isEmpty());

    // Differing values are written; texts compare exactly, case included.
    bag.writeProperty(QStringLiteral("Caption"), QStringLiteral("ok"), QStringLiteral("OK"));
    bag.writeProperty(QStringLiteral("Enabled"), false, true);
    // Only Caption ("ok" against "OK") and Enabled (false against true) are stored.
    EXPECT_EQ(bag.size(), 2);
    // Reading an absent key gives the default back.
    EXPECT_TRUE(bag.readBoolean(QStringLiteral("Visible"), true));
    // BorderStyle was dropped as equal to its default, so the default 1 passed here is returned.
    EXPECT_EQ(bag.readInteger(QStringLiteral("BorderStyle"), 1), 1);
    EXPECT_EQ(bag.readProperty(QStringLiteral("Missing"), 7), Variant(7));

    // Writing the default again removes what an earlier write stored.
    bag.writeProperty(QStringLiteral("enabled"), true, true);
    // The write used the spelling enabled, yet it removed the entry stored as Enabled.
    EXPECT_FALSE(bag.contains(QStringLiteral("Enabled")));
    // Without a default every value is written.
    bag.writeProperty(QStringLiteral("Tag"), QString());
    EXPECT_TRUE(bag.contains(QStringLiteral("Tag")));
}

TEST(PropertyBag, TypedReadsConvertOrRaise)
{
    PropertyBag bag;
    bag.writeProperty(QStringLiteral("Width"), Variant::fromValue<qint32>(300));
    bag.writeProperty(QStringLiteral("Ratio"), Variant::fromValue<float>(2.5f));
    bag.writeProperty(QStringLiteral("Text"), QStringLiteral("abc"));
    bag.writeProperty(QStringLiteral("Big"), Variant::fromValue<qint32>(70000));
    // As a 32-bit pattern, -2147483633 is 2^32 - 2147483633 = 2147483663 = 0x8000000F, which
    // readColor gives back below.
    bag.writeProperty(QStringLiteral("Color"), Variant::fromValue<qint32>(-2147483633));
    EXPECT_EQ(bag.readInteger(QStringLiteral("Width"), 0), 300);
    // The float 2.5 reads back as the integer 2.
    EXPECT_EQ(bag.readInteger(QStringLiteral("Ratio"), 0), 2);
    EXPECT_FLOAT_EQ(bag.readSingle(QStringLiteral("Width"), 0), 300.0f);
    EXPECT_EQ(bag.readString(QStringLiteral("Width"), {}), QStringLiteral("300"));
    EXPECT_EQ(bag.readColor(QStringLiteral("Color"), OleColor(0)), OleColor(0x8000000F));
    EXPECT_EQ(errorNumber([&] { bag.readLong(QStringLiteral("Text"), 0); }), 13);
    EXPECT_EQ(errorNumber([&] { bag.readFont(QStringLiteral("Text"), QFont()); }), 13);
    // 70000 lies outside the range Integer reads accept (the text parser likewise refuses 40000 as
    // an Integer), so the read raises 6 rather than truncating.
    EXPECT_EQ(errorNumber([&] { bag.readInteger(QStringLiteral("Big"), 0); }), 6);
}

TEST(PropertyBag, ExtentIsStoredInHimetric)
{
    PropertyBag bag;
    bag.setExtent(1005, 495);
    // The extent is kept in himetric: 1005 * 2540 / 1440 = 1772.7 rounds to 1773, and 495 * 2540 /
    // 1440 = 873.1 rounds to 873. The second key is asked in lower case.
    EXPECT_EQ(bag.readLong(QStringLiteral("_ExtentX"), 0), 1773);
    EXPECT_EQ(bag.readLong(QStringLiteral("_extenty"), 0), 873);
    ASSERT_TRUE(bag.extent().has_value());
    // extent() converts the stored entries back to the size given to setExtent. A bag without the
    // two entries has no extent.
    EXPECT_EQ(*bag.extent(), QSizeF(1005, 495));
    EXPECT_FALSE(PropertyBag().extent().has_value());
}

TEST(PropertyBag, TextRoundTripKeepsOrderSpellingAndTypes)
{
    QImage picture(16, 15, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    picture.setPixel(3, 4, qRgba(10, 20, 30, 255));
    QFont font(QStringLiteral("DejaVu Sans"), 9);
    font.setBold(true);
    font.setItalic(true);

    // The bag holds every kind the text form must carry: short and 32-bit integers at edge values,
    // float and double, a caption with tab, backslash, CR LF and non-ASCII characters, a font, a
    // picture, a null picture, an empty variant and a negative date.
    PropertyBag bag;
    bag.setExtent(1005, 495);
    bag.writeProperty(QStringLiteral("bgcolordown"), Variant::fromValue(OleColor(0x8000000F)));
    bag.writeProperty(QStringLiteral("Enabled"), false);
    bag.writeProperty(QStringLiteral("BorderStyle"), Variant::fromValue<qint16>(-2));
    bag.writeProperty(QStringLiteral("GridLines"), Variant::fromValue<qint32>(-2147483647 - 1));
    bag.writeProperty(QStringLiteral("Ratio"), Variant::fromValue<float>(0.1f));
    bag.writeProperty(QStringLiteral("Exact"), Variant(0.1));
    bag.writeProperty(QStringLiteral("Caption"), QStringLiteral("a\tb\\n\r\nc \u00E9\u20AC"));
    bag.writeProperty(QStringLiteral("Font"), Variant::fromValue(font));
    bag.writeProperty(QStringLiteral("Picture"), Variant::fromValue(picture));
    bag.writeProperty(QStringLiteral("NoPicture"), Variant::fromValue(QImage()));
    bag.writeProperty(QStringLiteral("Nothing"), Variant());
    bag.writeProperty(QStringLiteral("MinDate"), Variant::fromValue(Date(-1.25)));

    QString error;
    const auto back = PropertyBag::fromText(bag.toText(), &error);
    ASSERT_TRUE(back.has_value()) << error.toStdString();
    // Whole-bag equality covers values. The reads that follow check that key order,
    // case-insensitive lookup and stored types such as Short survive the text form.
    EXPECT_EQ(*back, bag);
    EXPECT_EQ(back->keys(), bag.keys());
    EXPECT_EQ(back->readString(QStringLiteral("caption"), {}), QStringLiteral("a\tb\\n\r\nc \u00E9\u20AC"));
    EXPECT_EQ(back->readFont(QStringLiteral("font"), QFont()), font);
    EXPECT_EQ(back->readPicture(QStringLiteral("picture")), picture);
    EXPECT_EQ(back->readSingle(QStringLiteral("ratio"), 0), 0.1f);
    EXPECT_EQ(back->readProperty(QStringLiteral("BorderStyle")).metaType().id(), QMetaType::Short);
    EXPECT_EQ(back->readProperty(QStringLiteral("bgcolordown")).value<OleColor>(), OleColor(0x8000000F));
    EXPECT_EQ(back->extent(), std::optional<QSizeF>(QSizeF(1005, 495)));
    EXPECT_EQ(back->readProperty(QStringLiteral("MinDate")).value<Date>(), Date(-1.25));
    EXPECT_EQ(back->readDate(QStringLiteral("mindate"), Date()), Date(-1.25));
    // setExtent's two entries count like any others, and the text has exactly one line ending per
    // entry, so the caption's own CR LF must be written escaped.
    EXPECT_EQ(bag.toText().count(u'\n'), bag.size());
}

TEST(PropertyBag, MalformedTextIsRefusedWithTheLine)
{
    // Each line breaks one rule of the format: a missing value, an unknown type name, a bad
    // boolean, an Integer beyond its range, a refused color text, an unknown escape, an empty key,
    // bad picture data and a refused date.
    const char* const bad[] = {
        "Caption\tString",           "Caption\tText\tx",        "Enabled\tBoolean\tyes",
        "Width\tInteger\t40000",     "Color\tColor\t123",       "Caption\tString\tbad\\q",
        "\tString\tx",               "Picture\tPicture\t5,###",  "MaxDate\tDate\t9e9",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        QString error;
        EXPECT_FALSE(PropertyBag::fromText(QStringLiteral("Ok\tLong\t1\n") + QString::fromUtf8(text), &error));
        EXPECT_TRUE(error.startsWith(QStringLiteral("Line 2"))) << error.toStdString();
    }
    // Empty text gives an empty bag, not a failure.
    EXPECT_TRUE(PropertyBag::fromText(QString()).has_value());
}
