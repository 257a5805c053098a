/*
 * Checks the text-to-number readers. numberOfText reads the leading number of a text, and
 * isNumericText asks whether the whole text is one number. readTextNumber reports which of these
 * holds and also flags a number too large to convert. The whole-number, character-code and
 * low-byte helpers are checked on the same kinds of text. Each test walks a table of cases under
 * SCOPED_TRACE, so a failing case names its text.
 */
#include "platform/core/RuntimeError.h"
#include "platform/core/TextNumber.h"

#include <gtest/gtest.h>

#include <limits>

using namespace platform;

TEST(TextNumber, NumberOfTextReadsTheLeadingNumber)
{
    // Reading stops at the first character that cannot continue the number, so "12abc" gives 12,
    // and "abc" or "" give 0. Blanks inside a number are skipped, so "1 2 3" is 123. "d" marks an
    // exponent like "e", so "2d2" is 200. An exponent with no digits is dropped, so "1e" reads as
    // 1.
    struct Case { const char* text; double number; };
    // Hex and octal texts that fit in 16 bits read as signed 16-bit values, so "&HFFFF" is 65535 -
    // 65536 = -1 and "&H8000" is -32768. Those that fit in 32 bits read as signed 32-bit values,
    // so "&H10000" stays 65536 and "&HFFFFFFFF" is -1. An underflow such as "1e-400" reads as 0
    // and raises no error.
    const Case cases[] = {
        {"250", 250},         {"  2.5", 2.5},        {"1 2 3", 123},     {"12abc", 12},
        {"abc", 0},           {"", 0},               {"-1", -1},         {"- 5", -5},
        {"+7", 7},            {".5", 0.5},           {"-.25", -0.25},    {"1.", 1},
        {"1.2.3", 1.2},       {"1e3", 1000},         {"1E-2", 0.01},     {"2d2", 200},
        {"1e", 1},            {"1e+", 1},            {"--5", 0},         {"'A'", 0},
        {"1,5", 1},           {"&H10", 16},          {"&hff", 255},      {"&HFFFF", -1},
        {"&H8000", -32768},   {"&H10000", 65536},    {"&HFFFFFFFF", -1}, {"&H7FFFFFFF", 2147483647},
        {"&O17", 15},         {"&o177777", -1},      {"&O8", 0},         {"&H", 0},
        {"&HG", 0},           {"&X1", 0},            {"&H1F zz", 31},    {"\t4\n2", 42},
        {"1\r2", 12},         {"00012", 12},         {"1e-400", 0},      {"123456789.125", 123456789.125},
        // Longer than the fast reading takes: the general conversion reads it.
        {"000000000000000000000000000000000000000000000000000000000000000000001.5", 1.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(numberOfText(QString::fromUtf8(c.text)), c.number);
    }
}

// Texts of digits alone, the form of nearly every number a program holds,
// on both sides of the length up to which they are read directly.
TEST(TextNumber, DigitsAloneReadTheSameAtAnyLength)
{
    struct Case { const char* text; double number; bool numeric; };
    const Case cases[] = {
        {"0", 0, true},
        {"7", 7, true},
        {"000000009", 9, true},
        {"123456789", 123456789, true},
        {"999999999", 999999999, true},
        {"1234567890", 1234567890, true},
        {"99999999999999999999", 1e20, true},
        {"12345678a", 12345678, false},
        {"1234\u00b2", 1234, false}, // a superscript digit is no digit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_DOUBLE_EQ(numberOfText(text), c.number);
        EXPECT_EQ(isNumericText(text), c.numeric);
    }
}

TEST(TextNumber, NumberOfTextOverflowsBeyondItsRange)
{
    // Octal 40000000000 is 4 * 8^10 = 2^32, one past 32 bits, like "&H100000000", and the decimal
    // texts pass the largest double. Each text must raise a RuntimeError numbered 6 rather than
    // return.
    for (const char* text : {"&H100000000", "&O40000000000", "1e400", "-1e999"}) {
        SCOPED_TRACE(text);
        try {
            numberOfText(QString::fromUtf8(text));
            ADD_FAILURE() << "no overflow";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.number(), 6);
        }
    }
}

// Every Unicode blank is one: the number skips it and the whole-text test
// trims it alike, so that a pasted no-break space reads as the space it shows.
TEST(TextNumber, EveryBlankReadsTheSameForTheNumberAndTheWholeText)
{
    const char16_t blanks[] = {u' ', u'\t', u'\n', u'\r', u'\v', u'\f', u'\u00A0', u'\u2003', u'\u202F', u'\u3000'};
    for (const char16_t blank : blanks) {
        SCOPED_TRACE(int(blank));
        const QString b(QChar{blank});
        EXPECT_DOUBLE_EQ(numberOfText(b + "42"), 42);
        EXPECT_TRUE(isNumericText(b + "42" + b));
        EXPECT_DOUBLE_EQ(numberOfText("-" + b + "4" + b + "2"), -42);
        EXPECT_FALSE(isNumericText("4" + b + "2")) << "a blank inside is no number as a whole";
    }
}

// One reading tells a number, a number too large to convert and no number
// apart; a number too large stands at the largest double of its sign.
TEST(TextNumber, OneReadingTellsNumberTooLargeAndNone)
{
    using Kind = TextNumber::Kind;
    // The largest double is about 1.8e308, so "1e308" still converts while "1e309" is already too
    // large.
    constexpr double kLargest = std::numeric_limits<double>::max();
    struct Case { const char* text; Kind kind; double value; bool wholeText; };
    const Case cases[] = {
        {"42", Kind::Number, 42, true},
        {" -2.5 ", Kind::Number, -2.5, true},
        {"12abc", Kind::Number, 12, false},
        {"1e308", Kind::Number, 1e308, true},
        {"1e400", Kind::TooLarge, kLargest, true},
        {"1e309", Kind::TooLarge, kLargest, true},
        {"-1e400", Kind::TooLarge, -kLargest, true},
        {" - 1e400x", Kind::TooLarge, -kLargest, false},
        {"&H100000000", Kind::TooLarge, kLargest, true},
        {"1e-400", Kind::Number, 0, true},
        {"abc", Kind::None, 0, false},
        {"", Kind::None, 0, false},
        {"&H", Kind::None, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TextNumber n = readTextNumber(QString::fromUtf8(c.text));
        EXPECT_EQ(n.kind, c.kind);
        EXPECT_DOUBLE_EQ(n.value, c.value);
        EXPECT_EQ(n.isWholeText, c.wholeText);
    }
}

TEST(TextNumber, IsNumericWantsTheWholeText)
{
    struct Case { const char* text; bool numeric; };
    // Unlike numberOfText, the whole text must be one number once it is trimmed. "1e" and "- 5"
    // read as 1 and -5 but are not numeric, while "5." and ".5" are. Texts too large to convert,
    // such as "&H100000000" and "1e400", count as no number.
    const Case cases[] = {
        {"5", true},       {" -5 ", true},   {"+5", true},      {"2.5", true},      {".5", true},
        {"5.", true},      {"1e3", true},    {"1E+3", true},    {"&H1F", true},     {"&O17", true},
        {"&HFFFFFFFF", true},
        {"", false},       {"  ", false},    {".", false},      {"-", false},       {"1e", false},
        {"5a", false},     {"1 2", false},   {"- 5", false},    {"'A'", false},     {"&H", false},
        {"&H1G", false},   {"&H100000000", false},              {"1e400", false},   {"abc", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(isNumericText(QString::fromUtf8(c.text)), c.numeric);
    }
}

TEST(TextNumber, WholeNumberRoundsHalfToEvenInSixteenOrThirtyTwoBits)
{
    struct Case { const char* text; qint32 value; };
    // Halves go to the even neighbour: 7.5 gives 8, 22.5 gives 22 and -2.5 gives -2. A text that
    // is no number gives 0.
    const Case cases16[] = {{"7.5", 8}, {"22.5", 22}, {"-2.5", -2}, {"32767", 32767}, {"-32768", -32768},
                            {"x", 0},   {"&HFFFF", -1}};
    for (const auto& c : cases16) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(wholeNumberOfText(QString::fromUtf8(c.text)), c.value);
    }
    EXPECT_THROW(wholeNumberOfText(QStringLiteral("32768")), RuntimeError);
    EXPECT_THROW(wholeNumberOfText(QStringLiteral("70000")), RuntimeError);
    EXPECT_EQ(wholeNumberOfText32(QStringLiteral("70000")), 70000);
    // -2147483647 - 1 spells the smallest qint32 without writing the literal 2147483648, which
    // does not fit in an int.
    EXPECT_EQ(wholeNumberOfText32(QStringLiteral("-2147483648")), -2147483647 - 1);
    // Decimal text is not wrapped the way hex text is: 4294967295 exceeds the signed 32-bit range
    // and raises, although "&HFFFFFFFF" reads as -1.
    EXPECT_THROW(wholeNumberOfText32(QStringLiteral("4294967295")), RuntimeError);
}

TEST(TextNumber, CharacterCodeIsTheAnsiByteOfTheFirstCharacter)
{
    // Only the first character counts, so "ab" gives 97, and it is taken as its Windows-1252 byte.
    // U+00E9 keeps 0xE9, the euro sign U+20AC becomes 0x80, and a character the code page lacks
    // becomes '?'.
    EXPECT_EQ(characterCode(QStringLiteral("A")), 65);
    EXPECT_EQ(characterCode(QStringLiteral("ab")), 97);
    EXPECT_EQ(characterCode(QStringLiteral("\u00E9")), 0xE9);
    EXPECT_EQ(characterCode(QStringLiteral("\u20AC")), 0x80);
    EXPECT_EQ(characterCode(QStringLiteral("\u4E2D")), '?');
    try {
        characterCode(QString());
        ADD_FAILURE() << "no error for an empty text";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number(), 5);
    }
}

TEST(TextNumber, LowByteIsTwosComplement)
{
    // The result is the low eight bits of the two's-complement value. -1 is all ones, giving 0xFF,
    // and 300 is 256 + 44, giving 44. -32768 and the smallest 32-bit integer have a zero low byte.
    // The same holds for 16-bit, 64-bit and unsigned arguments.
    EXPECT_EQ(lowByte(-1), 0xFF);
    EXPECT_EQ(lowByte(300), 44);
    EXPECT_EQ(lowByte(qint16(-32768)), 0);
    EXPECT_EQ(lowByte(-2147483647LL - 1), 0);
    EXPECT_EQ(lowByte(0x1234ABu), 0xAB);
}
