/*
 * Checks that each constant the type library publishes for the grid's enumerations carries the
 * same number the grid's C++ code uses. Each constant is looked up first by enumeration name and
 * then by constant name. Because every table row pairs a published name with a C++ constant, a
 * name used in two enumerations is checked against a different value in each; fgNone is one,
 * appearing under both border style and edit trigger.
 */
#include "controls/grid/GridRecords.h"
#include "controls/library/TypeLibrary.h"

#include <gtest/gtest.h>

namespace {

using namespace kpcontrols;

// One table row: the enumeration and constant as the library names them, and the value expected
// for that pair.
struct ConstantCase {
    const char* enumeration;
    const char* name;
    qint32 value; // the value the grid's code works with
};

// What hosts read from the type library is what the grid acts on.
TEST(GridEnumerations, PublishedConstantsMatchTheGridsValues)
{
    const ConstantCase cases[] = {
        {"fgAllowUserResizingEnum", "fgResizeBoth", fgResizeBoth},
        {"fgAlignmentEnum", "fgAlignLeftTop", fgAlignLeftTop},
        {"fgAlignmentEnum", "fgAlignLeftCenter", fgAlignLeftCenter},
        {"fgAlignmentEnum", "fgAlignCenterCenter", fgAlignCenterCenter},
        {"fgAlignmentEnum", "fgAlignRightCenter", fgAlignRightCenter},
        {"fgAlignmentEnum", "fgAlignRightBottom", fgAlignRightBottom},
        {"fgBorderStyleEnum", "fgNone", fgBorderNone},
        {"fgBorderStyleEnum", "fgSingle", fgSingle},
        {"fgDataTypeEnum", "fgProgressBar", fgProgressBar},
        {"fgDataTypeEnum", "fgCustom", fgCustom},
        {"fgEditTriggerEnum", "fgNone", fgNone},
        {"fgEditTriggerEnum", "fgMouseDblClick", fgMouseDblClick},
        {"fgFocusRectModeEnum", "fgCol", fgCol},
        {"fgFocusRectStyleEnum", "fgFRLight", fgFRLight},
        {"fgMoveControlEnum", "fgBCTop", fgBCTop},
        {"fgSearchModeEnum", "fgSMNavigate", fgSMNavigate},
        {"fgSearchModeEnum", "fgWith", fgWith},
        {"fgSortTypeEnum", "fgSTAscending", fgSTAscending},
        {"fgThemeColorEnum", "fgTCGreen", fgTCGreen},
        {"fgThemeStyleEnum", "fgTSOfficeXP", fgTSOfficeXP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.enumeration) + "." + c.name);
        const auto* type = typeLibrary().findType(QString::fromLatin1(c.enumeration));
        // ASSERT ends the whole test at the first enumeration or constant that is not found, and
        // SCOPED_TRACE names the pair.
        ASSERT_NE(type, nullptr);
        const auto it = std::find_if(type->constants.begin(), type->constants.end(),
                                     [&](const auto& k) { return k.name == QLatin1String(c.name); });
        ASSERT_NE(it, type->constants.end());
        EXPECT_EQ(it->value, c.value);
    }
    // Pins the alignment enumeration to exactly nine constants, so adding or removing one fails
    // here even though the table lists only five.
    EXPECT_EQ(typeLibrary().findType(u"fgAlignmentEnum")->constants.size(), 9u);
}

} // namespace
