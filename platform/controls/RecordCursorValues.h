#pragma once

#include <QVariant>

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// The values of a cursor's snapshot, one after the other, kept as compactly
// as their storage classes allow: a number or a Null takes no allocation,
// texts and binaries are packed into shared blocks, and a QVariant is made
// only for a value that is read. The store grows by blocks of a fixed size
// and never moves what it holds, so a large result is taken without copying
// it again, and the blocks a freed snapshot gives back serve the next one.
class RecordCursorValues {
public:
    // The storage class of a value; Variant is a value that came typed
    // already (from a driver that hands over QVariants).
    enum class Kind : std::uint8_t { Null, Integer, Real, Text, Binary, Variant };

    RecordCursorValues() = default;
    RecordCursorValues(const RecordCursorValues&) = delete;
    RecordCursorValues& operator=(const RecordCursorValues&) = delete;

    void clear();
    qsizetype size() const { return m_size; }

    void appendNull();
    void appendInteger(qint64 value);
    void appendReal(double value);
    // `utf8` need not end in a zero and may hold zeros.
    void appendText(const char* utf8, qsizetype bytes);
    void appendBinary(const void* data, qsizetype bytes);
    void appendVariant(const QVariant& value);

    Kind kind(qsizetype at) const { return slot(at).kind; }
    // The value as a driver hands it over: a null QVariant for Null, else a
    // qlonglong, a double, a QString, a QByteArray or the value appended.
    QVariant at(qsizetype at) const;

private:
    struct Slot {
        union {
            qint64 integer;
            double real;
            const char* bytes;
            // Variants: their index in m_variants.
            std::size_t variant;
        };
        std::uint32_t length = 0;
        Kind kind = Kind::Null;
    };

    // Below the size the C library serves from fresh pages of its own, so a
    // block freed with one snapshot is taken again by the next.
    static constexpr std::size_t kSlotsPerBlock = 4096;
    static constexpr std::size_t kBytesPerBlock = 64 * 1024;

    const Slot& slot(qsizetype at) const
    {
        return m_slotBlocks[std::size_t(at) / kSlotsPerBlock][std::size_t(at) % kSlotsPerBlock];
    }
    void append(const Slot& slot);
    void appendBytes(Kind kind, const void* data, qsizetype bytes);

    std::vector<std::unique_ptr<Slot[]>> m_slotBlocks;
    qsizetype m_size = 0;
    std::vector<std::unique_ptr<char[]>> m_byteBlocks;
    // Room left in the last byte block.
    char* m_freeBytes = nullptr;
    std::size_t m_freeLength = 0;
    std::vector<QVariant> m_variants;
};

} // namespace platform
