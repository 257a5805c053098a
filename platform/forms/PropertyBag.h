#pragma once

#include "platform/core/DateValue.h"
#include "platform/core/Variant.h"

#include <QFont>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace platform {

// The stored settings of one control instance in its host form: named, typed
// values (colour, boolean, 16-bit integer, 32-bit integer, single, date,
// string, font, picture). Keys are matched without regard to case; the first spelling
// written is the one kept. Entries keep the order in which they were first
// written, so a saved set reads in the order the control wrote it.
//
// Next to the control's own keys every set holds "_extentx" and "_extenty":
// the control's width and height in HIMETRIC (a width of 1005 twips is stored
// as 1773).
class PropertyBag {
public:
    static inline const QString kExtentX = QStringLiteral("_extentx");
    static inline const QString kExtentY = QStringLiteral("_extenty");

    bool contains(const QString& name) const;
    bool isEmpty() const { return m_entries.empty(); }
    int size() const { return int(m_entries.size()); }
    // The keys in the order they were first written, as spelled then.
    QStringList keys() const;

    // The stored value as it was written, or defaultValue when the key is absent.
    Variant readProperty(const QString& name, const Variant& defaultValue = {}) const;

    // Stores a value unless it equals defaultValue, in which case the key is
    // removed, so that a set holds only what differs from the defaults. Values
    // of different numeric types compare by number (an Integer 0 equals a Long
    // 0); texts compare exactly.
    void writeProperty(const QString& name, const Variant& value, const Variant& defaultValue = {});

    void remove(const QString& name);
    void clear() { m_entries.clear(); }

    // Typed reads: the stored value converted to the type (RuntimeError 13
    // when it cannot be, 6 when it does not fit), or the default when absent.
    OleColor readColor(const QString& name, OleColor defaultValue) const;
    bool readBoolean(const QString& name, bool defaultValue) const;
    qint16 readInteger(const QString& name, qint16 defaultValue) const;
    qint32 readLong(const QString& name, qint32 defaultValue) const;
    float readSingle(const QString& name, float defaultValue) const;
    QString readString(const QString& name, const QString& defaultValue) const;
    Date readDate(const QString& name, Date defaultValue) const;
    QFont readFont(const QString& name, const QFont& defaultValue) const;
    QImage readPicture(const QString& name, const QImage& defaultValue = {}) const;

    // The extent in twips, stored in HIMETRIC; always written.
    void setExtent(double widthTwips, double heightTwips);
    // The stored extent in twips; nothing when either key is absent.
    std::optional<QSizeF> extent() const;

    // True when both values count as equal for writing (see writeProperty).
    static bool sameValue(const Variant& a, const Variant& b);

    // The set as text for a host form file, and back. The text holds one
    // line per entry; every value type above survives the round trip
    // exactly. fromText gives nothing, and an explanation in error, for a
    // text that is not such a set.
    QString toText() const;
    static std::optional<PropertyBag> fromText(const QString& text, QString* error = nullptr);

    friend bool operator==(const PropertyBag& a, const PropertyBag& b);

private:
    struct Entry {
        QString name;
        Variant value;
    };

    std::vector<Entry>::const_iterator find(const QString& name) const;
    std::vector<Entry>::iterator find(const QString& name);

    std::vector<Entry> m_entries;
};

} // namespace platform
