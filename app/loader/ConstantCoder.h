#pragma once

#include <QChar>
#include <QString>
#include <QtGlobal>

namespace ostrel {

class ProgramBuffers;

// How the compiler reads attribute texts and writes constants. None of the
// conversions fails: a value beyond a field is clamped to the field, so a
// typed-in oddity can never stop a compile with an overflow.

// The number that a text begins with; 0 when it does not begin with one.
// A number too large for any field reads as the largest value of its sign.
double numberOf(const QString& text);
// The whole text reads as one number.
bool isNumeric(const QString& text);

// A value rounded half to even and clamped to [low, high].
qint64 wholeClamped(double value, qint64 low, qint64 high);
// The whole number of a text as the runtime's 16-bit integer, saturated.
qint16 wholeNumber16(const QString& text);

// The text with blanks (spaces only) removed at both ends.
QString trimBlanks(const QString& text);
// The code of a character in the ANSI code page, one byte.
int characterCode(QChar ch);

// Writes `value` little-endian in `width` bytes (1, 2 or 4), two's
// complement. Values are clamped first: a 1-byte constant to the 16-bit
// range the runtime's whole numbers take (so -1 stays 255 as before), a
// 2-byte one to -32,768..65,535, a 4-byte one to -2^31..2^32 - 1.
void appendInWidth(ProgramBuffers& buffers, double value, int width);
// Writes a constant in the width that the robot reads for variable
// `varNumber`.
void appendConstant(ProgramBuffers& buffers, double value, int varNumber);

} // namespace ostrel
