#pragma once

#include <juce_core/juce_core.h>

// A lexical check of a state's XML text, made before the framework's parser sees it.
//
// That parser expands entities declared in an inline document type (a crafted text of a few
// kilobytes can keep it busy for seconds to minutes), parses the name of an undeclared
// entity as markup, and recurses once per nested element (a few hundred kilobytes of nested
// tags overflow the stack of the calling thread), and a processing instruction followed by
// text inside an element makes it loop for ever. The writer emits none of these, so a text
// is refused before parsing unless it has:
// - no "<!DOCTYPE" or "<!ENTITY" anywhere, in any letter case, and no declaration of any
//   kind ("<!" other than a comment or a character-data section);
// - at most kMaxElementDepth open elements at any point;
// - processing instructions (such as the XML declaration) only before the first element;
// - no attribute repeated within a tag (the tree would read it once and keep it twice), and
//   none whose name starts with "base64:" (the tree would decode its value as a memory block
//   of whatever size the text claims);
// - no "<" inside a tag or an attribute value;
// - every "&" starts one of the five predefined entity references or a character reference
//   to a character other than NUL or a surrogate, so no reference can stand for markup.
// Tags are told apart as the parser does: a start tag ends with ">" or, when empty, "/>", an
// end tag starts with "</", and quoted attribute values may hold ">" and "/".
struct StateTextScreen
{
    // The writer nests three deep (root, "Breakpoints", "Point"); the rest is headroom for
    // children that other parts of the program keep in the tree.
    static constexpr int kMaxElementDepth = 32;

    static bool accepts (const juce::String& text);
};
