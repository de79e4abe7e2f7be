// libFuzzer target for the saved-state reader. Every input is tried twice: as the whole state,
// and as the XML text inside a correct wrapping, so that mutations reach the parser and the
// reader's checks without first having to hit the magic number and the length. A state that
// the processor accepts is written again and must read back: the writer may never produce
// bytes that its own reader refuses.
//
// With KORVANE_FUZZ_SEED_DIR set, the target writes its seed states into that folder and exits.

#include "engine/processor/KestProcessor.h"
#include "engine/state/StateReader.h"

#include <juce_events/juce_events.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
constexpr std::uint32_t kXmlMagic = 0x21324356;

juce::ScopedJuceInitialiser_GUI* framework = nullptr;
KestProcessor* processor = nullptr;

void shutDown()
{
    delete processor;
    processor = nullptr;
    delete framework;
    framework = nullptr;
}

std::vector<std::uint8_t> wrapText (const std::uint8_t* text, std::size_t size)
{
    std::vector<std::uint8_t> bytes (size + 9, 0);
    const auto length = static_cast<std::uint32_t> (size);

    for (int i = 0; i < 4; ++i)
    {
        bytes[static_cast<std::size_t> (i)] = static_cast<std::uint8_t> (kXmlMagic >> (8 * i));
        bytes[static_cast<std::size_t> (4 + i)] = static_cast<std::uint8_t> (length >> (8 * i));
    }

    if (size > 0)
        std::memcpy (bytes.data() + 8, text, size);

    return bytes;
}

void writeSeed (const juce::File& folder, const juce::String& name, const void* data, std::size_t size)
{
    folder.getChildFile (name).replaceWithData (data, size);
}

void writeSeeds (const juce::File& folder)
{
    folder.createDirectory();

    juce::MemoryBlock state;
    processor->getStateInformation (state);
    writeSeed (folder, "fresh-state", state.getData(), state.getSize());
    writeSeed (folder, "fresh-state-text", static_cast<const char*> (state.getData()) + 8, state.getSize() - 9);

    processor->uiScale = 90;
    processor->maxPolyphony = 4;
    processor->midiMapping[param::gain] = 135;
    kest::Breakpoints contour;
    contour.enabled = true;
    contour.count = 3;
    contour.points[1] = { 0.5f, 1.0f, kest::Breakpoints::kHoldCurve };
    contour.points[2] = { 1.0f, -1.0f, 0.0f };
    processor->setLfoBreakpoints (1, contour);
    processor->getStateInformation (state);
    writeSeed (folder, "edited-state", state.getData(), state.getSize());

    processor->getPatchState (state);
    writeSeed (folder, "patch-state", state.getData(), state.getSize());

    const char* texts[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Korvane version=\"11\" uiScale=\"100\"><PARAM id=\"gain\" value=\"-12\"/>"
        "<MidiMapping parameter=\"gain\" cc=\"7\" channel=\"1\"/></Korvane>",
        "<Korvane version=\"10\"><Breakpoints enabled=\"1\" index=\"0\"><Point x=\"0\" y=\"0.5\" curve=\"2\"/>"
        "<Point x=\"1\" y=\"-1\" curve=\"0\"/></Breakpoints></Korvane>",
        "<Korvane version=\"1\" lfo=\"128.A+z.\"><Bank index=\"0\" frames=\"4\" samples=\"65536.A\"/></Korvane>",
        "<Korvane name=\"&amp;&lt;&#233;&#x41;\"><!-- c --><![CDATA[x]]></Korvane>",
    };

    for (size_t i = 0; i < std::size (texts); ++i)
        writeSeed (folder, "text-" + juce::String (static_cast<int> (i)), texts[i], std::strlen (texts[i]));
}

void restoreAndCheck (const std::uint8_t* data, std::size_t size)
{
    const auto loads = processor->presetLoadCounter.load();
    processor->setStateInformation (data, static_cast<int> (size));

    if (processor->presetLoadCounter.load() == loads)
        return;

    juce::MemoryBlock written;
    processor->getStateInformation (written);

    if (! readStateBytes (written.getData(), static_cast<int> (written.getSize())).has_value())
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // The framework creates statics of its own while it starts, and they would be destroyed
    // before any static of ours; a handler registered after them runs while they still exist.
    framework = new juce::ScopedJuceInitialiser_GUI();
    processor = new KestProcessor();
    std::atexit (shutDown);

    if (const char* seedFolder = std::getenv ("KORVANE_FUZZ_SEED_DIR"))
    {
        writeSeeds (juce::File (juce::String::fromUTF8 (seedFolder)));
        std::exit (0);
    }

    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > static_cast<std::size_t> (kMaxStateBytes))
        return 0;

    restoreAndCheck (data, size);

    const auto wrapped = wrapText (data, size);
    restoreAndCheck (wrapped.data(), wrapped.size());
    return 0;
}
