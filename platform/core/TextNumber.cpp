#include "platform/core/TextNumber.h"

#include "platform/core/Rounding.h"
#include "platform/core/RuntimeError.h"
#include "platform/core/Windows1252.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace platform {

namespace {

int digitValue(QChar ch, int base)
{
    int value = -1;
    if (ch >= u'0' && ch <= u'9')
        value = ch.unicode() - u'0';
    else if (ch >= u'a' && ch <= u'f')
        value = ch.unicode() - u'a' + 10;
    else if (ch >= u'A' && ch <= u'F')
        value = ch.unicode() - u'A' + 10;
    return value < base ? value : -1;
}

bool isDecimalDigit(QChar ch)
{
    return ch >= u'0' && ch <= u'9';
}

// A prefixed value keeps the width it fits: up to 16 bits it is a 16-bit
// signed value, up to 32 bits a 32-bit one.
std::optional<double> prefixedValue(quint64 value)
{
    if (value <= 0xFFFFu)
        return static_cast<qint16>(static_cast<quint16>(value));
    if (value <= 0xFFFFFFFFu)
        return static_cast<qint32>(static_cast<quint32>(value));
    return std::nullopt;
}

struct Scan {
    std::optional<double> value; // empty: the digits ran beyond 32 bits
    qsizetype end = 0;           // first position not read
    bool hasNumber = false;
};

// Reads "&H..." or "&O..." at `pos`; hasNumber is false when no digit follows.
Scan scanPrefixed(const QString& s, qsizetype pos)
{
    Scan scan;
    if (pos + 1 >= s.size() || s[pos] != u'&')
        return scan;
    const QChar kind = s[pos + 1].toUpper();
    const int base = kind == u'H' ? 16 : kind == u'O' ? 8 : 0;
    if (base == 0)
        return scan;
    quint64 value = 0;
    bool tooLarge = false;
    qsizetype i = pos + 2;
    for (; i < s.size() && digitValue(s[i], base) >= 0; ++i) {
        value = value * base + digitValue(s[i], base);
        if (value > 0xFFFFFFFFu)
            tooLarge = true;
        scan.hasNumber = true;
    }
    scan.end = i;
    if (scan.hasNumber)
        scan.value = tooLarge ? std::nullopt : prefixedValue(value);
    return scan;
}

// The value of a decimal in the C locale's form. Plain values are read
// straight from the characters; anything the fast reading does not take
// whole (a value beyond the range of a double among them) goes through
// the general conversion, so both give the same results.
double decimalValue(const QString& normalized)
{
    char buffer[64];
    qsizetype from = normalized.startsWith(u'+') ? 1 : 0;
    const qsizetype length = normalized.size() - from;
    if (length <= 0 || length > qsizetype(sizeof buffer))
        return normalized.toDouble();
    for (qsizetype i = 0; i < length; ++i)
        buffer[i] = static_cast<char>(normalized[from + i].unicode());
    double value = 0;
    const auto [end, error] = std::from_chars(buffer, buffer + length, value);
    if (error != std::errc() || end != buffer + length)
        return normalized.toDouble();
    return value;
}

// Reads sign, digits, point, digits and exponent at `pos`; the text of what
// was read, in the form the C locale parses, goes to `normalized`.
Scan scanDecimal(const QString& s, qsizetype pos, QString& normalized)
{
    Scan scan;
    qsizetype i = pos;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        normalized.append(s[i++]);
    bool digits = false;
    for (; i < s.size() && isDecimalDigit(s[i]); ++i, digits = true)
        normalized.append(s[i]);
    if (i < s.size() && s[i] == u'.') {
        normalized.append(s[i++]);
        for (; i < s.size() && isDecimalDigit(s[i]); ++i, digits = true)
            normalized.append(s[i]);
    }
    if (!digits)
        return scan;
    scan.hasNumber = true;
    scan.end = i;
    if (i < s.size() && (s[i].toUpper() == u'E' || s[i].toUpper() == u'D')) {
        qsizetype j = i + 1;
        QString exponent = QStringLiteral("e");
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-'))
            exponent.append(s[j++]);
        bool exponentDigits = false;
        for (; j < s.size() && isDecimalDigit(s[j]); ++j, exponentDigits = true)
            exponent.append(s[j]);
        if (exponentDigits) {
            normalized.append(exponent);
            scan.end = j;
        }
    }
    // A lone point before the digits ("-.5") parses in the C locale too.
    const double value = decimalValue(normalized);
    scan.value = std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
    return scan;
}

// The value of a text of nothing but up to nine decimal digits, the form of
// nearly every number a program holds; nothing for any other text. Such a
// text reads the same through the general scan.
std::optional<double> plainDigitsValue(const QString& text)
{
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    int value = 0;
    for (const QChar ch : text) {
        if (!isDecimalDigit(ch))
            return std::nullopt;
        value = value * 10 + (ch.unicode() - u'0');
    }
    return value;
}

// Every Unicode white space is a blank, so that a pasted no-break space
// reads as the space it shows, wherever the text is read.
bool isBlank(QChar ch)
{
    return ch.isSpace();
}

} // namespace

TextNumber readTextNumber(const QString& text)
{
    if (const std::optional<double> plain = plainDigitsValue(text))
        return {TextNumber::Kind::Number, *plain, true};
    // The number skips blanks anywhere; only blanks around it leave the
    // whole text one number.
    QString s;
    s.reserve(text.size());
    bool blankAfterText = false;
    bool blankInside = false;
    for (const QChar ch : text) {
        if (isBlank(ch)) {
            blankAfterText = !s.isEmpty();
            continue;
        }
        blankInside = blankInside || blankAfterText;
        blankAfterText = false;
        s.append(ch);
    }
    Scan scan = scanPrefixed(s, 0);
    if (!scan.hasNumber && !s.startsWith(u'&')) {
        QString normalized;
        scan = scanDecimal(s, 0, normalized);
    }
    if (!scan.hasNumber)
        return {};
    const bool whole = !blankInside && scan.end == s.size();
    if (!scan.value) {
        const double largest = std::numeric_limits<double>::max();
        return {TextNumber::Kind::TooLarge, s.startsWith(u'-') ? -largest : largest, whole};
    }
    return {TextNumber::Kind::Number, *scan.value, whole};
}

double numberOfText(const QString& text)
{
    const TextNumber number = readTextNumber(text);
    if (number.kind == TextNumber::Kind::TooLarge)
        throw RuntimeError(RuntimeError::Overflow);
    return number.value;
}

bool isNumericText(const QString& text)
{
    const TextNumber number = readTextNumber(text);
    return number.kind == TextNumber::Kind::Number && number.isWholeText;
}

qint16 wholeNumberOfText(const QString& text)
{
    return toInt16(numberOfText(text));
}

qint32 wholeNumberOfText32(const QString& text)
{
    return toInt32(numberOfText(text));
}

quint8 characterCode(const QString& text)
{
    if (text.isEmpty())
        throw RuntimeError(RuntimeError::InvalidProcedureCall);
    return static_cast<quint8>(windows1252::encodeChar(text.front()).value_or('?'));
}

} // namespace platform
