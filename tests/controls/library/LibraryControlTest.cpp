#include "controls/library/HandPicture.h"
#include "controls/library/LibraryControl.h"
#include "platform/core/RuntimeError.h"

#include <gtest/gtest.h>

using kpcontrols::LibraryControl;

namespace {

// The smallest library control: no looks of its own.
class BareControl : public LibraryControl {
public:
    BareControl() : LibraryControl(platform::com::Guid::literal("{0A0B0C0D-2222-3333-4444-555566667777}")) {}

protected:
    void showNormalLook() override {}
    void showHoverLook() override {}
    void showPressedLook() override {}
    void raiseClick() override {}
};

} // namespace

TEST(LibraryControlUnits, PixelExtentsRoundHalfToEven)
{
    struct Case {
        double twips;
        int pixels;
    };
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
    EXPECT_EQ(written.readProperty(QStringLiteral("size")).toInt(), 9);
}

TEST(HandPicture, HandWithTheFingertipAboveTheCentre)
{
    const QImage& hand = kpcontrols::handPicture();
    ASSERT_EQ(hand.size(), QSize(32, 32));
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
            const bool fill = qBlue(p) == 255 && qRed(p) >= 184 && qRed(p) <= 230 && qGreen(p) >= 207 &&
                              qGreen(p) <= 238;
            EXPECT_TRUE(outline || fill) << x << "," << y;
        }
    EXPECT_EQ(QRect(QPoint(left, top), QPoint(right, bottom)), QRect(QPoint(12, 14), QPoint(27, 30)));
    // The fingertip: the only pixels of row 14.
    EXPECT_EQ(hand.pixel(16, 14), qRgb(0, 0, 0));
    EXPECT_EQ(hand.pixel(17, 14), qRgb(0, 0, 0));
    EXPECT_EQ(qAlpha(hand.pixel(15, 14)), 0);
    EXPECT_EQ(qAlpha(hand.pixel(18, 14)), 0);
}
