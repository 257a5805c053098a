#pragma once

#include <QStringList>

#include <array>
#include <cstdint>

namespace ostrel {

// The loader's key table: the 7,170 key values that the robot loader pairs
// with the data bytes it sends, one entry per byte, and that the robot's boot
// loader holds entry for entry.
//
// The program carries them as six lists of decimal texts (`keyParts`), filled
// by `Dinit1` (lists 1 to 3) and `Dinit` (lists 4 to 6), from which
// `buildKeyTable` builds the table:
//
//   list   positions held   positions copied   entries
//   1-5    0 to 1,379       1 to 1,379         1,379 x (k - 1) + p
//   6      0 to 299         2 to 276           6,894 + p
//
// The built-in texts follow one documented rule, so that the program and any
// peer that stands in for the robot's boot loader share a single source: the
// 7,200 texts, list 1 position 0 first and list 6 position 299 last, are the
// top eight bits of the successive states of the generator
//   x(n + 1) = (1664525 x(n) + 1013904223) mod 2^32,  x(0) = 0x4B455953,
// in decimal, each taken after one step.
inline constexpr int kKeyPartCount = 6;
inline constexpr int kKeyPartLength = 1380;    // lists 1 to 5
inline constexpr int kLastKeyPartLength = 300; // list 6
inline constexpr int kKeyTableCells = 7201;    // cells 0 to 7,200
inline constexpr int kKeyTableFirstEntry = 1;
inline constexpr int kKeyTableLastEntry = 7170;

// List k is keyParts[k - 1].
using KeyParts = std::array<QStringList, kKeyPartCount>;

// Cells 0 to 7,200 of 16-bit values; entries 1 to 7,170 hold the keys, every
// other cell holds 0. Reads are checked: the loader asks for keys through
// key(), which refuses an entry outside 1 to 7,170.
class KeyTable {
public:
    static constexpr bool isKeyEntry(int entry)
    {
        return entry >= kKeyTableFirstEntry && entry <= kKeyTableLastEntry;
    }

    // The key of an entry from 1 to 7,170; RuntimeError 9 (subscript out of
    // range) for any other entry.
    std::int16_t key(int entry) const;

    // Any cell from 0 to 7,200; RuntimeError 9 outside.
    std::int16_t cell(int position) const;

private:
    friend void buildKeyTable(const KeyParts& keyParts, KeyTable& keyTable);
    std::array<std::int16_t, kKeyTableCells> m_cells{};
};

// Replace lists 1, 2 and 3 with new lists of 1,380 built-in texts each.
void Dinit1(KeyParts& keyParts);

// Replace lists 4 and 5 with new lists of 1,380 built-in texts each, then
// list 6 with a new list of 300.
void Dinit(KeyParts& keyParts);

// Converts the copied positions of the six lists into entries 1 to 7,170;
// writes no other cell. A list too short for a copied position raises
// RuntimeError 9; a text that is not a number 13, one beyond 16 bits 6.
void buildKeyTable(const KeyParts& keyParts, KeyTable& keyTable);

// The table as the main window's start-up builds it: Dinit1, Dinit, then
// buildKeyTable. Peers that stand in for the robot use this too.
KeyTable builtInKeyTable();

} // namespace ostrel
