#include "engine/state/MemoryBlockText.h"

#include "StateFixtures.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

TEST (StateWriterMemoryBlockText, EncodesLittleEndianBitsSixAtATimeLowestFirst)
{
    // 1.0f is the bytes 00 00 80 3F: stream bit 23 and bits 24 to 29 are set, so characters
    // 0 to 2 are 0 ('.'), character 3 carries bit 23 as its bit 5 (32, 'f'), character 4 has
    // all six bits (63, '+') and character 5 the last two bits of the stream (0, '.').
    const float one = 1.0f;
    EXPECT_EQ (floatsToMemoryBlockText (&one, 1), "4....f+.");

    const auto values = kest::test::tablePattern (3);
    EXPECT_EQ (floatsToMemoryBlockText (values.data(), 32), juce::String (kest::test::blockText (values)));
}

TEST (StateReaderMemoryBlockText, DecodesExactlyTheDeclaredCount)
{
    const auto values = kest::test::tablePattern (5);
    const auto text = kest::test::blockText (values);
    ASSERT_EQ (text.size(), std::string ("128.").size() + 171);

    std::vector<float> decoded (32, 7.0f);
    ASSERT_TRUE (memoryBlockTextToFloats (text, decoded.data(), 32));
    for (size_t i = 0; i < 32; ++i)
        EXPECT_EQ (std::bit_cast<std::uint32_t> (decoded[i]), std::bit_cast<std::uint32_t> (values[i]));

    // The count is read leniently, as the framework's decoder reads it.
    EXPECT_TRUE (memoryBlockTextToFloats ("0128" + text.substr (3), decoded.data(), 32));
}

TEST (StateReaderMemoryBlockText, RefusesAnyOtherCountOrLengthAndLeavesTheOutputAlone)
{
    const auto text = kest::test::blockText (kest::test::tablePattern (1));
    const auto body = text.substr (4);

    const std::string cases[] = {
        body,                                   // no full stop
        "124." + body,                          // another count
        "-128." + body,
        "128." + body.substr (1),               // one character short
        "128." + body + "A",                    // one character too many
        "128." + body.substr (1) + "/",         // a character outside the alphabet
        "128." + body.substr (1) + "=",
        "",
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c);
        std::vector<float> decoded (32, 7.0f);
        EXPECT_FALSE (memoryBlockTextToFloats (c, decoded.data(), 32));
        EXPECT_EQ (decoded, std::vector<float> (32, 7.0f));
    }
}
