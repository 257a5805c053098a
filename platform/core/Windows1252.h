#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <optional>

// The one single-byte text codec of the system: Windows-1252, the Western
// ANSI code page. Project files, compiled texts and the serial links all use it.
//
// Decoding is total and encoding inverts it exactly: the five bytes that the
// code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) decode to the
// control characters of the same number, so any byte sequence survives a
// decode and encode unchanged (an enciphered file may hold any byte).
namespace platform::windows1252 {

// The byte of one UTF-16 unit, or nothing when the code page cannot show it.
std::optional<char> encodeChar(QChar ch);

// The character of one byte.
QChar decodeByte(char byte);

// One byte per UTF-16 unit, so a text keeps its length and character i is
// byte i; a unit the code page cannot show becomes '?'.
QByteArray encode(const QString& text);

QString decode(const QByteArray& bytes);

// True when every unit of the text has a byte of its own.
bool isRepresentable(const QString& text);

} // namespace platform::windows1252
