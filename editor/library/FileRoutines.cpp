#include "editor/library/FileRoutines.h"

namespace
{
// Large enough that a whole sound goes out in a few system calls.
constexpr size_t kWriteBufferBytes = 16384;

bool writeTemporary (const juce::File& temporary, const juce::MemoryBlock& bytes)
{
    juce::FileOutputStream out (temporary, kWriteBufferBytes);

    if (out.failedToOpen() || ! out.getStatus().wasOk())
        return false;

    if (! bytes.isEmpty() && ! out.write (bytes.getData(), bytes.getSize()))
        return false;

    out.flush();
    return out.getStatus().wasOk();
}

bool holdsExactly (const juce::File& temporary, const juce::MemoryBlock& bytes)
{
    if (! temporary.existsAsFile() || temporary.getSize() != static_cast<juce::int64> (bytes.getSize()))
        return false;

    juce::MemoryBlock readBack;
    return temporary.loadFileAsData (readBack) && readBack == bytes;
}

// Empty content is allowed here: a text store may become empty.
bool replaceThroughTemporary (const juce::File& file, const juce::MemoryBlock& bytes, const TemporaryFileProbe& beforeVerifying)
{
    // The temporary file object deletes its file when it goes out of scope, whatever happened.
    juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);

    if (! writeTemporary (temporary.getFile(), bytes))
        return false;

    if (beforeVerifying != nullptr)
        beforeVerifying (temporary.getFile());

    if (! holdsExactly (temporary.getFile(), bytes))
        return false;

    return temporary.overwriteTargetFileWithTemporary();
}
} // namespace

// [message thread]
bool readFileLimited (const juce::File& file, juce::MemoryBlock& out)
{
    out.reset();

    juce::FileInputStream in (file);

    if (in.failedToOpen() || ! in.getStatus().wasOk())
        return false;

    const auto length = in.getTotalLength();

    if (length < 1 || length > kMaxSoundFileBytes)
        return false;

    // One byte more than allowed, so a file that grew since its length was taken shows up.
    in.readIntoMemoryBlock (out, static_cast<ssize_t> (kMaxSoundFileBytes + 1));

    const auto size = static_cast<juce::int64> (out.getSize());

    if (size < 1 || size > kMaxSoundFileBytes || ! in.getStatus().wasOk())
    {
        out.reset();
        return false;
    }

    return true;
}

// [message thread]
bool writeFileBytes (const juce::File& file, const juce::MemoryBlock& bytes)
{
    return writeFileBytes (file, bytes, nullptr);
}

// [message thread]
bool writeFileBytes (const juce::File& file, const juce::MemoryBlock& bytes, const TemporaryFileProbe& beforeVerifying)
{
    return ! bytes.isEmpty() && replaceThroughTemporary (file, bytes, beforeVerifying);
}

// [message thread] The framework's own text replacement ignores a failed write and would put
// a truncated file in the target's place.
bool writeTextFile (const juce::File& file, const juce::String& text)
{
    const auto utf8 = text.toUTF8();
    return replaceThroughTemporary (file, juce::MemoryBlock (utf8.getAddress(), utf8.sizeInBytes() - 1), nullptr);
}
