#pragma once

#include <QString>
#include <QtGlobal>

#include <concepts>

// The conversions with which the program reads numbers out of texts (attribute
// values, table cells, typed input). Every caller uses these so that one text
// reads as one number everywhere.
namespace platform {

// What a text reads as, from one reading of it.
struct TextNumber {
    enum class Kind {
        None,     // the text does not begin with a number
        Number,   // it begins with one within the range of a double
        TooLarge, // it begins with one beyond every range
    };
    Kind kind = Kind::None;
    // The number; 0 without one; a number too large stands at the largest
    // double of its sign, beyond every limit a rule tests.
    double value = 0;
    // The whole text, blanks around it aside, is that one number.
    bool isWholeText = false;
};

// The number that a text begins with: blanks (every Unicode white space, the
// no-break space among them) anywhere in the text are skipped; then an
// optional sign, digits with "." as the decimal point and an optional
// exponent (E or D); or "&H" with hexadecimal or "&O" with octal digits.
// Reading stops at the first character that does not fit. Prefixed
// values of up to 16 bits read as a 16-bit signed value ("&HFFFF" is -1), of
// up to 32 bits as a 32-bit one ("&HFFFFFFFF" is -1, "&H10000" is 65536); a
// prefixed value beyond 32 bits, or a decimal beyond the range of a double,
// is too large.
TextNumber readTextNumber(const QString& text);

// The number of readTextNumber; a text without one reads as 0, and a number
// too large raises RuntimeError 6.
double numberOfText(const QString& text);

// True when the whole text reads as one number within range: blanks around
// it, a sign, digits, a decimal point, an exponent; or the "&H"/"&O" forms up
// to 32 bits.
bool isNumericText(const QString& text);

// The number of a text rounded half to even, as a 16-bit value (or 32 bits);
// RuntimeError 6 when it does not fit.
qint16 wholeNumberOfText(const QString& text);
qint32 wholeNumberOfText32(const QString& text);

// The code of the text's first character in the ANSI code page (Windows-1252);
// a character the code page cannot show gives the code of "?". An empty text
// raises RuntimeError 5.
quint8 characterCode(const QString& text);

// The lowest 8 bits of a value in two's complement.
template <std::integral Int> constexpr quint8 lowByte(Int value)
{
    return static_cast<quint8>(static_cast<unsigned long long>(value) & 0xFFu);
}

} // namespace platform
