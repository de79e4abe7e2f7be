/*
 * Reads LFO breakpoint contours from a ValueTree and checks them. parseBreakpoints fills a local
 * contour from the element's enabled flag and each Point child's x, y and curve, each read through
 * readStrictNumber and rounded to float. It then runs validateBreakpoints and writes the caller's
 * contour only after that passes. Numbers are parsed through a C locale handle that each platform
 * branch creates once and keeps.
 */
#include "engine/Breakpoints.h"

#include <cmath>
#include <limits>

#include <locale.h>
#include <stdlib.h>
#if defined(__APPLE__)
 #include <xlocale.h>
#endif

namespace
{
// strtod follows the process locale, which a host may have set to one with a decimal comma;
// stored numbers are always written with a full stop, so they are read in the C locale.
#if defined(_WIN32)
using NumberLocale = _locale_t;

NumberLocale cNumberLocale()
{
    // Made on the first call and kept for the life of the process. A failed creation stays null
    // for every later call, and readStrictNumberText refuses that.
    static const NumberLocale locale = _create_locale (LC_ALL, "C");
    return locale;
}

double parseDouble (const char* text, char** end, NumberLocale locale)
{
    return _strtod_l (text, end, locale);
}
#else
using NumberLocale = locale_t;

NumberLocale cNumberLocale()
{
    static const NumberLocale locale = newlocale (LC_ALL_MASK, "C", static_cast<locale_t> (nullptr));
    return locale;
}

double parseDouble (const char* text, char** end, NumberLocale locale)
{
    return strtod_l (text, end, locale);
}
#endif

// The nearest float; a finite double beyond the float range becomes an infinity, which
// validation then refuses (a plain cast of such a value is undefined).
float toNearestFloat (double value) noexcept
{
    constexpr auto infinity = std::numeric_limits<float>::infinity();

    // Example: 1e39 exceeds the float maximum of about 3.4e38 and becomes +infinity. 1e-50 passes
    // through, and the cast rounds it to 0.
    if (std::abs (value) > static_cast<double> (std::numeric_limits<float>::max()))
        return value > 0.0 ? infinity : -infinity;

    return static_cast<float> (value);
}

bool isValidCurve (float curve) noexcept
{
    // A curve of 0.5 or -1 is accepted and 1.5 is refused; 2 passes only as the exact hold value.
    return std::abs (curve) <= 1.0f || juce::exactlyEqual (curve, kest::Breakpoints::kHoldCurve);
}
} // namespace

kest::Breakpoints::Breakpoints() noexcept
    : count (kMinPoints)
{
    // points starts all zero, so this gives (0, 0, 0) and (1, 0, 0), a contour that passes
    // validateBreakpoints.
    points[1].x = 1.0f;
}

bool validateBreakpoints (const kest::Breakpoints& contour) noexcept
{
    const int count = contour.count;

    if (count < kest::Breakpoints::kMinPoints || count > kest::Breakpoints::kMaxPoints)
        return false;

    // Indexing count - 1 stays in range because count was checked just above. A first point at x
    // 0.001, or a last point at 0.999, is refused.
    if (! juce::exactlyEqual (contour.points[0].x, 0.0f) || ! juce::exactlyEqual (contour.points[count - 1].x, 1.0f))
        return false;

    for (int i = 0; i < count; ++i)
    {
        const auto& point = contour.points[i];

        // Finiteness is checked first because every comparison with NaN is false, so a NaN x would
        // otherwise pass the range and order tests below.
        if (! std::isfinite (point.x) || ! std::isfinite (point.y) || ! std::isfinite (point.curve))
            return false;

        if (point.x < 0.0f || point.x > 1.0f || std::abs (point.y) > 1.0f || ! isValidCurve (point.curve))
            return false;

        // Equal positions are allowed: they make a vertical jump.
        if (i > 0 && point.x < contour.points[i - 1].x)
            return false;
    }

    return true;
}

bool readStrictNumber (const juce::ValueTree& element, const juce::Identifier& name, double& out)
{
    const auto* property = element.getPropertyPointer (name);

    if (property == nullptr)
        return false;

    return readStrictNumberText (property->toString(), out);
}

bool readStrictNumberText (const juce::String& text, double& out)
{
    const auto locale = cNumberLocale();

    if (locale == nullptr)
    {
        jassertfalse;
        return false;
    }

    const char* const start = text.toRawUTF8();
    char* end = nullptr;
    const double value = parseDouble (start, &end, locale);

    // end == start means no number was read. Any trailing character, a space included, is refused.
    // Text such as inf, nan or 1e999 parses but fails isfinite.
    if (end == start || *end != '\0' || ! std::isfinite (value))
        return false;

    out = value;
    return true;
}

bool parseBreakpoints (const juce::ValueTree& element, kest::Breakpoints& out)
{
    kest::Breakpoints contour;

    if (! element.hasType ("Breakpoints"))
        return false;

    double enabled = 0.0;

    if (! readStrictNumber (element, "enabled", enabled))
        return false;

    // Text such as 1.0 reads as 1 and is accepted; 0.5 or 2 is refused rather than rounded to a
    // flag.
    if (! juce::exactlyEqual (enabled, 0.0) && ! juce::exactlyEqual (enabled, 1.0))
        return false;

    contour.enabled = ! juce::exactlyEqual (enabled, 0.0);

    const int childCount = element.getNumChildren();

    // Checked before the loop so that points[i] never goes past kMaxPoints.
    if (childCount < kest::Breakpoints::kMinPoints || childCount > kest::Breakpoints::kMaxPoints)
        return false;

    contour.count = childCount;

    for (int i = 0; i < childCount; ++i)
    {
        const auto child = element.getChild (i);

        if (! child.hasType ("Point"))
            return false;

        double x = 0.0, y = 0.0, curve = 0.0;

        if (! readStrictNumber (child, "x", x) || ! readStrictNumber (child, "y", y) || ! readStrictNumber (child, "curve", curve))
            return false;

        contour.points[i] = { toNearestFloat (x), toNearestFloat (y), toNearestFloat (curve) };
    }

    if (! validateBreakpoints (contour))
        return false;

    // The caller's contour is replaced only here, so every failing path leaves it as it was.
    out = contour;
    return true;
}
