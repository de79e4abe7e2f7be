/*
 * Runs isStrictUtf8 over named byte strings, each marked well formed or not. The cases cover the
 * bounds of each sequence length, overlong forms, surrogates, values past U+10FFFF, stray or
 * missing continuation bytes, and sequences cut by the end. The second test checks that the given
 * size, not the string's terminator, bounds the scan.
 */
#include "engine/state/StrictUtf8.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// One table row: a trace label, the bytes to check and the expected answer.
struct Utf8Case
{
    const char* name;
    std::string bytes;
    bool wellFormed;
};

TEST (StrictUtf8, AcceptsEveryWellFormedSequenceAndNothingElse)
{
    const Utf8Case cases[] {
        { "empty", "", true },
        { "ASCII", "<Korvane version=\"11\"/>", true },
        { "NUL", std::string ("a\0b", 3), true },
        { "two bytes, lowest and highest", "\xC2\x80 \xDF\xBF", true },
        { "three bytes around the surrogates", "\xE0\xA0\x80 \xED\x9F\xBF \xEE\x80\x80 \xEF\xBF\xBF", true },
        { "four bytes, lowest and highest", "\xF0\x90\x80\x80 \xF4\x8F\xBF\xBF", true },
        { "lone continuation", "\x80", false },
        { "lead bytes only", "\xE3\xE3\xE3", false },
        { "overlong two bytes", "\xC0\xAF", false },
        { "overlong two bytes, C1", "\xC1\xBF", false },
        { "overlong three bytes", "\xE0\x9F\xBF", false },
        { "overlong four bytes", "\xF0\x8F\xBF\xBF", false },
        { "surrogate", "\xED\xA0\x80", false },
        { "above U+10FFFF", "\xF4\x90\x80\x80", false },
        { "lead F5", "\xF5\x80\x80\x80", false },
        { "lead FF", "\xFF", false },
        { "third byte not a continuation", "\xE2\x82 ", false },
        { "cut by the end", "abc\xE2\x82", false },
        { "four-byte sequence cut by the end", "\xF0\x9F\x8E", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Data and size are passed together, so the NUL case is checked as three bytes instead of
        // stopping at the first.
        EXPECT_EQ (isStrictUtf8 (c.bytes.data(), c.bytes.size()), c.wellFormed);
    }
}

// The size bounds the check: a sequence that would end past it is cut, whatever follows.
TEST (StrictUtf8, ReadsNothingPastTheGivenSize)
{
    // Two ASCII bytes and then one three-byte sequence, so sizes 5, 4 and 2 give whole, cut and
    // ASCII-only input.
    const std::string text = "ok\xE2\x82\xAC";
    EXPECT_TRUE (isStrictUtf8 (text.data(), text.size()));
    // Size 4 keeps two of the three bytes, so the sequence ends past the bound and fails even
    // though its last byte is in memory.
    EXPECT_FALSE (isStrictUtf8 (text.data(), text.size() - 1));
    EXPECT_TRUE (isStrictUtf8 (text.data(), 2));
}
} // namespace
