#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// The largest user preset or patch file the editor reads or writes. A sound with six full
// wavetables stays far below it; anything larger is not one of ours.
inline constexpr juce::int64 kMaxSoundFileBytes = 2 * 1024 * 1024;

// [message thread] Reads a file of 1 byte to kMaxSoundFileBytes whole into out. A missing,
// unreadable, empty or larger file leaves out empty and answers false.
bool readFileLimited (const juce::File& file, juce::MemoryBlock& out);

// [message thread] Replaces the file with the bytes through a hidden temporary file beside it,
// which is verified by size and by reading it back before it takes the file's place, so no
// reader ever sees a half-written file and a failed write leaves the old file as it was. The
// temporary file never outlives the call. Empty bytes fail.
bool writeFileBytes (const juce::File& file, const juce::MemoryBlock& bytes);

// [message thread] Replaces the file with the text as UTF-8 (no byte-order mark), written and
// verified as writeFileBytes does; empty text leaves an empty file.
bool writeTextFile (const juce::File& file, const juce::String& text);

// Called with the written temporary file before it is verified: tests damage it here to
// prove that verification stops the replacement.
using TemporaryFileProbe = std::function<void (const juce::File& temporary)>;
bool writeFileBytes (const juce::File& file, const juce::MemoryBlock& bytes, const TemporaryFileProbe& beforeVerifying);
