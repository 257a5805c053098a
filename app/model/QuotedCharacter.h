#pragma once

#include <QChar>
#include <QString>

// The apostrophe form of a character value: 'A' stands for the character
// between the apostrophes, and the robot gets that character's code. The
// view, the condition dialog and the compiler all read the form here, so
// that a value shown in it is the value sent.
namespace ostrel {

// The first and the third character are apostrophes; whatever follows the
// third is not part of the value ('A'bc stands for A).
bool isQuotedCharacter(const QString& text);

// The quoted character a text in the apostrophe form begins with, without
// what follows it: 'A'bc gives 'A'.
QString quotedCharacter(const QString& text);

// A character written in the apostrophe form: a gives 'a', a blank ' '.
QString inQuotes(QChar character);

} // namespace ostrel
