/*
 * Tests the state reader's gate. refusedStates builds many single-edit variants of a valid version
 * 11 state, and each must be refused by both setStateInformation and setPatchState with no visible
 * change. Other tests list lenient or boundary texts that must be accepted, together with what
 * they must produce. Each variant is a copy of baseDocument with one edit, wrapped with the
 * fixture wrapping, so a refusal can be blamed on that edit alone. Further tests cover the
 * entity-declaration screen, the inclusive size limit, and parameter values that must arrive
 * without a normalised round trip.
 */
#include "engine/ParameterIds.h"
#include "engine/processor/KestProcessor.h"
#include "engine/state/StateReader.h"
#include "engine/state/StateTextScreen.h"
#include "support/ProcessorTestSupport.h"

#include "StateFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using kest::test::StateDocument;

namespace
{
using kest::test::fullState;

// A complete version 11 state with one mapping.
StateDocument baseDocument()
{
    auto document = kest::test::goldenState (11);
    // The mapping gives the MIDI mapping cases a child to replace by its opening.
    document.children.push_back (kest::test::mappingChild ("gain", "7", "1"));
    return document;
}

std::vector<float> withValueList (const std::vector<float>& values, size_t index, float value)
{
    // Returns a copy with one value changed and leaves the input as given.
    auto changed = values;
    changed[index] = value;
    return changed;
}

std::string withValue (const std::vector<float>& values, size_t index, float value)
{
    // Same as withValueList, but encoded as memory-block text ready to use as an attribute.
    return kest::test::blockText (withValueList (values, index, value));
}

struct Case
{
    // Used for SCOPED_TRACE, so a failing case is reported by its name.
    std::string name;
    juce::MemoryBlock bytes;
};

std::vector<Case> refusedStates()
{
    using namespace kest::test;
    // Every edit starts from the same base, so each case differs from a valid state in one place
    // only.
    const auto base = baseDocument();
    std::vector<Case> cases;

    // edited copies the base, applies the edit and appends the named result to cases; the helpers
    // below capture cases by reference.
    const auto edited = [&] (const std::string& name, const std::function<void (StateDocument&)>& edit)
    {
        auto document = base;
        edit (document);
        cases.push_back ({ name, document.bytes() });
    };

    const auto setting = [&] (const std::string& name, const std::string& value)
    {
        // The case name joins the attribute name and value, as in "uiScale 69".
        edited (name + " " + value, [&] (StateDocument& d) { d.setAttribute (name, value); });
    };

    const auto replaced = [&] (const std::string& name, const std::string& opening, const std::string& replacement)
    {
        edited (name, [&] (StateDocument& d) { d.replaceChild (opening, replacement); });
    };

    const auto added = [&] (const std::string& name, const std::string& child)
    {
        edited (name, [&] (StateDocument& d) { d.children.push_back (child); });
    };

    // Size and wrapping.
    const auto valid = base.bytes();
    const auto* validBytes = static_cast<const char*> (valid.getData());
    // A single byte is shorter than the eight-byte header.
    cases.push_back ({ "one byte", juce::MemoryBlock (validBytes, 1) });
    // Eight bytes keep the header, but its length still counts text that is no longer there.
    cases.push_back ({ "header only", juce::MemoryBlock (validBytes, 8) });
    {
        auto over = valid;
        // setSize with true zero-fills the new tail, giving one byte over the limit;
        // SizeLimitIsInclusive shows the same padding is accepted at exactly the limit.
        over.setSize (static_cast<size_t> (kMaxStateBytes) + 1, true);
        cases.push_back ({ "2 MiB and one byte", over });
    }
    {
        auto badMagic = valid;
        // Changing the first byte breaks the fixed header bytes.
        static_cast<char*> (badMagic.getData())[0] = 0x57;
        cases.push_back ({ "bad magic", badMagic });
    }
    // A length of zero and a length with the top bit set both disagree with the text actually
    // present.
    for (const std::uint32_t length : { 0u, 0x80000000u })
    {
        auto badLength = valid;
        // Overwrites the length field at offset 4 in place.
        std::memcpy (static_cast<char*> (badLength.getData()) + 4, &length, 4);
        cases.push_back ({ "length " + std::to_string (length), badLength });
    }
    {
        const auto text = base.xml();
        // Cutting the text in half leaves elements unclosed.
        cases.push_back ({ "truncated XML", wrapXml (text.substr (0, text.size() / 2)) });
        // The root must be named Korvane, and the name is matched case-sensitively.
        cases.push_back ({ "other root", wrapXml ("<Other version=\"11\"/>") });
        cases.push_back ({ "root in other case", wrapXml ("<korvane version=\"11\"/>") });
    }
    // The byte 0xff never appears in UTF-8.
    edited ("malformed UTF-8", [] (StateDocument& d) { d.setAttribute ("userPresetName", "a\xff b"); });
    // Sequences the framework's own check lets through: three lead bytes, an overlong form, a
    // surrogate, a code point above U+10FFFF, a sequence cut by the end of the attribute.
    for (const char* bytes : { "\xE3\xE3\xE3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82" })
        edited ("malformed UTF-8 " + juce::String::toHexString (bytes, static_cast<int> (std::strlen (bytes))).toStdString(),
                [bytes] (StateDocument& d) { d.setAttribute ("userPresetName", std::string ("a") + bytes); });

    // Settings, read leniently and range-tested.
    for (const char* value : { "69", "126", "100.5", "abc", "nan", "inf" })
        setting ("uiScale", value);
    for (const char* value : { "3", "6", "16", "0" })
        setting ("maxPolyphony", value);
    for (const char* value : { "0", "25", "2.5", "-2" })
        setting ("pitchBendRange", value);

    // Version.
    edited ("no version", [] (StateDocument& d) { d.removeAttribute ("version"); });
    for (const char* value : { "0", "12", "-1", "+11" })
        setting ("version", value);

    // Contours.
    const std::vector<PointTexts> flat { { "0", "0", "0" }, { "1", "0", "0" } };
    // Each contour case replaces one golden contour, so the other two stay valid.
    replaced ("contour index 3", "<Breakpoints enabled=\"0\" index=\"2\"", contourChild ("3", "0", flat));
    // Index 0 appearing twice also leaves index 1 missing.
    replaced ("contour index 0 twice", "<Breakpoints enabled=\"0\" index=\"1\"", contourChild ("0", "0", flat));
    replaced ("contour without index", "<Breakpoints enabled=\"0\" index=\"1\"", "<Breakpoints enabled=\"0\"><Point x=\"0\" y=\"0\" curve=\"0\"/><Point x=\"1\" y=\"0\" curve=\"0\"/></Breakpoints>");
    edited ("two contours", [] (StateDocument& d) { d.removeChildren ("<Breakpoints enabled=\"0\" index=\"2\""); });
    // A contour must start at x 0.
    replaced ("contour starting at 0.1", "<Breakpoints enabled=\"0\" index=\"1\"", contourChild ("1", "0", { { "0.1", "0", "0" }, { "1", "0", "0" } }));
    // enabled must be numeric: "true" is refused here, while "1.0" is accepted elsewhere.
    replaced ("contour enabled true", "<Breakpoints enabled=\"0\" index=\"1\"", contourChild ("1", "true", flat));

    // Banks.
    const auto samples = bankPattern (0);
    auto nanInUnusedFrame = samples;
    // Sample 15*1024+3 lies in frame 15, outside the four frames this bank uses, so the check
    // covers all of the stored samples and not only the used frames.
    nanInUnusedFrame[15 * 1024 + 3] = std::numeric_limits<float>::quiet_NaN();
    added ("bank 0 twice", bankChild (0, 4, samples));
    added ("bank index 6", bankChild (6, 4, samples));
    // Frame counts of 0 and 17 are refused, while 4 and 9 are accepted elsewhere.
    replaced ("frames 0", "<Bank index=\"3\"", bankChild (3, 0, samples));
    replaced ("frames 17", "<Bank index=\"3\"", bankChild (3, 17, samples));
    // One float fewer gives 65532 bytes instead of 65536.
    replaced ("a samples text of 65532 bytes", "<Bank index=\"3\"",
              "<Bank index=\"3\" frames=\"4\" samples=\"" + blockText (std::vector<float> (samples.begin(), samples.end() - 1)) + "\"/>");
    {
        auto shortText = blockText (samples);
        // Dropping the last character leaves the text short of the bits its byte count promises.
        shortText.pop_back();
        replaced ("a short samples text", "<Bank index=\"3\"", "<Bank index=\"3\" frames=\"4\" samples=\"" + shortText + "\"/>");
    }
    replaced ("NaN in frame 15 of a 4-frame bank", "<Bank index=\"3\"", bankChild (3, 4, nanInUnusedFrame));
    // Index 9 lies in frame 0, which the bank does use.
    replaced ("NaN in frame 0", "<Bank index=\"3\"", "<Bank index=\"3\" frames=\"4\" samples=\"" + withValue (samples, 9, std::numeric_limits<float>::quiet_NaN()) + "\"/>");
    // 1.02 is refused, while exactly 1.01 is accepted elsewhere.
    replaced ("sample 1.02", "<Bank index=\"3\"", "<Bank index=\"3\" frames=\"4\" samples=\"" + withValue (samples, 7, 1.02f) + "\"/>");
    edited ("bank 1 missing", [] (StateDocument& d) { d.removeChildren ("<Bank index=\"1\""); });
    edited ("bank 5 missing", [] (StateDocument& d) { d.removeChildren ("<Bank index=\"5\""); });

    // Tables.
    edited ("table value 1.0001", [] (StateDocument& d) { d.setAttribute ("lfo3", withValue (tablePattern (2), 4, 1.0001f)); });
    edited ("table value -inf", [] (StateDocument& d) { d.setAttribute ("lfo", withValue (tablePattern (0), 0, -std::numeric_limits<float>::infinity())); });
    edited ("lfo4 missing", [] (StateDocument& d) { d.removeAttribute ("lfo4"); });
    // Each table needs exactly 32 values.
    edited ("lfo2 of 31 values", [] (StateDocument& d) { d.setAttribute ("lfo2", blockText (std::vector<float> (31, 0.0f))); });

    // Parameters.
    added ("unknown parameter", paramChild ("gian", "0"));
    added ("parameter in other case", paramChild ("Gain", "0"));
    added ("repeated parameter", paramChild ("gain", "-12"));
    // An element other than PARAM that carries a parameter id and a NaN value also refuses the
    // state.
    added ("other element carrying a parameter id", "<Foo id=\"aScan\" value=\"nan\"/>");
    // Gain text must be one complete number with no trailing blank, unit, comma or overflow, and
    // must lie within range plus a small margin: 0.0001 and -36.0001 are refused, while 0.000005
    // above the maximum is accepted and stored as 0.
    for (const char* value : { "-6 ", "-6dB", "", "nan", "inf", "1e999", "0,5", "0.0001", "-36.0001" })
        replaced (std::string ("gain value '") + value + "'", "<PARAM id=\"gain\"", paramChild ("gain", value));
    replaced ("parameter without value", "<PARAM id=\"gain\"", "<PARAM id=\"gain\"/>");
    replaced ("parameter without id", "<PARAM id=\"gain\"", "<PARAM value=\"-12\"/>");
    // Every version 11 row is required; fxDst12 is version 11's last row.
    edited ("missing fxDst12", [] (StateDocument& d) { d.removeChildren ("<PARAM id=\"fxDst12\""); });
    edited ("missing aScan", [] (StateDocument& d) { d.removeChildren ("<PARAM id=\"aScan\""); });

    // MIDI mappings.
    const std::string mapping = "<MidiMapping parameter=\"gain\"";
    // cc 120 is refused, and so is a channel outside 1 to 16.
    replaced ("cc 120", mapping, mappingChild ("gain", "120", "1"));
    replaced ("channel 0", mapping, mappingChild ("gain", "7", "0"));
    replaced ("channel 17", mapping, mappingChild ("gain", "7", "17"));
    // cc must be plain digits; signs, fractions, blanks, empty text and exponents are refused,
    // while "007" is accepted elsewhere.
    for (const char* cc : { "+7", "7.0", " 7", "7 ", "", "-7", "7e0" })
        replaced (std::string ("cc '") + cc + "'", mapping, mappingChild ("gain", cc, "1"));
    replaced ("mapping without channel", mapping, "<MidiMapping parameter=\"gain\" cc=\"7\"/>");
    // A parameter may have only one mapping, although one controller may drive several parameters.
    added ("second mapping for a parameter", mappingChild ("gain", "8", "2"));
    added ("mapping of an unknown parameter", mappingChild ("gian", "8", "2"));

    // Structure the tree cannot hold, and texts the parser must never see.
    added ("text inside the root", "hello");
    added ("processing instruction and text inside the root", "<?pi x?>text");
    // Pushes a second version attribute directly, which bypasses the replacing done by
    // setAttribute.
    edited ("repeated attribute", [] (StateDocument& d) { d.attributes.emplace_back ("version", "11"); });
    // An attribute whose name has the "base64:" prefix is refused.
    edited ("memory-block attribute", [] (StateDocument& d) { d.setAttribute ("base64:x", "-1."); });

    return cases;
}

// The classic nested declaration: each level refers ten times to the one below.
std::string entityBomb()
{
    // e0 holds three characters and each of e1 to e12 holds ten references to the level below, so
    // &e12; would expand to 10^12 copies of e0, about 3×10^12 characters.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE Korvane [<!ENTITY e0 \"lol\">";
    for (int level = 1; level <= 12; ++level)
    {
        text += "<!ENTITY e" + std::to_string (level) + " \"";
        for (int i = 0; i < 10; ++i)
            text += "&e" + std::to_string (level - 1) + ";";
        text += "\">";
    }
    // The reference sits in an attribute of an otherwise valid root, so only the declarations make
    // the state unacceptable.
    return text + "]><Korvane version=\"11\" userPresetName=\"&e12;\"/>";
}
} // namespace

TEST (StateReader, RefusedStatesChangeNothing)
{
    KestProcessor processor;
    // Puts mapping 5 and the learn target at non-default values, so any reset during a refusal
    // would show.
    processor.midiMapping[5] = 200;
    processor.midiLearnTarget = 5;
    // fullState takes a snapshot for the final whole-state comparison.
    const auto before = fullState (processor);
    const auto revision = processor.shapeRevision.load();
    const auto loads = processor.presetLoadCounter.load();

    auto cases = refusedStates();
    cases.push_back ({ "DOCTYPE with entities", kest::test::wrapXml (entityBomb()) });
    {
        // Deep enough to overflow the stack of a parser that recursed into it.
        std::string nested = "<Korvane version=\"11\">";
        // None of these elements is ever closed.
        for (int i = 0; i < 400000; ++i)
            nested += "<a>";
        cases.push_back ({ "400000 nested elements", kest::test::wrapXml (nested) });
    }

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Both entry points get every case, and setPatchState must refuse the same bytes.
        processor.setStateInformation (c.bytes.getData(), static_cast<int> (c.bytes.getSize()));
        processor.setPatchState (c.bytes.getData(), static_cast<int> (c.bytes.getSize()));
        // ASSERT stops at the first case that changed a counter, so later cases are not blamed for
        // it.
        ASSERT_EQ (processor.shapeRevision.load(), revision);
        ASSERT_EQ (processor.presetLoadCounter.load(), loads);
    }

    // A null pointer with a non-zero size and a zero-size block must both be refused.
    processor.setStateInformation (nullptr, 100);
    const char empty = 0;
    processor.setStateInformation (&empty, 0);

    EXPECT_EQ (processor.shapeRevision.load(), revision);
    EXPECT_EQ (processor.presetLoadCounter.load(), loads);
    EXPECT_EQ (processor.midiLearnTarget.load(), 5);
    // Beyond the counters, the whole snapshot must be unchanged.
    EXPECT_TRUE (fullState (processor) == before);
}

TEST (StateReader, PatchStateIsTestedForSettingsItWouldNotApply)
{
    auto document = baseDocument();
    // 50 lies below the accepted uiScale range of 70 to 125.
    document.setAttribute ("uiScale", "50");
    const auto bytes = document.bytes();

    KestProcessor processor;
    const auto loads = processor.presetLoadCounter.load();
    // setPatchState still refuses the state, even though it would not apply the setting.
    processor.setPatchState (bytes.getData(), static_cast<int> (bytes.getSize()));
    EXPECT_EQ (processor.presetLoadCounter.load(), loads);

    document.setAttribute ("uiScale", "125");
    const auto accepted = document.bytes();
    // This state is accepted, yet uiScale stays at 100 and gain stays unmapped at -1, so a patch
    // load applies neither settings nor mappings.
    processor.setPatchState (accepted.getData(), static_cast<int> (accepted.getSize()));
    EXPECT_EQ (processor.presetLoadCounter.load(), loads + 1);
    EXPECT_EQ (processor.uiScale.load(), 100);
    EXPECT_EQ (processor.midiMapping[param::gain].load(), -1);
}

TEST (StateReader, EntityDeclarationsAreRefusedBeforeParsing)
{
    // A hang guard: the parser would expand the entities, so the text screen must refuse the
    // text before any parse, and for the declarations: without them, and with the reference
    // to them made an ordinary one, the same document passes the screen.
    const auto bomb = entityBomb();
    EXPECT_FALSE (StateTextScreen::accepts (juce::String::fromUTF8 (bomb.data(), static_cast<int> (bomb.size()))));

    const auto declarations = bomb.find ("<!DOCTYPE");
    const auto root = bomb.find ("<Korvane");
    ASSERT_NE (declarations, std::string::npos);
    ASSERT_NE (root, std::string::npos);
    auto withoutDeclarations = bomb;
    withoutDeclarations.erase (declarations, root - declarations);
    // "&e12;" is five characters long; replacing it with a predefined entity keeps an ordinary
    // reference in the text.
    withoutDeclarations.replace (withoutDeclarations.find ("&e12;"), 5, "&amp;");
    EXPECT_TRUE (StateTextScreen::accepts (juce::String (withoutDeclarations)));

    const auto bytes = kest::test::wrapXml (bomb);
    // The full reader refuses the same bytes.
    EXPECT_FALSE (readStateBytes (bytes.getData(), static_cast<int> (bytes.getSize())).has_value());
}

TEST (StateReader, LenientAndBoundaryValuesAreAccepted)
{
    using namespace kest::test;
    const auto samples = bankPattern (0);

    struct Accepted
    {
        std::string name;
        std::function<void (StateDocument&)> edit;
        std::function<void (KestProcessor&)> check;
    };

    // Each case makes one edit to the base, must be accepted with exactly one load, and then
    // checks what it produced.
    const std::vector<Accepted> cases {
        { "uiScale 100abc", [] (StateDocument& d) { d.setAttribute ("uiScale", "100abc"); },
          [] (KestProcessor& p) { EXPECT_EQ (p.uiScale.load(), 100); } },
        { "uiScale 70", [] (StateDocument& d) { d.setAttribute ("uiScale", "70"); },
          [] (KestProcessor& p) { EXPECT_EQ (p.uiScale.load(), 70); } },
        { "uiScale 125.0 and bend 24", [] (StateDocument& d) { d.setAttribute ("uiScale", "125.0"); d.setAttribute ("pitchBendRange", "24"); },
          [] (KestProcessor& p) { EXPECT_EQ (p.uiScale.load(), 125); EXPECT_EQ (p.pitchBendRange.load(), 24); } },
        { "uiScale absent", [] (StateDocument&) {},
          [] (KestProcessor& p) { EXPECT_EQ (p.uiScale.load(), 100); EXPECT_EQ (p.maxPolyphony.load(), 8); EXPECT_EQ (p.pitchBendRange.load(), 2); } },
        { "maxPolyphony 1", [] (StateDocument& d) { d.setAttribute ("maxPolyphony", "1"); },
          [] (KestProcessor& p) { EXPECT_EQ (p.maxPolyphony.load(), 1); } },
        { "version 11.7", [] (StateDocument& d) { d.setAttribute ("version", "11.7"); },
          [] (KestProcessor&) {} },
        { "sample exactly 1.01", [&] (StateDocument& d) { d.replaceChild ("<Bank index=\"0\"", "<Bank index=\"0\" frames=\"4\" samples=\"" + withValue (samples, 5, 1.01f) + "\"/>"); },
          [] (KestProcessor& p) { EXPECT_EQ (p.loadBank (0)->samples[0][5], 1.01f); } },
        { "bank without index is bank 0", [&] (StateDocument& d) { d.replaceChild ("<Bank index=\"0\"", "<Bank frames=\"9\" samples=\"" + blockText (samples) + "\"/>"); },
          [] (KestProcessor& p) { EXPECT_EQ (p.loadBank (0)->frameCount, 9); } },
        { "table values 1 and -1", [] (StateDocument& d) { d.setAttribute ("lfo4", withValue (withValueList (tablePattern (3), 0, 1.0f), 1, -1.0f)); },
          [] (KestProcessor& p) { EXPECT_EQ ((*p.loadShapeTable (3))[0], 1.0f); EXPECT_EQ ((*p.loadShapeTable (3))[1], -1.0f); } },
        { "gain 0.000005 above its maximum, leading blank", [] (StateDocument& d) { d.replaceChild ("<PARAM id=\"gain\"", paramChild ("gain", " 0.000005")); },
          [] (KestProcessor& p) { EXPECT_EQ (p.rawParameterValues[param::gain]->load(), 0.0f); } },
        { "cc 7 on channel 1", [] (StateDocument&) {},
          [] (KestProcessor& p) { EXPECT_EQ (p.midiMapping[param::gain].load(), 135); } },
        { "two parameters on one controller", [] (StateDocument& d) { d.children.push_back (mappingChild ("aScan", "007", "01")); },
          [] (KestProcessor& p) { EXPECT_EQ (p.midiMapping[param::gain].load(), 135); EXPECT_EQ (p.midiMapping[param::aScan].load(), 135); } },
        { "contour enabled 1.0", [] (StateDocument& d) { d.replaceChild ("<Breakpoints enabled=\"0\" index=\"1\"", contourChild ("1", "1.0", { { "0", "0.5", "2" }, { "1", "-0.5", "0" } })); },
          [] (KestProcessor& p) { EXPECT_TRUE (p.readLfoBreakpoints (1).enabled); EXPECT_EQ (p.readLfoBreakpoints (1).points[0].y, 0.5f); } },
        { "other children and attributes are kept", [] (StateDocument& d) { d.setAttribute ("factoryIndex", "17"); d.children.push_back ("<Extra note=\"n\"><Inner/></Extra>"); },
          [] (KestProcessor& p)
          {
              // Unknown attributes and children stay in the parameter tree, while banks, mappings,
              // contours and uiScale are taken out of it.
              EXPECT_EQ (p.parameterState.state.getProperty ("factoryIndex").toString(), "17");
              EXPECT_TRUE (p.parameterState.state.getChildWithName ("Extra").getChildWithName ("Inner").isValid());
              EXPECT_FALSE (p.parameterState.state.getChildWithName ("Bank").isValid());
              EXPECT_FALSE (p.parameterState.state.getChildWithName ("MidiMapping").isValid());
              EXPECT_FALSE (p.parameterState.state.getChildWithName ("Breakpoints").isValid());
              EXPECT_FALSE (p.parameterState.state.hasProperty ("uiScale"));
          } },
    };

    // One processor serves all cases; uiScale is set to 90 before each one, so accepting a state
    // without uiScale must visibly reset it to 100.
    KestProcessor processor;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        processor.uiScale = 90;
        auto document = baseDocument();
        c.edit (document);
        const auto bytes = document.bytes();
        const auto loads = processor.presetLoadCounter.load();
        processor.setStateInformation (bytes.getData(), static_cast<int> (bytes.getSize()));
        // ASSERT skips the check when the state was refused.
        ASSERT_EQ (processor.presetLoadCounter.load(), loads + 1);
        c.check (processor);
    }
}

TEST (StateReader, SizeLimitIsInclusive)
{
    auto bytes = baseDocument().bytes();
    // setSize with true pads with zero bytes after the terminator to exactly kMaxStateBytes, and
    // the padded state is still accepted.
    bytes.setSize (static_cast<size_t> (kMaxStateBytes), true);
    EXPECT_TRUE (readStateBytes (bytes.getData(), static_cast<int> (bytes.getSize())).has_value());
    // One byte more is refused.
    bytes.setSize (static_cast<size_t> (kMaxStateBytes) + 1, true);
    EXPECT_FALSE (readStateBytes (bytes.getData(), static_cast<int> (bytes.getSize())).has_value());
}

TEST (StateReader, ParameterValuesArriveExactly)
{
    // Texts that the parameter tree state's normalised round trip would move by a few ulps.
    struct Case
    {
        int index;
        const char* text;
        float expected;
    };

    const Case cases[] = {
        { param::attack, "0.005", 0.005f }, { param::filter1Cutoff, "1000", 1000.0f }, { param::lfoRate, "0.3", 0.3f },
        { param::aAsym, "0.3", 0.3f }, { param::delayTime, "0.1234567", 0.1234567f }, { param::gain, "-6.1", -6.1f },
        // A stepped parameter holds only whole values, so the framework's snap stands.
        { param::src1, "2.4", 2.0f },
        // A form that the strict rule reads and the framework's own reading would take as 0.
        { param::bLevel, "0x1p-1", 0.5f },
    };

    auto document = baseDocument();
    // All cases go into one document, each replacing its row by id prefix.
    for (const auto& c : cases)
    {
        const auto* id = parameterTable[static_cast<size_t> (c.index)].id;
        document.replaceChild (std::string ("<PARAM id=\"") + id + "\"", kest::test::paramChild (id, c.text));
    }

    // Fresh processors start one rounding step away from some of these values.
    for (const bool fresh : { true, false })
    {
        KestProcessor processor;
        // The edited run moves every parameter to normalised 0.37, so the restore must overwrite
        // values rather than happen to match them.
        if (! fresh)
            for (auto* parameter : processor.parameterObjects)
                parameter->setValueNotifyingHost (0.37f);

        const auto bytes = document.bytes();
        processor.setStateInformation (bytes.getData(), static_cast<int> (bytes.getSize()));

        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (parameterTable[static_cast<size_t> (c.index)].id) + (fresh ? " fresh" : " edited"));
            // Exact bits of the raw value are compared, so even one ulp of difference fails.
            EXPECT_EQ (std::bit_cast<std::uint32_t> (processor.rawParameterValues[static_cast<size_t> (c.index)]->load()),
                       std::bit_cast<std::uint32_t> (c.expected));

            // What the host sees agrees to within the normalised range's rounding.
            const auto* parameter = processor.parameterObjects[static_cast<size_t> (c.index)];
            // The host-side value only needs to agree within 1e-5 scaled by magnitude: 0.01 for
            // 1000 and 1e-5 for 0.3.
            EXPECT_NEAR (parameter->convertFrom0to1 (parameter->getValue()), c.expected, 1.0e-5f * std::max (1.0f, std::abs (c.expected)));
        }
    }
}
