#pragma once

#include <QVariant>

#include <cstdint>
#include <vector>

namespace platform {

// The values of a cursor's snapshot, one after the other, kept as compactly
// as their storage classes allow: a number or a Null takes no allocation,
// every text and binary shares one buffer, and a QVariant is made only for
// a value that is read. A large result is taken and freed in a few blocks
// instead of one or two allocations per value.
class RecordCursorValues {
public:
    // The storage class of a value; Variant is a value that came typed
    // already (from a driver that hands over QVariants).
    enum class Kind : std::uint8_t { Null, Integer, Real, Text, Binary, Variant };

    void clear();
    qsizetype size() const { return qsizetype(m_slots.size()); }

    void appendNull();
    void appendInteger(qint64 value);
    void appendReal(double value);
    // `utf8` need not end in a zero and may hold zeros.
    void appendText(const char* utf8, qsizetype bytes);
    void appendBinary(const void* data, qsizetype bytes);
    void appendVariant(const QVariant& value);

    Kind kind(qsizetype at) const { return m_slots[std::size_t(at)].kind; }
    // The value as a driver hands it over: a null QVariant for Null, else a
    // qlonglong, a double, a QString, a QByteArray or the value appended.
    QVariant at(qsizetype at) const;

private:
    struct Slot {
        union {
            qint64 integer;
            double real;
            // Texts and binaries: where they start in m_bytes;
            // variants: their index in m_variants.
            std::size_t offset;
        };
        std::uint32_t bytes = 0;
        Kind kind = Kind::Null;
    };

    void appendBytes(Kind kind, const void* data, qsizetype bytes);

    std::vector<Slot> m_slots;
    std::vector<char> m_bytes;
    std::vector<QVariant> m_variants;
};

} // namespace platform
