#include "platform/controls/RecordCursorValues.h"

#include <QByteArray>
#include <QString>

#include <cstring>
#include <limits>
#include <stdexcept>

namespace platform {

void RecordCursorValues::clear()
{
    // Swapped out rather than cleared, so that a large snapshot's memory goes
    // back with it.
    std::vector<Slot>().swap(m_slots);
    std::vector<char>().swap(m_bytes);
    std::vector<QVariant>().swap(m_variants);
}

void RecordCursorValues::appendNull()
{
    m_slots.push_back(Slot{});
}

void RecordCursorValues::appendInteger(qint64 value)
{
    Slot slot;
    slot.integer = value;
    slot.kind = Kind::Integer;
    m_slots.push_back(slot);
}

void RecordCursorValues::appendReal(double value)
{
    Slot slot;
    slot.real = value;
    slot.kind = Kind::Real;
    m_slots.push_back(slot);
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
    Slot slot;
    slot.offset = m_bytes.size();
    slot.bytes = std::uint32_t(bytes);
    slot.kind = kind;
    if (bytes > 0)
        m_bytes.insert(m_bytes.end(), static_cast<const char*>(data), static_cast<const char*>(data) + bytes);
    m_slots.push_back(slot);
}

void RecordCursorValues::appendVariant(const QVariant& value)
{
    if (value.isNull()) {
        appendNull();
        return;
    }
    Slot slot;
    slot.offset = m_variants.size();
    slot.kind = Kind::Variant;
    m_variants.push_back(value);
    m_slots.push_back(slot);
}

QVariant RecordCursorValues::at(qsizetype at) const
{
    const Slot& slot = m_slots[std::size_t(at)];
    switch (slot.kind) {
    case Kind::Null: return QVariant();
    case Kind::Integer: return QVariant(qlonglong(slot.integer));
    case Kind::Real: return QVariant(slot.real);
    case Kind::Text:
        // An empty text is a text, not a Null.
        return slot.bytes == 0 ? QVariant(QStringLiteral(""))
                               : QVariant(QString::fromUtf8(m_bytes.data() + slot.offset, qsizetype(slot.bytes)));
    case Kind::Binary:
        return QVariant(slot.bytes == 0 ? QByteArray() : QByteArray(m_bytes.data() + slot.offset, qsizetype(slot.bytes)));
    case Kind::Variant: return m_variants[slot.offset];
    }
    return QVariant();
}

} // namespace platform
