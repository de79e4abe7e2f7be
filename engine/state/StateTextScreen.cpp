#include "engine/state/StateTextScreen.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace
{
// XML's upper bound for a character, and the surrogate block that UTF-8 cannot carry.
constexpr long kMaxCodePoint = 0x10FFFF;
constexpr long kFirstSurrogate = 0xD800;
constexpr long kLastSurrogate = 0xDFFF;

// Enough digits for kMaxCodePoint in either base; longer references are refused.
constexpr int kMaxDecimalDigits = 7;
constexpr int kMaxHexDigits = 6;

bool startsWith (const char* p, const char* prefix) noexcept
{
    return std::strncmp (p, prefix, std::strlen (prefix)) == 0;
}

bool containsIgnoringCase (const juce::String& text, const char* word)
{
    return text.containsIgnoreCase (word);
}

bool isHexDigit (char c) noexcept
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// p points at "&"; on success it is moved past the closing ";".
bool skipReference (const char*& p) noexcept
{
    for (const char* name : { "&amp;", "&lt;", "&gt;", "&quot;", "&apos;" })
    {
        if (startsWith (p, name))
        {
            p += std::strlen (name);
            return true;
        }
    }

    if (p[1] != '#')
        return false;

    const bool hex = p[2] == 'x' || p[2] == 'X';
    const char* digit = p + (hex ? 3 : 2);
    const int base = hex ? 16 : 10;
    const int maxDigits = hex ? kMaxHexDigits : kMaxDecimalDigits;
    long code = 0;
    int digits = 0;

    for (; hex ? isHexDigit (*digit) : (*digit >= '0' && *digit <= '9'); ++digit)
    {
        if (++digits > maxDigits)
            return false;

        const int value = *digit <= '9' ? *digit - '0' : (*digit | 0x20) - 'a' + 10;
        code = code * base + value;
    }

    if (digits == 0 || *digit != ';')
        return false;

    if (code == 0 || code > kMaxCodePoint || (code >= kFirstSurrogate && code <= kLastSurrogate))
        return false;

    p = digit + 1;
    return true;
}

bool isBlank (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Where a repeated attribute would be read once but kept twice, and where this prefix makes
// the value tree decode the value as a memory block of whatever size its text claims.
bool hasRepeatedOrMemoryBlockAttribute (std::vector<std::string_view>& names)
{
    constexpr std::string_view memoryBlockPrefix = "base64:";

    for (const auto name : names)
        if (name.starts_with (memoryBlockPrefix))
            return true;

    std::sort (names.begin(), names.end());
    return std::adjacent_find (names.begin(), names.end()) != names.end();
}

// p points just past a "<" that opens a start tag. On success p is past its ">", and
// opensElement tells whether it was a start tag rather than an empty-element tag. An
// attribute's name is the run of name characters before the "=" that precedes its value.
bool skipStartTag (const char*& p, bool& opensElement)
{
    std::vector<std::string_view> names;
    const char* nameStart = nullptr;
    const char* nameEnd = nullptr;
    bool inName = false;
    bool equalsSeen = false;
    char previous = 0;

    for (;;)
    {
        const char c = *p;

        if (c == 0 || c == '<')
            return false;

        if (c == '"' || c == '\'')
        {
            if (equalsSeen)
                names.emplace_back (nameStart, static_cast<size_t> (nameEnd - nameStart));

            equalsSeen = false;
            inName = false;
            ++p;

            while (*p != c)
            {
                if (*p == 0 || *p == '<')
                    return false;

                if (*p == '&')
                {
                    if (! skipReference (p))
                        return false;
                }
                else
                {
                    ++p;
                }
            }

            ++p;
            previous = c;
            continue;
        }

        if (c == '>')
        {
            ++p;
            opensElement = previous != '/';
            return ! hasRepeatedOrMemoryBlockAttribute (names);
        }

        if (c == '=')
        {
            equalsSeen = nameStart != nullptr;
            inName = false;
        }
        else if (isBlank (c))
        {
            inName = false;
        }
        else
        {
            if (! inName)
                nameStart = p;

            nameEnd = p + 1;
            inName = true;
            equalsSeen = false;
        }

        previous = c;
        ++p;
    }
}

bool skipPast (const char*& p, const char* terminator) noexcept
{
    const char* end = std::strstr (p, terminator);

    if (end == nullptr)
        return false;

    p = end + std::strlen (terminator);
    return true;
}
} // namespace

bool StateTextScreen::accepts (const juce::String& text)
{
    // Refused wherever they stand, comments included.
    if (containsIgnoringCase (text, "<!DOCTYPE") || containsIgnoringCase (text, "<!ENTITY"))
        return false;

    // The parser stops at the first NUL, and so does this walk over the same characters.
    const char* p = text.toRawUTF8();
    int depth = 0;
    bool elementSeen = false;

    while (*p != 0)
    {
        if (*p == '&')
        {
            if (! skipReference (p))
                return false;
            continue;
        }

        if (*p != '<')
        {
            ++p;
            continue;
        }

        if (startsWith (p, "<?"))
        {
            // Inside an element the parser skips a processing instruction, then rolls back
            // to before it when text follows, and so loops for ever.
            p += 2;
            if (elementSeen || ! skipPast (p, "?>"))
                return false;
        }
        else if (startsWith (p, "<!--"))
        {
            p += 4;
            if (! skipPast (p, "-->"))
                return false;
        }
        else if (startsWith (p, "<![CDATA["))
        {
            p += 9;
            if (! skipPast (p, "]]>"))
                return false;
        }
        else if (p[1] == '!')
        {
            return false;
        }
        else if (p[1] == '/')
        {
            // The parser skips an end tag up to its first ">", quotes or not.
            if (! skipPast (p, ">") || --depth < 0)
                return false;
        }
        else
        {
            ++p;
            bool opensElement = false;

            if (! skipStartTag (p, opensElement))
                return false;

            elementSeen = true;

            if (opensElement && ++depth > kMaxElementDepth)
                return false;
        }
    }

    return true;
}
