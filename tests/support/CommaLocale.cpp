/*
 * Switches LC_NUMERIC to a locale whose decimal point is a comma, and restores it afterwards. The
 * constructor saves the current LC_NUMERIC name and LOCPATH, then activate tries installed locales
 * in turn and, failing them, a de_DE.UTF-8 locale built with localedef into a folder that LOCPATH
 * is pointed at. On failure the saved locale is set back and activeName stays empty; the
 * destructor restores both saved values either way.
 */
#include "support/CommaLocale.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>

namespace kest::test
{
namespace
{
bool commaIsCurrent()
{
    const auto* conventions = std::localeconv();
    // The whole string is compared, so a longer point that merely starts with a comma does not
    // pass.
    return conventions != nullptr && std::string (conventions->decimal_point) == ",";
}

bool trySet (const char* name)
{
    // A locale that exists but uses another point is rejected, yet stays set until the next try or
    // the restore.
    return std::setlocale (LC_NUMERIC, name) != nullptr && commaIsCurrent();
}
} // namespace

CommaLocale::CommaLocale()
{
    // Copied into a string because the pointer setlocale returns may be overwritten by later
    // calls.
    savedNumeric = std::setlocale (LC_NUMERIC, nullptr);

    if (const char* path = std::getenv ("LOCPATH"))
        savedLocPath = path;

    if (! activate())
        std::setlocale (LC_NUMERIC, savedNumeric.c_str());
}

CommaLocale::~CommaLocale()
{
    std::setlocale (LC_NUMERIC, savedNumeric.c_str());

    if (savedLocPath)
        setenv ("LOCPATH", savedLocPath->c_str(), 1);
    else
        unsetenv ("LOCPATH");
}

bool CommaLocale::activate()
{
    // Spellings differ between systems, so both UTF-8 forms of each name are tried.
    for (const char* name : { "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8" })
    {
        if (trySet (name))
        {
            activeName = name;
            return true;
        }
    }

#ifdef KORVANE_TEST_OUTPUT_DIR
    const std::filesystem::path folder = std::filesystem::path (KORVANE_TEST_OUTPUT_DIR) / "locales";
#else
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "korvane-test-locales";
#endif
    const char* const generatedName = "de_DE.UTF-8";
    const auto generated = folder / generatedName;
    std::error_code error;

    // CTest generates it once before the tests (tests/CMakeLists.txt); a test executable run
    // by hand makes it here.
    if (! std::filesystem::exists (generated / "LC_NUMERIC", error))
    {
        std::filesystem::create_directories (folder, error);
        // The target path is quoted for the shell, and all output is discarded.
        const auto command = "localedef -i de_DE -f UTF-8 '" + generated.string() + "' >/dev/null 2>&1";

        // localedef may exit non-zero on harmless warnings; the file decides.
        [[maybe_unused]] const int status = std::system (command.c_str());
    }

    if (! std::filesystem::exists (generated / "LC_NUMERIC", error))
        return false;

    // LOCPATH must be set before the setlocale call so the C library looks for the name in the
    // generated folder.
    setenv ("LOCPATH", folder.c_str(), 1);

    if (! trySet (generatedName))
        return false;

    activeName = generatedName;
    return true;
}
} // namespace kest::test
