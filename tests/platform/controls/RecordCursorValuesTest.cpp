/*
 * Checks that RecordCursorValues keeps appended values of every kind in order and returns each one
 * by index, with its kind and as a QVariant. The cases include empty texts and binaries, texts
 * holding a zero byte, and texts as long as a block or longer. One test appends many rounds of
 * every case, with integer fillers and a round marker, then reads back samples from across the
 * store. It also checks that clear empties the store and leaves it usable.
 */
#include "platform/controls/RecordCursorValues.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

using platform::RecordCursorValues;
using Kind = RecordCursorValues::Kind;

namespace {

// Each case pairs a way of appending with the kind and QVariant it must read back as.
struct StoredCase {
    const char* name;
    std::function<void(RecordCursorValues&)> append;
    Kind kind;
    QVariant value;
};

// 100 KiB is longer than a block, and kBlockText is exactly 64 KiB; their bytes are ASCII, so
// UTF-8 and Latin-1 read them alike.
const QByteArray kLongText(100 * 1024, 'x');
const QByteArray kBlockText(64 * 1024, 'y');

std::vector<StoredCase> storedCases()
{
    // A variant holding a default QString is stored as Null and reads back as an invalid QVariant,
    // while an empty binary still reads back as a QByteArray.
    return {
        {"Null", [](RecordCursorValues& v) { v.appendNull(); }, Kind::Null, QVariant()},
        {"integer", [](RecordCursorValues& v) { v.appendInteger(-9000000000LL); }, Kind::Integer,
         QVariant(qlonglong(-9000000000LL))},
        {"real", [](RecordCursorValues& v) { v.appendReal(0.1); }, Kind::Real, QVariant(0.1)},
        {"text", [](RecordCursorValues& v) { v.appendText("Zo\xc3\xab", 4); }, Kind::Text,
         QVariant(QStringLiteral("Zoë"))},
        {"empty text", [](RecordCursorValues& v) { v.appendText(nullptr, 0); }, Kind::Text,
         QVariant(QStringLiteral(""))},
        {"text holding a zero", [](RecordCursorValues& v) { v.appendText("a\0b", 3); }, Kind::Text,
         QVariant(QString::fromUtf16(u"a\0b", 3))},
        {"text longer than a block", [](RecordCursorValues& v) { v.appendText(kLongText.data(), kLongText.size()); },
         Kind::Text, QVariant(QString::fromLatin1(kLongText))},
        {"text of a whole block", [](RecordCursorValues& v) { v.appendText(kBlockText.data(), kBlockText.size()); },
         Kind::Text, QVariant(QString::fromLatin1(kBlockText))},
        {"binary", [](RecordCursorValues& v) { v.appendBinary("\x00\xff", 2); }, Kind::Binary,
         QVariant(QByteArray("\x00\xff", 2))},
        {"empty binary", [](RecordCursorValues& v) { v.appendBinary(nullptr, 0); }, Kind::Binary,
         QVariant(QByteArray())},
        {"variant", [](RecordCursorValues& v) { v.appendVariant(QVariant(true)); }, Kind::Variant, QVariant(true)},
        {"null variant", [](RecordCursorValues& v) { v.appendVariant(QVariant(QMetaType::fromType<QString>())); },
         Kind::Null, QVariant()},
    };
}

// Kind, type id, value and nullness are all compared, so a Null that came back as an empty string,
// or an int in place of a qlonglong, fails.
void expectStored(const RecordCursorValues& values, qsizetype at, const StoredCase& c)
{
    SCOPED_TRACE(c.name);
    EXPECT_EQ(values.kind(at), c.kind);
    const QVariant value = values.at(at);
    EXPECT_EQ(value.typeId(), c.value.typeId()) << value.typeName();
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(value.isNull(), c.value.isNull());
}

// Every kind of value reads back as it went in, wherever it lands: a long
// value between short ones, and values across many blocks, so that no value
// is overwritten or moved by the ones after it.
TEST(RecordCursorValuesTest, ValuesReadBackAsAppendedAcrossBlocks)
{
    const std::vector<StoredCase> cases = storedCases();
    RecordCursorValues values;
    // Enough rounds for the values to fill more than one block of slots.
    constexpr int kRounds = 150;
    constexpr int kFillers = 30;
    for (int round = 0; round < kRounds; ++round) {
        for (const StoredCase& c : cases)
            c.append(values);
        for (int filler = 0; filler < kFillers; ++filler)
            values.appendInteger(filler);
        values.appendText(QByteArray::number(round).constData(), QByteArray::number(round).size());
    }
    // Each round adds the 12 cases, 30 fillers and one marker, which makes 43 values, so 150
    // rounds make 6450.
    const qsizetype perRound = qsizetype(cases.size()) + kFillers + 1;
    ASSERT_GT(values.size(), 4096);
    ASSERT_EQ(values.size(), perRound * kRounds);
    // The checked rounds are the first, second, middle and last; round 75, for example, starts at
    // 75 × 43 = 3225 and ends with its marker at 3267.
    for (int round : {0, 1, kRounds / 2, kRounds - 1}) {
        SCOPED_TRACE(round);
        for (std::size_t i = 0; i < cases.size(); ++i)
            expectStored(values, round * perRound + qsizetype(i), cases[i]);
        EXPECT_EQ(values.at(round * perRound + perRound - 1), QVariant(QString::number(round)));
    }

    // After clear, indices start again from 0.
    values.clear();
    EXPECT_EQ(values.size(), 0);
    values.appendInteger(5);
    EXPECT_EQ(values.at(0), QVariant(qlonglong(5)));
}

} // namespace
