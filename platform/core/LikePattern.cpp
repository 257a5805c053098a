/*
 * Matches a text against a Like pattern, which is first compiled into tokens: literals, ?, *, #
 * and bracket sets. The whole text must be consumed, using greedy matching that can back up to the
 * last * seen. Characters compare by exact code unit, so the match is case-sensitive. A set with
 * its ends reversed, or one left unclosed, raises RuntimeError kInvalidPatternError.
 */
#include "platform/core/LikePattern.h"

#include "platform/core/RuntimeError.h"

#include <vector>

namespace platform {

namespace {

// One element of a compiled pattern.
struct Token {
    enum Kind { Literal, AnyOne, AnyRun, Digit, Set } kind = Literal;
    QChar ch;
    bool negated = false;
    std::vector<std::pair<QChar, QChar>> ranges;

    bool matches(QChar c) const
    {
        switch (kind) {
        case Literal:
            return c == ch;
        case AnyOne:
            return true;
        case Digit:
            return c >= u'0' && c <= u'9';
        case Set: {
            bool in = false;
            for (const auto& [low, high] : ranges)
                in |= c >= low && c <= high;
            // For a negated set, a match inside any range means no match.
            return in != negated;
        }
        case AnyRun:
            // textLike handles * itself and never asks it to match a character.
            break;
        }
        return false;
    }
};

Token setToken(const QString& pattern, qsizetype& i)
{
    Token t;
    t.kind = Token::Set;
    ++i; // past "["
    if (i < pattern.size() && pattern[i] == u'!') {
        t.negated = true;
        ++i;
    }
    const qsizetype start = i;
    while (i < pattern.size() && pattern[i] != u']') {
        const QChar low = pattern[i];
        // A "-" starts a range only in first place. "[a-]" is the two literals a and -, and "[-a]"
        // is - and a.
        const bool isRange = pattern[i] != u'-' || i == start;
        if (isRange && i + 2 < pattern.size() && pattern[i + 1] == u'-' && pattern[i + 2] != u']') {
            const QChar high = pattern[i + 2];
            // A reversed range such as "[z-a]" is rejected.
            if (high < low)
                throw RuntimeError(kInvalidPatternError, QStringLiteral("Invalid pattern string"));
            t.ranges.emplace_back(low, high);
            i += 3;
        } else {
            t.ranges.emplace_back(low, low);
            ++i;
        }
    }
    // Reaching the pattern's end without "]" is an error.
    if (i >= pattern.size())
        throw RuntimeError(kInvalidPatternError, QStringLiteral("Invalid pattern string"));
    ++i; // past "]"
    return t;
}

std::vector<Token> compile(const QString& pattern)
{
    std::vector<Token> tokens;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        if (c == u'[') {
            tokens.push_back(setToken(pattern, i));
            continue;
        }
        Token t;
        if (c == u'?')
            t.kind = Token::AnyOne;
        else if (c == u'*')
            t.kind = Token::AnyRun;
        else if (c == u'#')
            t.kind = Token::Digit;
        else
            t.ch = c;
        // Runs of "*" mean the same as one and only slow the match down.
        if (!(t.kind == Token::AnyRun && !tokens.empty() && tokens.back().kind == Token::AnyRun))
            tokens.push_back(t);
        ++i;
    }
    return tokens;
}

} // namespace

bool textLike(const QString& text, const QString& pattern)
{
    const std::vector<Token> tokens = compile(pattern);
    // Greedy match with one back-tracking point: the last "*" seen, which
    // is enough because a later "*" can absorb whatever an earlier one would.
    qsizetype t = 0;
    std::size_t p = 0;
    qsizetype starText = -1;
    std::size_t starToken = 0;
    while (t < text.size()) {
        if (p < tokens.size() && tokens[p].kind == Token::AnyRun) {
            // The text position and the token after the * are saved as the resume point.
            starToken = ++p;
            starText = t;
        } else if (p < tokens.size() && tokens[p].matches(text[t])) {
            ++p;
            ++t;
        } else if (starText >= 0) {
            // On a mismatch the * takes one more text character. For "a*c" against "abbc", it
            // takes "b", then "bb", before c matches.
            p = starToken;
            t = ++starText;
        } else {
            return false;
        }
    }
    // Trailing stars match nothing. An empty pattern therefore matches only an empty text.
    while (p < tokens.size() && tokens[p].kind == Token::AnyRun)
        ++p;
    return p == tokens.size();
}

} // namespace platform
