/*
 * Reads and writes the three-character apostrophe form of a character value.
 */
#include "app/model/QuotedCharacter.h"

namespace ostrel {

namespace {

constexpr QChar kApostrophe = QLatin1Char('\'');
constexpr qsizetype kFormLength = 3;

} // namespace

bool isQuotedCharacter(const QString& text)
{
    // The length test comes first, so at(2) is never read past the end.
    return text.size() >= kFormLength && text.at(0) == kApostrophe && text.at(2) == kApostrophe;
}

QString quotedCharacter(const QString& text)
{
    return text.left(kFormLength);
}

QString inQuotes(QChar character)
{
    return QString(kApostrophe) + character + kApostrophe;
}

} // namespace ostrel
