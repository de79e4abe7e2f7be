#pragma once

#include <cstddef>

// Whether bytes are well-formed UTF-8 throughout: every sequence complete, no overlong form,
// no surrogate, nothing above U+10FFFF. The framework's own test accepts some malformed
// sequences (such as E3 E3 E3) and its XML parser then reads past the end of the text, so
// a saved state's text passes this before anything copies or parses it. Pure; linear in size.
bool isStrictUtf8 (const char* text, std::size_t size) noexcept;
