/*
 * Builds the loader's key table from built-in texts that a fixed linear congruential generator
 * produces. builtInTexts() computes all 7,200 texts once; Dinit1 and Dinit copy them into the six
 * lists, and buildKeyTable converts the copied positions into 16-bit cells through keyValue(),
 * which checks list length and number form. builtInKeyTable() runs these steps in that order, and
 * key() and cell() give checked reads of the result.
 */
#include "app/data/KeyTable.h"

#include "platform/core/Rounding.h"
#include "platform/core/RuntimeError.h"
#include "platform/core/TextNumber.h"

namespace ostrel {

namespace {

// 5 x 1,380 + 300 = 7,200 texts.
constexpr int kBuiltInTextCount = (kKeyPartCount - 1) * kKeyPartLength + kLastKeyPartLength;

// The built-in texts in list order, by the generator that the header documents.
const std::array<QString, kBuiltInTextCount>& builtInTexts()
{
    // A function-local static: the generator runs once, on the first call, and later calls reuse
    // its result.
    static const std::array<QString, kBuiltInTextCount> texts = [] {
        std::array<QString, kBuiltInTextCount> result;
        std::uint32_t state = 0x4B455953u;
        for (QString& text : result) {
            state = 1664525u * state + 1013904223u;
            // Only the top eight bits are kept, so each text is a decimal number from 0 to 255.
            text = QString::number(state >> 24);
        }
        return result;
    }();
    return texts;
}

// Fills list k (1 to 6) with its built-in texts, position 0 first.
void fillList(KeyParts& keyParts, int k)
{
    const int length = k == kKeyPartCount ? kLastKeyPartLength : kKeyPartLength;
    // List k starts at text (k - 1) x 1,380; list 6 takes texts 6,900 to 7,199.
    const int first = (k - 1) * kKeyPartLength;
    QStringList list;
    list.reserve(length);
    for (int position = 0; position < length; ++position)
        list.append(builtInTexts()[first + position]);
    keyParts[k - 1] = std::move(list);
}

// The text's value as the runtime's 16-bit conversion reads it.
std::int16_t keyValue(const KeyParts& keyParts, int k, int position)
{
    const QStringList& list = keyParts[k - 1];
    // A list that is too short raises RuntimeError 9 rather than reading past its end.
    if (position >= list.size())
        throw platform::RuntimeError(platform::RuntimeError::SubscriptOutOfRange);
    const QString& text = list[position];
    if (!platform::isNumericText(text))
        throw platform::RuntimeError(platform::RuntimeError::TypeMismatch);
    return platform::toInt16(platform::numberOfText(text));
}

[[noreturn]] void refuse(int position, int first, int last)
{
    throw platform::RuntimeError(
        platform::RuntimeError::SubscriptOutOfRange,
        QStringLiteral("Key table entry %1 is outside %2 to %3").arg(position).arg(first).arg(last));
}

} // namespace

std::int16_t KeyTable::key(int entry) const
{
    // Only entries 1 to 7,170 are keys; cell 0 and cells 7,171 to 7,200 stay 0.
    if (!isKeyEntry(entry))
        refuse(entry, kKeyTableFirstEntry, kKeyTableLastEntry);
    return m_cells[entry];
}

std::int16_t KeyTable::cell(int position) const
{
    if (position < 0 || position >= kKeyTableCells)
        refuse(position, 0, kKeyTableCells - 1);
    return m_cells[position];
}

void Dinit1(KeyParts& keyParts)
{
    fillList(keyParts, 1);
    fillList(keyParts, 2);
    fillList(keyParts, 3);
}

void Dinit(KeyParts& keyParts)
{
    fillList(keyParts, 4);
    fillList(keyParts, 5);
    fillList(keyParts, 6);
}

void buildKeyTable(const KeyParts& keyParts, KeyTable& keyTable)
{
    // Position p of list k fills entry 1,379 x (k - 1) + p: list 2 position 1 goes to entry 1,380,
    // and list 5 position 1,379 to entry 6,895.
    for (int p = 1; p <= 1379; ++p) {
        keyTable.m_cells[p] = keyValue(keyParts, 1, p);
        keyTable.m_cells[1379 + p] = keyValue(keyParts, 2, p);
        keyTable.m_cells[2758 + p] = keyValue(keyParts, 3, p);
        keyTable.m_cells[4137 + p] = keyValue(keyParts, 4, p);
        keyTable.m_cells[5516 + p] = keyValue(keyParts, 5, p);
    }
    // Entry 6,896 reads list 6 position 2, and entry 7,170 position 276.
    for (int n = 6896; n <= 7170; ++n)
        keyTable.m_cells[n] = keyValue(keyParts, 6, n - 6894);
}

KeyTable builtInKeyTable()
{
    KeyParts keyParts;
    Dinit1(keyParts);
    Dinit(keyParts);
    KeyTable keyTable;
    buildKeyTable(keyParts, keyTable);
    return keyTable;
}

} // namespace ostrel
