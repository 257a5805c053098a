/*
 * Checks kpGradLine, a gradient strip with an optional caption, sited on a host form: how stored
 * settings and defaults are read and written back, which property puts repaint the gradient and
 * which only notify, and what the painted image holds. GradLineHost sites strips under optional
 * stored settings and grabs the sited window's pixels; tests compare those pixels and read the
 * parts' bounds directly. Extents are in twips at 15 per pixel.
 */
#include "controls/chrome/kpGradLine.h"

#include "platform/core/OleColor.h"
#include "platform/core/RuntimeError.h"
#include "platform/forms/Form.h"
#include "platform/forms/PropertyBag.h"
#include "tests/support/FakeServices.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using kpcontrols::kpGradLine;
using platform::OleColor;
using platform::PropertyBag;
using platform::Variant;
namespace com = platform::com;
namespace forms = platform::forms;

QColor pixel(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

// QColor::rgb() reports alpha as opaque, so pixels match on red, green and blue only.
bool sameColor(const QColor& a, const QColor& b)
{
    return a.rgb() == b.rgb();
}

class GradLineHost : public ::testing::Test {
protected:
    // Sites a strip under the given stored settings (none: a new instance).
    kpGradLine* site(const QString& name, const PropertyBag* stored)
    {
        if (stored)
            form.setStoredSettings(name, -1, *stored);
        auto* strip = new kpGradLine;
        // Only the last extender is kept, so a test siting two strips copies it out between calls.
        extender = form.siteControl(com::Ref<com::Object>(strip), name);
        return strip;
    }

    // Grabs the control's own window, so the image has the strip's size, not the form's.
    QImage shot() { return extender->window()->grab().toImage(); }

    // The code-flow strip as the main window stores it, 300 x 25 pixels.
    static PropertyBag codeFlowSettings()
    {
        PropertyBag bag;
        // OLE colours hold blue in the high byte, so 0xFF0000 is pure blue.
        bag.writeProperty(QStringLiteral("color1"), Variant::fromValue(OleColor(0xFF0000)));
        bag.writeProperty(QStringLiteral("color2"), Variant::fromValue(OleColor(0xF5F5F5)));
        QFont verdana(QStringLiteral("Verdana"));
        verdana.setPointSizeF(8.25);
        verdana.setBold(true);
        bag.writeProperty(QStringLiteral("font"), Variant(verdana));
        bag.writeProperty(QStringLiteral("forecolor"), Variant::fromValue(OleColor(0xFFFFFF)));
        bag.writeProperty(QStringLiteral("caption"), QStringLiteral("Code Flow"));
        // 4500 x 375 twips is the 300 x 25 pixels named above.
        bag.setExtent(4500, 375);
        return bag;
    }

    testsupport::FakeServices fake;
    forms::Form form;
    forms::Extender* extender = nullptr;
};

TEST_F(GradLineHost, CaptionChangeShowsOverTheUnchangedGradient)
{
    // The strip's start colour is a system colour, resolved when painted; a
    // changed system colour shows only if the gradient is painted again.
    PropertyBag stored = codeFlowSettings();
    stored.writeProperty(QStringLiteral("color1"), Variant::fromValue(OleColor(0x8000000D)));
    // Fixed before siting so the first paint uses a known colour; the later set changes it only
    // after the gradient is drawn.
    platform::ScopedSystemColor highlight(platform::SystemColor::Highlight, 0xFF0000);
    kpGradLine* strip = site(QStringLiteral("gradCodeFlow"), &stored);
    form.resize(400, 100);
    form.show();
    const int repaints = strip->repaintCount();
    const QImage before = shot();
    ASSERT_EQ(before.size(), QSize(300, 25));
    const QRect labelBefore = strip->captionPart().bounds();

    platform::SystemColors::set(platform::SystemColor::Highlight, 0x0000FF);
    extender->put(kpGradLine::idCaption, Variant(QStringLiteral("Code Flow (100%)")));
    const QImage after = shot();

    EXPECT_EQ(strip->caption(), "Code Flow (100%)");
    // The caption put adds no repaint, so the gradient keeps the first system colour.
    EXPECT_EQ(strip->repaintCount(), repaints);
    EXPECT_EQ(form.changedProperties().last(), "Caption");
    // The label grew to the right in place, over the old gradient.
    const QRect labelAfter = strip->captionPart().bounds();
    EXPECT_EQ(labelAfter.topLeft(), labelBefore.topLeft());
    EXPECT_GT(labelAfter.width(), labelBefore.width());
    bool textDrawnInTheGrownPart = false;
    // Scans only the columns the label gained, from one past its old right edge; any differing
    // pixel there shows the new text was drawn.
    for (int x = labelBefore.right() + 1; x <= labelAfter.right(); ++x)
        for (int y = labelAfter.top() - 1; y < labelAfter.bottom() - 1; ++y)
            textDrawnInTheGrownPart |= !sameColor(pixel(before, x, y), pixel(after, x, y));
    EXPECT_TRUE(textDrawnInTheGrownPart);
    // Away from the label, the gradient is the one painted before.
    for (int x = labelAfter.right() + 2; x < 300; x += 7)
        for (int y = 0; y < 24; y += 3)
            ASSERT_TRUE(sameColor(pixel(before, x, y), pixel(after, x, y))) << x << "," << y;
    // The last row is the control's white background.
    for (int x = 0; x < 300; ++x) {
        // The background part sits at y -1 with height 25, covering rows -1 to 23, so row 24 never
        // shows gradient.
        ASSERT_EQ(pixel(after, x, 24).rgb(), qRgb(255, 255, 255)) << x;
        ASSERT_EQ(pixel(before, x, 24).rgb(), qRgb(255, 255, 255)) << x;
    }
}

TEST_F(GradLineHost, StoredStripPaintsFromBlueToGreyWithTheCaptionAtThreePixels)
{
    PropertyBag stored = codeFlowSettings();
    kpGradLine* strip = site(QStringLiteral("gradCodeFlow"), &stored);
    form.show();
    const QImage image = shot();
    EXPECT_EQ(strip->angle(), 1);
    EXPECT_EQ(strip->alignment(), 0);
    // At 1 degree the ramp runs left to right: blue (0x0000FF as RGB) on
    // the left edge, near grey 245 on the right.
    const QColor left = pixel(image, 0, 20);
    const QColor right = pixel(image, 299, 20);
    EXPECT_EQ(left.blue(), 255);
    EXPECT_LT(left.red(), 10);
    EXPECT_GT(right.red(), 235);
    EXPECT_EQ(strip->backgroundPart().geometry(), QRect(0, -1, 300, 25));
    EXPECT_EQ(strip->captionPart().left(), 3);
    // Centred vertically as (25 - label height) / 2, allowing one pixel for rounding.
    const int expectedTop = (25 - strip->captionPart().height()) / 2;
    EXPECT_NEAR(strip->captionPart().top(), expectedTop, 1);
}

TEST_F(GradLineHost, NewStripShowsBlackToWhiteAtOneDegreeWithoutCaption)
{
    kpGradLine* strip = site(QStringLiteral("gradNew"), nullptr);
    // 3000 x 300 twips is 200 x 20 pixels, so x 199 is the right edge and row 19 is the uncovered
    // last row.
    extender->move(0, 0, 3000, 300);
    form.show();
    EXPECT_EQ(strip->color1(), OleColor(0));
    EXPECT_EQ(strip->color2(), OleColor(0xFFFFFF));
    EXPECT_EQ(strip->angle(), 1);
    EXPECT_TRUE(strip->caption().isEmpty());
    EXPECT_EQ(strip->foreColor(), OleColor(0x80000012));
    const QImage image = shot();
    EXPECT_LT(pixel(image, 0, 10).red(), 10);
    EXPECT_GT(pixel(image, 199, 10).red(), 240);
    EXPECT_EQ(pixel(image, 100, 19).rgb(), qRgb(255, 255, 255));
}

TEST_F(GradLineHost, OnePixelHighStripMakesItselfTwoPixelsHigh)
{
    kpGradLine* strip = site(QStringLiteral("gradThin"), nullptr);
    // 15 twips is one pixel; the strip raises itself to 30 twips, and its background then spans
    // rows -1 and 0 across 200 pixels.
    extender->move(0, 0, 3000, 15);
    EXPECT_EQ(strip->extentHeight(), 30);
    EXPECT_EQ(strip->backgroundPart().geometry(), QRect(0, -1, 200, 2));
}

TEST_F(GradLineHost, OnlyTheGradientPropertiesRepaint)
{
    struct Case {
        kpGradLine::MemberId id;
        const char* name;
        Variant value;
        bool repaints;
    };
    QFont larger = QFont(QStringLiteral("Verdana"));
    larger.setPointSize(14);
    const Case cases[] = {
        {kpGradLine::idColor1, "Color1", Variant::fromValue(OleColor(0)), true},  // also when unchanged
        {kpGradLine::idColor2, "Color2", Variant::fromValue(OleColor(0x00FF00)), true},
        {kpGradLine::idAngle, "Angle", Variant(qint16(1)), true},
        {kpGradLine::idAlignment, "Alignment", Variant(qint16(2)), false},
        {kpGradLine::idCaption, "Caption", Variant(QStringLiteral("Code Flow (50%)")), false},
        {kpGradLine::idFont, "Font", Variant(larger), false},
        {kpGradLine::idForeColor, "ForeColor", Variant::fromValue(OleColor(0x0000FF)), false},
    };
    kpGradLine* strip = site(QStringLiteral("gradProps"), nullptr);
    extender->move(0, 0, 3000, 375);
    // Every put must notify once under the property's name and read back the same value; only the
    // three gradient properties add a repaint.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int repaints = strip->repaintCount();
        const auto notified = form.changedProperties().size();
        const QPoint labelAt = strip->captionPart().bounds().topLeft();
        // Font is an object property, so it is assigned by reference.
        if (c.id == kpGradLine::idFont)
            extender->putRef(c.id, c.value);
        else
            extender->put(c.id, c.value);
        EXPECT_EQ(strip->repaintCount(), repaints + (c.repaints ? 1 : 0));
        ASSERT_EQ(form.changedProperties().size(), notified + 1);
        EXPECT_EQ(form.changedProperties().last(), c.name);
        EXPECT_EQ(extender->get(c.id), c.value);
        // No setter lays the strip out: the label stays where it was.
        EXPECT_EQ(strip->captionPart().bounds().topLeft(), labelAt);
    }
}

TEST_F(GradLineHost, RefusedAlignmentIsNotTakenNorNotified)
{
    kpGradLine* strip = site(QStringLiteral("gradAlign"), nullptr);
    const auto notified = form.changedProperties().size();
    try {
        // 3 is outside the alignments taken; the put throws error 380 before storing or notifying.
        extender->put(kpGradLine::idAlignment, Variant(qint16(3)));
        FAIL() << "alignment 3 was taken";
    } catch (const platform::RuntimeError& error) {
        EXPECT_EQ(error.number(), 380);
    }
    EXPECT_EQ(strip->alignment(), 0);
    EXPECT_EQ(form.changedProperties().size(), notified);
}

TEST_F(GradLineHost, AnglesAreHandedToThePainterUnreduced)
{
    // 450 paints what 90 paints: the painter reduces it.
    kpGradLine* a = site(QStringLiteral("gradA"), nullptr);
    // site() overwrites extender, so each strip's extender is saved before the next siting.
    forms::Extender* extA = extender;
    kpGradLine* b = site(QStringLiteral("gradB"), nullptr);
    forms::Extender* extB = extender;
    // Both strips are 100 x 20 pixels, so their grabs compare whole.
    extA->move(0, 0, 1500, 300);
    extB->move(0, 0, 1500, 300);
    a->setAngle(450);
    b->setAngle(90);
    EXPECT_EQ(extA->window()->grab().toImage(), extB->window()->grab().toImage());
    a->setAngle(-90);
    b->setAngle(270);
    EXPECT_EQ(extA->window()->grab().toImage(), extB->window()->grab().toImage());
    // The stored angle stays -90; only the painting matches 270.
    EXPECT_EQ(a->angle(), -90);
}

TEST(GradLineSettings, MissingKeysReadTheirDefaultsAndDefaultsAreNotWritten)
{
    testsupport::FakeServices fake;
    forms::Form form;
    QFont ambient(QStringLiteral("Tahoma"));
    ambient.setPointSize(11);
    form.setAmbientFont(ambient);
    // An empty stored bag makes every key missing, so each property reads its default and the font
    // comes from the form's ambient font.
    form.setStoredSettings(QStringLiteral("gradEmpty"), -1, PropertyBag());
    auto* strip = new kpGradLine;
    form.siteControl(com::Ref<com::Object>(strip), QStringLiteral("gradEmpty"));
    EXPECT_EQ(strip->color1(), OleColor(0));
    EXPECT_EQ(strip->color2(), OleColor(0xFFFFFF));
    EXPECT_EQ(strip->angle(), 1);
    EXPECT_EQ(strip->alignment(), 0);
    EXPECT_TRUE(strip->caption().isEmpty());
    EXPECT_EQ(strip->font(), ambient);
    EXPECT_EQ(strip->foreColor(), OleColor(0x80000012));

    PropertyBag written;
    // Every property is at its default, so nothing is written.
    static_cast<forms::SitedControl*>(strip)->runWriteProperties(written);
    EXPECT_TRUE(written.isEmpty()) << written.toText().toStdString();

    strip->setCaption(QStringLiteral("Attributes Explorer"));
    strip->setColor1(OleColor(0xFF0000));
    // The same bag is written again; only the two changed properties appear, under their
    // capitalised names.
    static_cast<forms::SitedControl*>(strip)->runWriteProperties(written);
    EXPECT_EQ(written.keys(), (QStringList{QStringLiteral("Color1"), QStringLiteral("Caption")}));
}

} // namespace
