/*
 * Checks textLike, which matches a whole text against a wildcard pattern. ? stands for one
 * character, * for any run including none and # for one digit. A bracketed list or range matches
 * one character, and a leading ! negates it. Matching is case-sensitive, and a malformed list
 * raises RuntimeError kInvalidPatternError.
 */
#include "platform/core/LikePattern.h"

#include "platform/core/RuntimeError.h"

#include <gtest/gtest.h>

namespace {

struct LikeCase {
    const char* text;
    const char* pattern;
    bool matches;
};

TEST(LikePattern, MatchesTheRuntimesWildcards)
{
    // Inside a list, a leading dash and a star stand for themselves. abcabd against *abd needs the
    // star to retry after the first abc fails to match.
    const LikeCase cases[] = {
        {"Berry", "B?rry", true},      {"Berry", "B?ry", false},     {"Berry", "B*", true},
        {"B", "B*", true},             {"Berry", "*rr*", true},      {"Berry", "*x*", false},
        {"A7", "A#", true},            {"AB", "A#", false},          {"b", "[a-c]", true},
        {"d", "[a-c]", false},         {"d", "[!a-c]", true},        {"-", "[-a]", true},
        {"*", "[*]", true},            {"x", "[*]", false},          {"berry", "B*", false}, // case counts
        {"", "*", true},               {"", "?", false},             {"abcabd", "*abd", true},
        {"aaa", "a*a*a", true},        {"ab", "a*a*b", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::textLike(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.matches)
            << c.text << " Like " << c.pattern;
}

TEST(LikePattern, AnUnclosedListIsAnInvalidPattern)
{
    // An unclosed list, one that breaks off after its !, and the reversed range z-a are all
    // refused.
    for (const char* pattern : {"[abc", "a[!", "[z-a]"}) {
        SCOPED_TRACE(pattern);
        try {
            platform::textLike("a", QString::fromLatin1(pattern));
            ADD_FAILURE() << "no error";
        } catch (const platform::RuntimeError& e) {
            EXPECT_EQ(e.number(), platform::kInvalidPatternError);
        }
    }
}

} // namespace
