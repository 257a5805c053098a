/*
 * Keeps a cursor snapshot's values in append order as fixed-size slots, held in blocks of 4096.
 * Texts and binaries are copied into shared 64 KB byte blocks, and the slot points into them.
 * Values that arrive as QVariants go into a side vector, and the slot keeps their index. at()
 * turns a slot back into a QVariant only when it is read. Nothing is removed except by clear(),
 * and no block's contents move once written, so the byte pointers held in the slots stay valid
 * until clear().
 */
#include "platform/controls/RecordCursorValues.h"

#include <QByteArray>
#include <QString>

#include <cstring>
#include <limits>
#include <stdexcept>

namespace platform {

void RecordCursorValues::clear()
{
    m_slotBlocks.clear();
    m_size = 0;
    m_byteBlocks.clear();
    m_freeBytes = nullptr;
    m_freeLength = 0;
    m_variants.clear();
}

void RecordCursorValues::append(const Slot& slot)
{
    // A remainder of 0 means there is no block yet or the last one is full, so a new block is
    // added; for example, value 4096 is the first of the second block.
    const std::size_t within = std::size_t(m_size) % kSlotsPerBlock;
    if (within == 0)
        m_slotBlocks.push_back(std::make_unique_for_overwrite<Slot[]>(kSlotsPerBlock));
    m_slotBlocks.back()[within] = slot;
    ++m_size;
}

void RecordCursorValues::appendNull()
{
    append(Slot{});
}

void RecordCursorValues::appendInteger(qint64 value)
{
    Slot slot;
    slot.integer = value;
    slot.kind = Kind::Integer;
    append(slot);
}

void RecordCursorValues::appendReal(double value)
{
    Slot slot;
    slot.real = value;
    slot.kind = Kind::Real;
    append(slot);
}

void RecordCursorValues::appendText(const char* utf8, qsizetype bytes)
{
    appendBytes(Kind::Text, utf8, bytes);
}

void RecordCursorValues::appendBinary(const void* data, qsizetype bytes)
{
    appendBytes(Kind::Binary, data, bytes);
}

void RecordCursorValues::appendBytes(Kind kind, const void* data, qsizetype bytes)
{
    // A single value of 4 GB or more cannot come from either database.
    if (bytes < 0 || quint64(bytes) > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("A value is too long to keep.");
    const std::size_t length = std::size_t(bytes);
    Slot slot;
    // The union is set explicitly, so a zero-length value keeps a null pointer that at() never
    // reads.
    slot.bytes = nullptr;
    slot.length = std::uint32_t(length);
    slot.kind = kind;
    if (length > 0) {
        // The value does not fit in the room left in the current byte block (always the case for
        // the first value, when no room exists).
        if (length > m_freeLength) {
            // A value longer than a block has a block of its own; the room
            // left in the current one stays for the values after it.
            const std::size_t blockLength = std::max(length, kBytesPerBlock);
            m_byteBlocks.push_back(std::make_unique_for_overwrite<char[]>(blockLength));
            char* block = m_byteBlocks.back().get();
            // A value up to 64 KB starts a fresh current block, and the old block's leftover room
            // is abandoned. The first byte value of any size also becomes the current block. A
            // larger value that comes later gets a private block: for example, a 100 KB value with
            // 10 KB left leaves those 10 KB for the next value.
            if (blockLength == kBytesPerBlock || m_freeBytes == nullptr) {
                m_freeBytes = block;
                m_freeLength = blockLength;
            } else {
                std::memcpy(block, data, length);
                slot.bytes = block;
            }
        }
        // Still null means the value is copied into the current block's free room, which then
        // shrinks by its length.
        if (slot.bytes == nullptr) {
            std::memcpy(m_freeBytes, data, length);
            slot.bytes = m_freeBytes;
            m_freeBytes += length;
            m_freeLength -= length;
        }
    }
    append(slot);
}

void RecordCursorValues::appendVariant(const QVariant& value)
{
    // A null QVariant is stored as a Null slot, so kind() reports Null rather than Variant.
    if (value.isNull()) {
        appendNull();
        return;
    }
    Slot slot;
    // The size before push_back is the index the new element takes.
    slot.variant = m_variants.size();
    slot.kind = Kind::Variant;
    m_variants.push_back(value);
    append(slot);
}

QVariant RecordCursorValues::at(qsizetype at) const
{
    const Slot& s = slot(at);
    switch (s.kind) {
    case Kind::Null: return QVariant();
    case Kind::Integer: return QVariant(qlonglong(s.integer));
    case Kind::Real: return QVariant(s.real);
    case Kind::Text:
        // An empty text is a text, not a Null.
        return s.length == 0 ? QVariant(QStringLiteral("")) : QVariant(QString::fromUtf8(s.bytes, qsizetype(s.length)));
    case Kind::Binary: return QVariant(s.length == 0 ? QByteArray() : QByteArray(s.bytes, qsizetype(s.length)));
    case Kind::Variant: return m_variants[s.variant];
    }
    // Reached only if a slot's kind holds a value outside the enum.
    return QVariant();
}

} // namespace platform
