/*
 * Keeps a control's settings as an ordered vector of name and value entries, searched linearly and
 * without regard to case by find. writeProperty is the only place entries are added or changed, so
 * each key appears at most once; it drops values that sameValue finds equal to the default. Typed
 * reads convert through the VariantConvert helpers. toText turns each entry into a tab-separated
 * line through escaped and encode, and fromText reverses it through unescaped and decode, feeding
 * each line back through writeProperty.
 */
#include "platform/forms/PropertyBag.h"

#include "platform/core/RuntimeError.h"
#include "platform/core/Units.h"
#include "platform/core/VariantConvert.h"

#include <QBuffer>
#include <QLocale>

#include <charconv>

namespace platform {

namespace {

bool sameKey(const QString& a, const QString& b)
{
    // Keys such as "BackColor" and "backcolor" match here; type words in decode are matched
    // exactly instead.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isNumberLike(VariantKind kind)
{
    switch (kind) {
    case VariantKind::Boolean:
    case VariantKind::Integer:
    case VariantKind::Long:
    case VariantKind::Single:
    case VariantKind::Double:
    case VariantKind::Date:
    case VariantKind::Color:
        return true;
    default:
        return false;
    }
}

// ---- Text form ----------------------------------------------------------------
//
// One line per entry: name, type and value separated by tabs; backslash, tab,
// CR and LF inside a name or value are escaped as \\, \t, \r and \n.

QString escaped(const QString& text)
{
    // Tab and LF would split fields and lines, so they are escaped; the backslash is escaped as
    // well, so text already holding a backslash followed by n reads back unchanged rather than as
    // a line feed.
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        default:
            out += ch;
        }
    }
    return out;
}

std::optional<QString> unescaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\') {
            out += text[i];
            continue;
        }
        // A lone backslash at the end, or one followed by anything other than a backslash, t, r or
        // n, makes the whole field unreadable rather than being kept as written.
        if (++i == text.size())
            return std::nullopt;
        switch (text[i].unicode()) {
        case u'\\':
            out += u'\\';
            break;
        case u't':
            out += u'\t';
            break;
        case u'r':
            out += u'\r';
            break;
        case u'n':
            out += u'\n';
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

template <typename Number> QString shortest(Number value)
{
    // std::to_chars without a precision writes the shortest text that reads back to the same
    // value, so 0.1 is written as 0.1; the buffer is not terminated, so the length comes from
    // result.ptr.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

template <typename Number> std::optional<Number> parseNumber(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    Number value{};
    // The whole text must be consumed: "12x", a leading space, and a value out of the type's
    // range, such as 40000 for a qint16, all give nothing; characters outside Latin-1 become
    // question marks and fail too.
    const auto result = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value);
    if (result.ec != std::errc() || result.ptr != bytes.constData() + bytes.size())
        return std::nullopt;
    return value;
}

struct Encoded {
    QString type;
    QString value;
};

Encoded encode(const Variant& value)
{
    switch (variantKind(value)) {
    case VariantKind::Empty:
        return {QStringLiteral("Empty"), {}};
    case VariantKind::Boolean:
        return {QStringLiteral("Boolean"), value.toBool() ? QStringLiteral("True") : QStringLiteral("False")};
    case VariantKind::Integer:
        return {QStringLiteral("Integer"), QString::number(toInteger(value))};
    case VariantKind::Long:
        return {QStringLiteral("Long"), QString::number(toLong(value))};
    case VariantKind::Single:
        return {QStringLiteral("Single"), shortest(value.toFloat())};
    case VariantKind::Double:
        return {QStringLiteral("Double"), shortest(value.toDouble())};
    case VariantKind::Date:
        return {QStringLiteral("Date"), shortest(value.value<Date>().days)};
    case VariantKind::String:
        return {QStringLiteral("String"), value.toString()};
    case VariantKind::Color:
        return {QStringLiteral("Color"),
                QStringLiteral("&H%1").arg(value.value<OleColor>().value, 8, 16, QLatin1Char('0')).toUpper()};
    case VariantKind::Font:
        return {QStringLiteral("Font"), value.value<QFont>().toString()};
    case VariantKind::Picture: {
        const QImage image = value.value<QImage>();
        if (image.isNull())
            return {QStringLiteral("Picture"), {}};
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // The image format number goes before the PNG data because loading a PNG may give another
        // format, and decode converts back to it; base64 holds no tab, line break or backslash, so
        // escaping leaves it unchanged.
        return {QStringLiteral("Picture"),
                QStringLiteral("%1,%2").arg(int(image.format())).arg(QString::fromLatin1(png.toBase64()))};
    }
    case VariantKind::Other:
        break;
    }
    // writeProperty refuses the Other kind, so entries held in a bag never reach this throw.
    throw RuntimeError(RuntimeError::TypeMismatch);
}

std::optional<Variant> decode(const QString& type, const QString& text)
{
    if (type == u"Empty")
        return text.isEmpty() ? std::optional<Variant>(Variant()) : std::nullopt;
    if (type == u"Boolean") {
        if (text == u"True" || text == u"False")
            return Variant(text == u"True");
        return std::nullopt;
    }
    if (type == u"Integer") {
        if (const auto number = parseNumber<qint16>(text))
            return Variant::fromValue<qint16>(*number);
        return std::nullopt;
    }
    if (type == u"Long") {
        if (const auto number = parseNumber<qint32>(text))
            return Variant::fromValue<qint32>(*number);
        return std::nullopt;
    }
    if (type == u"Single") {
        if (const auto number = parseNumber<float>(text))
            return Variant::fromValue<float>(*number);
        return std::nullopt;
    }
    if (type == u"Double") {
        if (const auto number = parseNumber<double>(text))
            return Variant(*number);
        return std::nullopt;
    }
    if (type == u"Date") {
        if (const auto number = parseNumber<double>(text); number && isValidDate(*number))
            return Variant::fromValue(Date(*number));
        return std::nullopt;
    }
    if (type == u"String")
        return Variant(text);
    if (type == u"Color") {
        bool ok = false;
        // Only &H followed by exactly eight characters is tried; otherwise ok stays false, so
        // "&HFF" or "255" gives nothing.
        const uint value = text.startsWith(u"&H") && text.size() == 10 ? text.mid(2).toUInt(&ok, 16) : 0;
        return ok ? std::optional<Variant>(Variant::fromValue(OleColor(value))) : std::nullopt;
    }
    if (type == u"Font") {
        QFont font;
        return font.fromString(text) ? std::optional<Variant>(Variant::fromValue(font)) : std::nullopt;
    }
    if (type == u"Picture") {
        if (text.isEmpty())
            return Variant::fromValue(QImage());
        const qsizetype comma = text.indexOf(u',');
        bool ok = false;
        const int format = text.left(comma).toInt(&ok);
        QImage image;
        // The format must lie above Format_Invalid and below NImageFormats; a missing comma, a
        // non-numeric format or data that is not PNG all fail.
        if (comma < 0 || !ok || format <= QImage::Format_Invalid || format >= QImage::NImageFormats ||
            !image.loadFromData(QByteArray::fromBase64(text.mid(comma + 1).toLatin1()), "PNG"))
            return std::nullopt;
        return Variant::fromValue(image.convertToFormat(static_cast<QImage::Format>(format)));
    }
    return std::nullopt;
}

} // namespace

std::vector<PropertyBag::Entry>::const_iterator PropertyBag::find(const QString& name) const
{
    return std::find_if(m_entries.begin(), m_entries.end(),
                        [&](const Entry& e) { return sameKey(e.name, name); });
}

std::vector<PropertyBag::Entry>::iterator PropertyBag::find(const QString& name)
{
    return std::find_if(m_entries.begin(), m_entries.end(),
                        [&](const Entry& e) { return sameKey(e.name, name); });
}

bool PropertyBag::contains(const QString& name) const
{
    return find(name) != m_entries.end();
}

QStringList PropertyBag::keys() const
{
    QStringList names;
    for (const Entry& entry : m_entries)
        names.append(entry.name);
    return names;
}

Variant PropertyBag::readProperty(const QString& name, const Variant& defaultValue) const
{
    const auto found = find(name);
    return found == m_entries.end() ? defaultValue : found->value;
}

void PropertyBag::writeProperty(const QString& name, const Variant& value, const Variant& defaultValue)
{
    // The check comes before any change, so a refused value leaves the bag as it was.
    if (variantKind(value) == VariantKind::Other)
        throw RuntimeError(RuntimeError::TypeMismatch);
    const auto found = find(name);
    // A default-constructed default is invalid and means there is none, so even an Empty value is
    // then stored; with a default, writing Long 0 against Integer 0 removes the key, since
    // sameValue compares them as numbers.
    if (defaultValue.isValid() && sameValue(value, defaultValue)) {
        if (found != m_entries.end())
            m_entries.erase(found);
        return;
    }
    // An update changes only the value, so the key keeps its first spelling and its place in the
    // order.
    if (found != m_entries.end())
        found->value = value;
    else
        m_entries.push_back(Entry{name, value});
}

void PropertyBag::remove(const QString& name)
{
    const auto found = find(name);
    if (found != m_entries.end())
        m_entries.erase(found);
}

OleColor PropertyBag::readColor(const QString& name, OleColor defaultValue) const
{
    const auto found = find(name);
    return found == m_entries.end() ? defaultValue : toOleColor(found->value);
}

bool PropertyBag::readBoolean(const QString& name, bool defaultValue) const
{
    const auto found = find(name);
    return found == m_entries.end() ? defaultValue : toBoolean(found->value);
}

qint16 PropertyBag::readInteger(const QString& name, qint16 defaultValue) const
{
    const auto found = find(name);
    return found == m_entries.end() ? defaultValue : toInteger(found->value);
}

qint32 PropertyBag::readLong(const QString& name, qint32 defaultValue) const
{
    const auto found = find(name);
    return found == m_entries.end() ? defaultValue : toLong(found->value);
}

float PropertyBag::readSingle(const QString& name, float defaultValue) const
{
    const auto found = find(name);
    return found == m_entries.end() ? defaultValue : toSingle(found->value);
}

QString PropertyBag::readString(const QString& name, const QString& defaultValue) const
{
    const auto found = find(name);
    // Qualified because the member toText would otherwise hide the free conversion function of the
    // same name.
    return found == m_entries.end() ? defaultValue : platform::toText(found->value);
}

Date PropertyBag::readDate(const QString& name, Date defaultValue) const
{
    const auto found = find(name);
    return found == m_entries.end() ? defaultValue : toDate(found->value);
}

QFont PropertyBag::readFont(const QString& name, const QFont& defaultValue) const
{
    const auto found = find(name);
    return found == m_entries.end() ? defaultValue : toFont(found->value);
}

QImage PropertyBag::readPicture(const QString& name, const QImage& defaultValue) const
{
    const auto found = find(name);
    return found == m_entries.end() ? defaultValue : toPicture(found->value);
}

void PropertyBag::setExtent(double widthTwips, double heightTwips)
{
    // Written without a default, so both keys are stored even for a zero extent.
    writeProperty(kExtentX, Variant::fromValue<qint32>(twipsToHimetric(widthTwips)));
    writeProperty(kExtentY, Variant::fromValue<qint32>(twipsToHimetric(heightTwips)));
}

std::optional<QSizeF> PropertyBag::extent() const
{
    if (!contains(kExtentX) || !contains(kExtentY))
        return std::nullopt;
    // readLong converts whatever kind is stored, and the defaults of 0 are never used after the
    // contains checks.
    return QSizeF(himetricToTwips(readLong(kExtentX, 0)), himetricToTwips(readLong(kExtentY, 0)));
}

bool PropertyBag::sameValue(const Variant& a, const Variant& b)
{
    const VariantKind kindA = variantKind(a);
    const VariantKind kindB = variantKind(b);
    if (isNumberLike(kindA) && isNumberLike(kindB))
        return toDouble(a) == toDouble(b);
    if (kindA != kindB)
        return false;
    switch (kindA) {
    case VariantKind::Empty:
        return true;
    case VariantKind::String:
        return a.toString() == b.toString();
    case VariantKind::Font:
        return a.value<QFont>() == b.value<QFont>();
    case VariantKind::Picture: {
        const QImage imageA = a.value<QImage>();
        const QImage imageB = b.value<QImage>();
        return (imageA.isNull() && imageB.isNull()) || imageA == imageB;
    }
    default:
        // Any other kind, Other included, is never equal, even to itself.
        return false;
    }
}

QString PropertyBag::toText() const
{
    QString text;
    for (const Entry& entry : m_entries) {
        const Encoded encoded = encode(entry.value);
        // The type word is not escaped, as it is one of the fixed words from encode; an empty bag
        // gives an empty string.
        text += escaped(entry.name) + u'\t' + encoded.type + u'\t' + escaped(encoded.value) + u'\n';
    }
    return text;
}

std::optional<PropertyBag> PropertyBag::fromText(const QString& text, QString* error)
{
    PropertyBag bag;
    // The final newline from toText leaves an empty last element, skipped below with any blank
    // line.
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(u'\t');
        // Exactly three fields are required, so an unescaped tab in a name or value makes the line
        // invalid.
        const auto name = fields.size() == 3 ? unescaped(fields[0]) : std::nullopt;
        const auto valueText = fields.size() == 3 ? unescaped(fields[2]) : std::nullopt;
        const auto value = name && valueText ? decode(fields[1], *valueText) : std::nullopt;
        // An empty name is rejected as well; the first bad line ends the parse, its number counted
        // from 1, and nothing of the bag is kept.
        if (!value || name->isEmpty()) {
            if (error)
                *error = QStringLiteral("Line %1 is not a stored setting: %2").arg(i + 1).arg(line);
            return std::nullopt;
        }
        // No default is passed, so every decoded value is stored, and a repeated name overwrites
        // the earlier value in its first place.
        bag.writeProperty(*name, *value);
    }
    return bag;
}

bool operator==(const PropertyBag& a, const PropertyBag& b)
{
    // Stricter than sameValue: entries must match in order, names compare case-sensitively and
    // kinds must agree, so Integer 0 and Long 0 differ here.
    if (a.m_entries.size() != b.m_entries.size())
        return false;
    for (std::size_t i = 0; i < a.m_entries.size(); ++i) {
        const auto& x = a.m_entries[i];
        const auto& y = b.m_entries[i];
        if (x.name != y.name || variantKind(x.value) != variantKind(y.value) ||
            !PropertyBag::sameValue(x.value, y.value))
            return false;
    }
    return true;
}

} // namespace platform
