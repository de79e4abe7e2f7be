#pragma once

#include <optional>
#include <string>

namespace kest::test
{
// A host may switch the process to a locale whose decimal point is a comma. While one of
// these exists, such a locale is current for LC_NUMERIC: an installed one when the system has
// it, otherwise de_DE.UTF-8 generated with localedef into the build tree (LOCPATH points
// there meanwhile). The destructor restores the previous locale and LOCPATH.
//
//     const CommaLocale comma;
//     if (! comma.isActive())
//         GTEST_SKIP() << "no comma-decimal locale";
class CommaLocale
{
public:
    CommaLocale();
    ~CommaLocale();

    CommaLocale (const CommaLocale&) = delete;
    CommaLocale& operator= (const CommaLocale&) = delete;

    bool isActive() const noexcept { return activeName.has_value(); }

    // The name under which the comma locale was made current, for std::locale as well.
    const std::string& name() const { return *activeName; }

private:
    bool activate();

    std::string savedNumeric;
    std::optional<std::string> savedLocPath;
    std::optional<std::string> activeName;
};
} // namespace kest::test
