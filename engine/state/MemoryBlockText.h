#pragma once

#include <juce_core/juce_core.h>

// Float blocks in the framework's own memory-block text (juce::MemoryBlock::toBase64Encoding):
// the byte count in decimal, a full stop, then one character of
// ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+" per 6 bits, lowest bit
// first, no filler. Each float is stored as its IEEE 754 bits in little-endian byte order.

juce::String floatsToMemoryBlockText (const float* values, int count);

// True when the text holds exactly count floats: the leading count, read leniently, equals
// 4 x count, and exactly the characters that many bytes need follow the first full stop, all
// from the alphabet. A truncated or padded text is refused rather than decoded with zeros.
// out is written only on success.
bool memoryBlockTextToFloats (const juce::String& text, float* out, int count);
