/*
 * Checks Guid's text parsing and formatting, its compile-time literal form, equality, its null
 * state and its ordering. Parsing accepts surrounding spaces, optional braces and either case, and
 * every accepted form formats back to one braced upper-case text.
 */
#include "platform/com/Guid.h"

#include <gtest/gtest.h>

using platform::com::Guid;

TEST(Guid, ParsesAndFormatsTheTextForm)
{
    struct Case {
        const char* text;
        bool valid;
    };
    // Every valid case is the same value, so each must format to the same string; each invalid
    // case must give an empty optional.
    const Case cases[] = {
        {"{CE82495D-3881-4F53-A1A2-7F4D129F59C5}", true},
        {"ce82495d-3881-4f53-a1a2-7f4d129f59c5", true}, // braces optional, any case
        {" {CE82495D-3881-4F53-A1A2-7F4D129F59C5} ", true},
        {"{CE82495D-3881-4F53-A1A2-7F4D129F59C5", false},  // unbalanced brace
        {"{CE82495D-3881-4F53-A1A27F4D129F59C5A}", false}, // dash in the wrong place
        {"{CE82495D-3881-4F53-A1A2-7F4D129F59CG}", false}, // not hex
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto guid = Guid::parse(QString::fromLatin1(c.text));
        ASSERT_EQ(guid.has_value(), c.valid);
        if (c.valid)
            EXPECT_EQ(guid->toString(), QStringLiteral("{CE82495D-3881-4F53-A1A2-7F4D129F59C5}"));
    }
}

TEST(Guid, LiteralMatchesParsedFieldsAndOrdersByValue)
{
    // constexpr shows that literal runs at compile time; data1 takes the first eight hex digits,
    // and data4 the last sixteen as eight bytes.
    constexpr Guid literal = Guid::literal("{1865B8A7-B184-473C-A7C9-DFC68F98F81D}");
    EXPECT_EQ(literal.data1, 0x1865B8A7u);
    EXPECT_EQ(literal.data2, 0xB184);
    EXPECT_EQ(literal.data3, 0x473C);
    EXPECT_EQ(literal.data4[0], 0xA7);
    EXPECT_EQ(literal.data4[7], 0x1D);
    EXPECT_EQ(Guid::parse(QStringLiteral("{1865b8a7-b184-473c-a7c9-dfc68f98f81d}")), literal);
    EXPECT_NE(literal, Guid());
    EXPECT_TRUE(Guid().isNull());
    // A default Guid is null and orders before the literal.
    EXPECT_LT(Guid(), literal);
}
