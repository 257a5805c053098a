/*
 * Checks the Windows-1252 code page. decodeByte and encodeChar map single characters, and decode
 * and encode map whole texts. isRepresentable tells whether a text encodes without loss.
 */
#include "platform/core/Windows1252.h"

#include <gtest/gtest.h>

namespace cp = platform::windows1252;

TEST(Windows1252, MapsTheCodePageCharacters)
{
    struct Case { char16_t ch; unsigned char byte; };
    const Case cases[] = {
        {u'A', 0x41}, {0x00, 0x00},   {0x7F, 0x7F},   {0x20AC, 0x80}, {0x201A, 0x82}, {0x2122, 0x99},
        {0x0178, 0x9F}, {0x00A0, 0xA0}, {0x00E9, 0xE9}, {0x00FF, 0xFF}, {0x0081, 0x81}, {0x009D, 0x9D},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.byte));
        EXPECT_EQ(cp::decodeByte(char(c.byte)), QChar(c.ch));
        ASSERT_TRUE(cp::encodeChar(QChar(c.ch)).has_value());
        EXPECT_EQ(static_cast<unsigned char>(*cp::encodeChar(QChar(c.ch))), c.byte);
    }
}

TEST(Windows1252, EveryByteSurvivesADecodeAndEncode)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = cp::decode(all);
    EXPECT_EQ(text.size(), 256);
    EXPECT_TRUE(cp::isRepresentable(text));
    EXPECT_EQ(cp::encode(text), all);
}

TEST(Windows1252, UnrepresentableCharactersBecomeQuestionMarks)
{
    // U+0080 and U+009F are C1 controls that the code page puts elsewhere.
    const QString text = QStringLiteral("a\u0100b\u0080\u4E2D") + QString::fromUcs4(U"\U0001F600");
    EXPECT_FALSE(cp::isRepresentable(text));
    EXPECT_EQ(cp::encode(text), QByteArray("a?b????"));
    EXPECT_FALSE(cp::encodeChar(QChar(0x0080)).has_value());
    EXPECT_TRUE(cp::isRepresentable(QStringLiteral("Don't change this file.\r\n\u00E9\u20AC")));
}
