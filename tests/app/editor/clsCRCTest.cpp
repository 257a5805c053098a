/*
 * Tests clsCRC, a checksum object with a 16-bit variant (algorithm 0) and a CRC-32 variant
 * (algorithm 1, and any other number). Each test follows the same steps: select a variant with
 * setAlgorithm, which clears both registers. Then CalculateString, CalculateBytes or CalculateFile
 * computes from a fresh start, while AddString and AddBytes continue from the current register.
 * Value and setValue read and write that register directly. The 32-bit results are compared as
 * signed qint32, so check values with bit 31 set are negative.
 */
#include "app/editor/clsCRC.h"

#include "platform/core/RuntimeError.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using ostrel::clsCRC;

// setAlgorithm also clears the registers, so the returned object always starts fresh.
clsCRC crcWithAlgorithm(qint32 algorithm)
{
    clsCRC crc;
    crc.setAlgorithm(algorithm);
    return crc;
}

TEST(clsCRC, PublishedCheckValues)
{
    struct Case {
        qint32 algorithm;
        qint32 expected;
    };
    const Case cases[] = {
        {0, 0x31C3},
        {1, static_cast<qint32>(0xCBF43926u)}, // reads negative: -873187034
    };
    // Value() is checked after each Calculate call, so Calculate leaves the register holding the
    // checksum it returned.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.algorithm);
        clsCRC crc = crcWithAlgorithm(c.algorithm);
        EXPECT_EQ(crc.CalculateString(QStringLiteral("123456789")), c.expected);
        EXPECT_EQ(crc.CalculateBytes(QByteArray("123456789")), c.expected);
        EXPECT_EQ(crc.Value(), c.expected);
    }
    // The signed literal is written out so this check does not depend on the cast used in the
    // table.
    EXPECT_EQ(crcWithAlgorithm(1).CalculateString(QStringLiteral("123456789")), -873187034);
}

TEST(clsCRC, EmptyInputGivesInitialChecksum)
{
    // An empty input returns the starting checksum, which is 0 for both variants.
    EXPECT_EQ(crcWithAlgorithm(0).CalculateString(QString()), 0);
    EXPECT_EQ(crcWithAlgorithm(1).CalculateString(QString()), 0);
    EXPECT_EQ(crcWithAlgorithm(1).CalculateBytes(QByteArray()), 0);
}

TEST(clsCRC, AddContinuesARunningChecksumPerVariant)
{
    for (qint32 algorithm : {0, 1}) {
        SCOPED_TRACE(algorithm);
        clsCRC whole = crcWithAlgorithm(algorithm);
        const qint32 expected = whole.CalculateString(QStringLiteral("123456789"));

        clsCRC running = crcWithAlgorithm(algorithm);
        running.AddString(QStringLiteral("1234"));
        // Feeding "1234" and then "56789" must equal one pass over the nine bytes.
        EXPECT_EQ(running.AddString(QStringLiteral("56789")), expected);

        // A Calculate call starts afresh rather than continuing.
        EXPECT_EQ(running.CalculateString(QStringLiteral("123456789")), expected);
    }
}

TEST(clsCRC, AlgorithmSelectionAndReadBack)
{
    clsCRC crc;
    EXPECT_EQ(crc.Algorithm(), -1); // a new object computes CRC-32
    EXPECT_EQ(crc.CalculateString(QStringLiteral("123456789")), static_cast<qint32>(0xCBF43926u));

    crc.setAlgorithm(0);
    EXPECT_EQ(crc.Algorithm(), 0);
    // An unknown number such as 5 reads back as -1 and computes CRC-32, like a new object.
    crc.setAlgorithm(5);
    EXPECT_EQ(crc.Algorithm(), -1);
    EXPECT_EQ(crc.CalculateString(QStringLiteral("123456789")), static_cast<qint32>(0xCBF43926u));
}

TEST(clsCRC, WritingAlgorithmClearsBothRegisters)
{
    clsCRC crc = crcWithAlgorithm(0);
    crc.AddString(QStringLiteral("1234"));
    crc.setAlgorithm(0); // same variant: still cleared
    EXPECT_EQ(crc.AddString(QStringLiteral("123456789")), 0x31C3);

    crc.setAlgorithm(1);
    crc.AddString(QStringLiteral("abc"));
    // Switching to 0 and back to 1 clears the "abc" bytes from the CRC-32 register.
    crc.setAlgorithm(0);
    crc.setAlgorithm(1);
    EXPECT_EQ(crc.AddString(QStringLiteral("123456789")), static_cast<qint32>(0xCBF43926u));
}

TEST(clsCRC, EachVariantKeepsItsOwnRegister)
{
    clsCRC crc = crcWithAlgorithm(0);
    crc.AddString(QStringLiteral("1234"));
    // Switching clears; the 16-bit running value does not leak into CRC-32.
    crc.setAlgorithm(1);
    // For CRC-32, Value() reports the inverted register, so 0 means all bits set, which is the
    // fresh state.
    EXPECT_EQ(crc.Value(), 0);
}

TEST(clsCRC, ValueWriteSetsTheRegisterUnchanged)
{
    clsCRC crc16 = crcWithAlgorithm(0);
    crc16.setValue(0x1234);
    EXPECT_EQ(crc16.Value(), 0x1234);
    // 0x12345 is stored as 0x2345 because only the low 16 bits of the register are kept.
    crc16.setValue(0x12345);
    EXPECT_EQ(crc16.Value(), 0x2345); // only the low 16 bits are significant

    clsCRC crc32 = crcWithAlgorithm(1);
    crc32.setValue(0); // the register, before the final inversion
    // Writing 0 to the CRC-32 register reads back inverted, as all bits set, which is -1.
    EXPECT_EQ(crc32.Value(), -1);
    crc32.setValue(-1);
    EXPECT_EQ(crc32.AddString(QStringLiteral("123456789")), static_cast<qint32>(0xCBF43926u));
}

// CRC-16 takes eight bytes per step and the rest one by one: runs of every
// length around the step, from several registers, against the checksum
// worked out bit by bit.
TEST(clsCRC, Crc16OfRunsOfAnyLengthFromAnyRegister)
{
    // The reference XORs each byte into the high byte of the register. It then makes eight left
    // shifts and applies polynomial 0x1021 whenever bit 15 was set.
    auto bitByBit = [](quint32 reg, const QByteArray& bytes) {
        reg &= 0xFFFFu;
        for (char c : bytes) {
            reg ^= quint32(quint8(c)) << 8;
            for (int bit = 0; bit < 8; ++bit)
                reg = (reg & 0x8000u) ? ((reg << 1) ^ 0x1021u) & 0xFFFFu : (reg << 1) & 0xFFFFu;
        }
        return qint32(reg);
    };
    QByteArray data;
    // 40 bytes cover five full 8-byte steps, and the lengths 0 to 40 cover every remainder from 0
    // to 7.
    for (int i = 0; i < 40; ++i)
        data.append(char(i * 37 + 11));
    // The start 0x12345 checks that bits above 16 are dropped, just as the reference masks them.
    for (const qint32 start : {0, 0x1D0F, 0xFFFF, 0x12345}) {
        for (int length = 0; length <= data.size(); ++length) {
            SCOPED_TRACE(std::to_string(start) + " / " + std::to_string(length));
            clsCRC crc = crcWithAlgorithm(0);
            crc.setValue(start);
            EXPECT_EQ(crc.AddBytes(data.left(length)), bitByBit(quint32(start), data.left(length)));
        }
    }
}

TEST(clsCRC, HighCharacterCodesAreHashedAsSingleBytes)
{
    // E9 is one byte in the project file's character set.
    clsCRC crc = crcWithAlgorithm(0);
    // QChar 0xE9 must hash exactly like the single byte 0xE9, not as a multi-byte encoding.
    EXPECT_EQ(crc.CalculateString(QString(QChar(0xE9))), crc.CalculateBytes(QByteArray(1, char(0xE9))));
}

TEST(clsCRC, CalculateFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString digits = dir.filePath("digits.bin");
    const QString empty = dir.filePath("empty.bin");
    {
        QFile f(digits);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("123456789");
        QFile e(empty);
        ASSERT_TRUE(e.open(QIODevice::WriteOnly));
    }

    clsCRC crc = crcWithAlgorithm(0);
    EXPECT_EQ(crc.CalculateFile(digits), std::optional<qint32>(0x31C3));

    // An empty file gives no value and leaves the register alone.
    crc.setValue(0x4242);
    EXPECT_EQ(crc.CalculateFile(empty), std::nullopt);
    EXPECT_EQ(crc.Value(), 0x4242);

    try {
        crc.CalculateFile(dir.filePath("missing.bin"));
        FAIL() << "a missing file must raise an error";
    } catch (const platform::RuntimeError& e) {
        // A missing file raises RuntimeError with number 53 rather than returning nullopt, which
        // is reserved for an empty file.
        EXPECT_EQ(e.number(), 53);
    }
}

} // namespace
