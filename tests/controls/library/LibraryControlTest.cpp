/*
 * Exercises the LibraryControl base: its twip-to-pixel rounding, its run-and-skip error idiom, its
 * table of stored settings, the hand picture, and the font attributes a control can declare on a
 * constituent caption. Small subclasses serve the tests: BareControl supplies empty look and click
 * hooks, CaptionControl declares one property per font attribute and lists their stored settings,
 * and NotifiedCaption wraps it in a reference-counted object so change notifications can be
 * recorded. A declared attribute's put changes the caption's font, raises one notification named
 * after the attribute, and reads back through get.
 */
#include "controls/library/LibraryControl.h"
#include "controls/library/DesignedFont.h"
#include "controls/library/HandPicture.h"
#include "platform/com/Connections.h"
#include "platform/core/RuntimeError.h"
#include "platform/forms/Label.h"

#include <QFontInfo>
#include <gtest/gtest.h>

#include <functional>

using kpcontrols::LibraryControl;
using Attribute = kpcontrols::LibraryControl::FontAttribute;

namespace {

// The smallest library control: no looks of its own.
class BareControl : public LibraryControl {
public:
    // Passes a fixed class id; the empty hooks suffice for tests that touch only extents, settings
    // and fonts.
    BareControl() : LibraryControl(platform::com::Guid::literal("{0A0B0C0D-2222-3333-4444-555566667777}")) {}

protected:
    void showNormalLook() override {}
    void showHoverLook() override {}
    void showPressedLook() override {}
    void raiseClick() override {}
};

// A control whose caption offers every font attribute, at member ids of
// its own, and stores them in the order of the attributes.
class CaptionControl : public BareControl {
public:
    static constexpr Attribute kAttributes[] = {Attribute::Bold, Attribute::Italic,     Attribute::Name,
                                                Attribute::Size, Attribute::Strikethru, Attribute::Underline};
    // Member ids are offset by each attribute's enumerator value, so each attribute gets its own
    // id.
    static constexpr platform::com::MemberId idOf(Attribute a) { return 0x68030010 + static_cast<int>(a); }

    CaptionControl()
    {
        QFont designed(QStringLiteral("Tahoma"));
        designed.setPointSizeF(8.25);
        caption.setFont(designed);
        // The designed font of 8.25 points is set before keepFontIn and the declarations, and is
        // what the tests expect to survive changes to other attributes.
        keepFontIn(caption);
        for (Attribute a : kAttributes)
            declareFontProperty(members(), a, idOf(a));
    }

    // Built in the order of kAttributes, so written keys follow that order.
    std::vector<kpcontrols::StoredSetting> settings()
    {
        std::vector<kpcontrols::StoredSetting> table;
        for (Attribute a : kAttributes)
            table.push_back(fontSetting(a));
        return table;
    }

    platform::forms::Label caption{QStringLiteral("lblCaption")};
};

// A caption control that records the names of its change notifications.
struct NotifiedCaption {
    NotifiedCaption()
    {
        object.query<platform::com::ConnectionPoints>()->connectPropertyChanges(
            [this](const QString& property) { notified.push_back(property); });
    }
    CaptionControl* control = new CaptionControl;
    // Declared after control so it is initialized from the pointer already created; from then on
    // the reference owns the control.
    platform::com::Ref<platform::com::Object> object{static_cast<platform::com::Control*>(control)};
    QStringList notified;
};

} // namespace

TEST(LibraryControlUnits, PixelExtentsRoundHalfToEven)
{
    struct Case {
        double twips;
        int pixels;
    };
    // Extent units are 15 per pixel: 1005 / 15 = 67 exactly, 112.5 / 15 = 7.5 rounds to the even
    // 8, and 337.5 / 15 = 22.5 rounds to the even 22.
    const Case cases[] = {{1005, 67}, {112.5, 8}, {337.5, 22}, {15, 1}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.twips);
        BareControl control;
        control.setExtent(c.twips, c.twips);
        EXPECT_EQ(control.widthInPixels(), c.pixels);
        EXPECT_EQ(control.heightInPixels(), c.pixels);
    }
}

TEST(LibraryControlErrorIdiom, FailingStatementsAreSkippedAndTheRestRun)
{
    std::vector<int> ran;
    // Each statement runs in turn; a RuntimeError from one is swallowed and the next still runs,
    // so only 1, 3 and 5 are recorded.
    EXPECT_NO_THROW(LibraryControl::runSuppressingErrors({
        [&] { ran.push_back(1); },
        [&] { throw platform::RuntimeError(438, QStringLiteral("Object doesn't support this property or method")); },
        [&] { ran.push_back(3); },
        [&] { throw platform::RuntimeError(6, QStringLiteral("Overflow")); },
        [&] { ran.push_back(5); },
    }));
    EXPECT_EQ(ran, (std::vector<int>{1, 3, 5}));
}

TEST(LibraryControlStoredSettings, AbsentKeysTakeDefaultsComputedWhenRead)
{
    int current = 7;
    int applied = 0;
    // The read default is a function called during readSettings, so it sees current as it is then,
    // 7; the write default is a fixed 0 that the current value is compared against.
    std::vector<kpcontrols::StoredSetting> table = {
        {QStringLiteral("Size"), [&] { return platform::Variant(current); }, platform::Variant(0),
         [&](const platform::Variant& v) { applied = v.toInt(); }, [&] { return platform::Variant(applied); }},
    };
    LibraryControl::readSettings(platform::PropertyBag(), table);
    EXPECT_EQ(applied, 7);
    platform::PropertyBag written;
    applied = 0;
    LibraryControl::writeSettings(written, table);
    EXPECT_TRUE(written.isEmpty()); // equal to the write default
    applied = 9;
    LibraryControl::writeSettings(written, table);
    // Reading back with a lower-case key finds the value written under Size, so key lookup ignores
    // case.
    EXPECT_EQ(written.readProperty(QStringLiteral("size")).toInt(), 9);
}

TEST(HandPicture, HandWithTheFingertipAboveTheCentre)
{
    const QImage& hand = kpcontrols::handPicture();
    ASSERT_EQ(hand.size(), QSize(32, 32));
    // The bounds start inverted so the first opaque pixel sets all four.
    int left = 32, right = -1, top = 32, bottom = -1;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb p = hand.pixel(x, y);
            if (qAlpha(p) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            const bool outline = p == qRgb(0, 0, 0);
            // Every opaque pixel must be black outline or a fill with full blue and red and green
            // within narrow bands.
            const bool fill = qBlue(p) == 255 && qRed(p) >= 184 && qRed(p) <= 230 && qGreen(p) >= 207 &&
                              qGreen(p) <= 238;
            EXPECT_TRUE(outline || fill) << x << "," << y;
        }
    // The opaque pixels span columns 12 to 27 and rows 14 to 30.
    EXPECT_EQ(QRect(QPoint(left, top), QPoint(right, bottom)), QRect(QPoint(12, 14), QPoint(27, 30)));
    // The fingertip: the only pixels of row 14.
    EXPECT_EQ(hand.pixel(16, 14), qRgb(0, 0, 0));
    EXPECT_EQ(hand.pixel(17, 14), qRgb(0, 0, 0));
    EXPECT_EQ(qAlpha(hand.pixel(15, 14)), 0);
    EXPECT_EQ(qAlpha(hand.pixel(18, 14)), 0);
}

TEST(LibraryControlFontAttributes, PutsChangeTheCaptionFontAndNotifyByName)
{
    struct Case {
        Attribute attribute;
        platform::Variant value;
        const char* property;
        std::function<bool(const QFont&)> applied;
    };
    // Each put is checked against the font property it should set and the single notification name
    // it should raise.
    const Case cases[] = {
        {Attribute::Bold, platform::Variant(true), "FontBold", [](const QFont& f) { return f.bold(); }},
        {Attribute::Italic, platform::Variant(true), "FontItalic", [](const QFont& f) { return f.italic(); }},
        {Attribute::Name, platform::Variant(QStringLiteral("Verdana")), "FontName",
         [](const QFont& f) { return f.family() == QStringLiteral("Verdana"); }},
        {Attribute::Size, platform::Variant(12.5f), "FontSize",
         [](const QFont& f) { return f.pointSizeF() == 12.5; }},
        {Attribute::Strikethru, platform::Variant(true), "FontStrikethru",
         [](const QFont& f) { return f.strikeOut(); }},
        {Attribute::Underline, platform::Variant(true), "FontUnderline",
         [](const QFont& f) { return f.underline(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property);
        NotifiedCaption host;
        host.control->put(CaptionControl::idOf(c.attribute), c.value);
        EXPECT_TRUE(c.applied(host.control->caption.font()));
        EXPECT_EQ(host.notified, QStringList{QString::fromLatin1(c.property)});
        EXPECT_EQ(host.control->get(CaptionControl::idOf(c.attribute)), c.value);
        // The others keep the designed font.
        EXPECT_EQ(host.control->caption.font().family() == QStringLiteral("Tahoma"),
                  c.attribute != Attribute::Name);
        EXPECT_EQ(host.control->caption.font().pointSizeF() == 8.25, c.attribute != Attribute::Size);
    }
}

TEST(LibraryControlFontAttributes, SizeNotAbovePointsIsRefusedUnchangedAndUnnotified)
{
    // Zero and a negative size both raise InvalidPropertyValue before anything changes: the font
    // stays 8.25 points and nothing is notified.
    for (const float points : {0.0f, -4.0f}) {
        SCOPED_TRACE(points);
        NotifiedCaption host;
        try {
            host.control->put(CaptionControl::idOf(Attribute::Size), platform::Variant(points));
            ADD_FAILURE() << "accepted";
        } catch (const platform::RuntimeError& e) {
            EXPECT_EQ(e.number(), platform::RuntimeError::InvalidPropertyValue);
        }
        EXPECT_EQ(static_cast<float>(host.control->caption.font().pointSizeF()), 8.25f);
        EXPECT_TRUE(host.notified.isEmpty());
    }
}

TEST(LibraryControlFontAttributes, StoredNameAndSizeAreAlwaysWrittenTheFlagsOnlyWhenSet)
{
    CaptionControl control;
    platform::PropertyBag written;
    // A fresh caption has no flag set, so only the name and size, written whatever their value,
    // appear, in the order of the table.
    LibraryControl::writeSettings(written, control.settings());
    EXPECT_EQ(written.keys(), (QStringList{"FontName", "FontSize"}));

    // Lower-case keys as the program's forms store them; an absent name or
    // size keeps what the caption holds, a size not above 0 is passed over.
    platform::PropertyBag stored;
    stored.writeProperty(QStringLiteral("fontunderline"), platform::Variant(true));
    stored.writeProperty(QStringLiteral("fontsize"), platform::Variant(0.0f));
    CaptionControl read;
    LibraryControl::readSettings(stored, read.settings());
    const QFont font = read.caption.font();
    EXPECT_TRUE(font.underline());
    EXPECT_FALSE(font.bold() || font.italic() || font.strikeOut());
    EXPECT_EQ(font.family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(font.pointSizeF(), 8.25);
}

TEST(LibraryControlFonts, ACreatedControlDrawsItsDesignedFaceInAHostThatSetsUpNoFonts)
{
    // A control is created before any font is resolved, as in the host the test names; QFontInfo
    // then reports the face actually matched, checked in both weights.
    BareControl control;
    for (bool bold : {false, true}) {
        SCOPED_TRACE(bold ? "bold" : "regular");
        QFont designed = kpcontrols::designedFont();
        designed.setBold(bold);
        const QFontInfo drawn(designed);
        EXPECT_EQ(drawn.family().toStdString(), "Tahoma");
        EXPECT_EQ(drawn.bold(), bold);
    }
}
