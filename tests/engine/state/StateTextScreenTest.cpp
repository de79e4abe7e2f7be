/*
 * Checks the screen that decides whether a saved-state text may reach the XML parser. The first
 * test lists inputs it must pass, the second lists inputs it must refuse, and the third pins down
 * how it counts element depth. Every case goes through StateTextScreen::accepts alone. The nested
 * helper builds the depth cases, so both the limit and one level past it are tried.
 */
#include "engine/state/StateTextScreen.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Builds depth opening tags, each with one attribute, then depth closing tags, so the deepest
// element sits exactly depth levels down; for depth 2 the text is <a x="1"><a x="1"></a></a>.
std::string nested (int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<a x=\"1\">";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text;
}
} // namespace

TEST (StateReaderTextScreen, AcceptsWhatTheFormatUses)
{
    const char* cases[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Korvane version=\"11\" lfo=\"128.A+z.\"><PARAM id=\"gain\" value=\"-12\"/></Korvane>",
        "<Korvane userPresetName=\"A &amp; B &lt;1&gt; &quot;x&quot; &apos;y&apos; &#233;&#x1F600;&#10;\"/>",
        "<Korvane a='single \"quoted\"' b=\"/>\"><Bank/><!-- <b> </c> --><![CDATA[</x></y>]]></Korvane>",
        "<Korvane>text &amp; more > still text</Korvane>",
        "<Korvane id=\"a\"><PARAM id=\"a\" value=\"1\"/><PARAM id=\"a\" value=\"base64:\"/></Korvane>",
    };

    for (const char* text : cases)
    {
        // The loop shares one expectation, so this tags any failure with the input that caused it.
        SCOPED_TRACE (text);
        EXPECT_TRUE (StateTextScreen::accepts (text));
    }

    // Exactly the limit must pass; the refusal test below tries one level more.
    EXPECT_TRUE (StateTextScreen::accepts (nested (StateTextScreen::kMaxElementDepth)));
}

TEST (StateReaderTextScreen, RefusesDeclarationsDeepNestingRiskyAttributesAndReferencesThatCouldBeMarkup)
{
    const std::string cases[] = {
        "<?xml version=\"1.0\"?><!DOCTYPE k [<!ENTITY a \"aaaa\">]><Korvane x=\"&a;\"/>",
        "<!doctype k><Korvane/>",
        "<Korvane><!-- <!ENTITY a \"b\"> --></Korvane>",
        "<Korvane><!ELEMENT k ANY></Korvane>",
        nested (StateTextScreen::kMaxElementDepth + 1),
        // An unknown entity's name is parsed as markup by the framework.
        "<Korvane>&<a><a><a>;</Korvane>",
        "<Korvane x=\"&foo;\"/>",
        "<Korvane x=\"&amp\"/>",
        "<Korvane x=\"&#0;\"/>",
        "<Korvane x=\"&#xD800;\"/>",
        "<Korvane x=\"&#1114112;\"/>",
        "<Korvane x=\"&#12345678;\"/>",
        "<Korvane x=\"&#x;\"/>",
        "<Korvane x=\"a<b\"/>",
        "<Korvane <a/>",
        "<Korvane x=\"unterminated/>",
        "<Korvane><!-- unterminated </Korvane>",
        "<Korvane><![CDATA[ unterminated </Korvane>",
        "<?xml unterminated <Korvane/>",
        // Both found by the fuzz target: the parser never returns from these.
        "<Korvan-->ersion=\"1\" .......<?xml version=\"1.0\" encoding=\"UTF-8\"?>>",
        "<Korvane><?pi x?>text</Korvane>",
        "<Korvane></Korvane></Korvane>",
        "<Korvane version=\"11\" a=\"1\" version=\"3\"/>",
        "<Korvane><PARAM id = \"a\" value=\"1\" id='b'/></Korvane>",
        "<Korvane base64:lfo=\"-1.\"/>",
    };

    for (const auto& text : cases)
    {
        // Only the first 80 characters go into the trace, so the deep nesting case does not flood
        // the failure message.
        SCOPED_TRACE (text.substr (0, 80));
        EXPECT_FALSE (StateTextScreen::accepts (text));
    }
}

TEST (StateReaderTextScreen, CountsOnlyElementsThatStayOpen)
{
    // Empty-element tags and closed siblings never add depth; an ">" or "/" inside a quoted
    // value does not end a tag.
    std::string siblings = "<Korvane>";
    // A thousand siblings, each holding a / or > inside quotes; a screen that counted closed
    // siblings or quoted characters as opening tags would see up to 2000 levels here.
    for (int i = 0; i < 1000; ++i)
        siblings += "<a x=\"/\"/><b y=\">\"></b>";
    siblings += "</Korvane>";
    EXPECT_TRUE (StateTextScreen::accepts (siblings));

    // "/ >" is not an empty-element tag to the parser, so it counts as opening one.
    std::string spaced;
    // kMaxElementDepth + 1 tags, each left open by the space between / and >, so the depth ends
    // one past the limit.
    for (int i = 0; i <= StateTextScreen::kMaxElementDepth; ++i)
        spaced += "<a / >";
    EXPECT_FALSE (StateTextScreen::accepts (spaced));
}
