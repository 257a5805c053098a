/*
 * Tests which installed DejaVu face each common form font maps to, depending on which families are
 * present. It also tests that installing the form fonts makes Tahoma resolve at the expected size,
 * both regular and bold. formFontSubstitutions takes the installed family list and returns pairs
 * that asMap turns into a map for comparison.
 */
#include "platform/gdi/FormFonts.h"

#include <QFont>
#include <QFontInfo>
#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace platform::gdi;

namespace {

// A map makes the comparison ignore order. If a family appeared twice, its later substitute would
// win.
std::map<std::string, std::string> asMap(const std::vector<FontSubstitution>& substitutions)
{
    std::map<std::string, std::string> out;
    for (const FontSubstitution& s : substitutions)
        out[s.family.toStdString()] = s.substitute.toStdString();
    return out;
}

} // namespace

TEST(FormFonts, MissingFacesGoToTheNearestInstalledDejaVuFace)
{
    struct Case {
        const char* name;
        QStringList installed;
        std::map<std::string, std::string> expected;
    };
    const QStringList dejaVu = {"DejaVu Sans", "DejaVu Sans Condensed", "DejaVu Sans Mono"};
    const std::map<std::string, std::string> everyFace = {
        {"Verdana", "DejaVu Sans"},       {"Tahoma", "DejaVu Sans Condensed"},
        {"MS Sans Serif", "DejaVu Sans"}, {"Microsoft Sans Serif", "DejaVu Sans"},
        {"Arial", "DejaVu Sans"},         {"Courier New", "DejaVu Sans Mono"},
        {"Arial Black", "DejaVu Sans"},
    };
    std::map<std::string, std::string> withTahoma = everyFace;
    // Once a face named Tahoma is installed, Tahoma gets no substitute at all.
    withTahoma.erase("Tahoma");
    std::map<std::string, std::string> withoutExtra = everyFace;
    // Without Condensed or Mono installed, Tahoma and Courier New both fall back to plain DejaVu
    // Sans.
    withoutExtra["Tahoma"] = "DejaVu Sans";
    withoutExtra["Courier New"] = "DejaVu Sans";
    const Case cases[] = {
        {"only DejaVu", dejaVu, everyFace},
        {"the Tahoma-compatible face installed", dejaVu + QStringList{"Tahoma"}, withTahoma},
        {"names compared without case", dejaVu + QStringList{"tahoma"}, withTahoma},
        {"only the core DejaVu face", {"DejaVu Sans"}, withoutExtra},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(asMap(formFontSubstitutions(c.installed)), c.expected);
    }
}

TEST(FormFonts, TahomaIsDrawnWithTheCompatibleFaceRegularAndBold)
{
    installFormFonts();
    // Calling it a second time must leave the result the same as after the first call.
    installFormFonts(); // a second host in the process changes nothing
    for (bool bold : {false, true}) {
        SCOPED_TRACE(bold ? "bold" : "regular");
        QFont font(QStringLiteral("Tahoma"));
        font.setPointSizeF(8.25);
        font.setBold(bold);
        // QFontInfo reports the face actually resolved, and that face still answers to the family
        // name Tahoma.
        const QFontInfo drawn(font);
        EXPECT_EQ(drawn.family().toStdString(), "Tahoma");
        EXPECT_EQ(drawn.bold(), bold);
        // 11 pixels matches 8.25 points at 96 dots per inch, since 8.25 × 96 / 72 = 11.
        EXPECT_EQ(drawn.pixelSize(), 11);
    }
}
