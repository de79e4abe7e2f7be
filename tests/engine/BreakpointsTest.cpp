/*
 * Tests kest::Breakpoints: its default value, validateBreakpoints, readStrictNumber, and
 * parseBreakpoints, which reads a "Breakpoints" value tree with "Point" children. In the cases
 * here, parsing accepts numbers by the same rules as readStrictNumber, checks the tree's structure
 * and the contour's validity, and on any refusal must leave the output contour as it was, which
 * the marker contour makes visible. Number reading must not follow the process locale, so one
 * fixture switches to a comma-decimal locale.
 */
#include "engine/Breakpoints.h"
#include "support/CommaLocale.h"
#include "support/ContourCompare.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Three used points from x 0 to x 1, all with curve 0; enabled keeps its default of false.
kest::Breakpoints threePoints()
{
    kest::Breakpoints contour;
    contour.count = 3;
    contour.points[0] = { 0.0f, 0.0f, 0.0f };
    contour.points[1] = { 0.5f, 0.5f, 0.0f };
    contour.points[2] = { 1.0f, -0.5f, 0.0f };
    return contour;
}

using kest::test::sameContour;

// Point fields held as text, so a test can supply malformed or locale-specific numbers.
struct PointText
{
    const char* x;
    const char* y;
    const char* curve;
};

// Builds the element that parseBreakpoints expects: type "Breakpoints", an enabled property, and
// one "Point" child per entry with x, y and curve, all stored as text.
juce::ValueTree makeElement (const char* enabled, const std::vector<PointText>& points)
{
    juce::ValueTree element ("Breakpoints");
    element.setProperty ("enabled", enabled, nullptr);

    for (const auto& point : points)
    {
        juce::ValueTree child ("Point");
        child.setProperty ("x", point.x, nullptr);
        child.setProperty ("y", point.y, nullptr);
        child.setProperty ("curve", point.curve, nullptr);
        element.appendChild (child, nullptr);
    }

    return element;
}

// x rises as i / 128 and the last point sits at exactly 1, so even with 66 points the x values
// still rise (0 to 64 / 128, then 1), and 65 and 66 points differ only in count.
juce::ValueTree makeElementWithPoints (int count)
{
    juce::ValueTree element ("Breakpoints");
    element.setProperty ("enabled", "1", nullptr);

    for (int i = 0; i < count; ++i)
    {
        juce::ValueTree child ("Point");
        child.setProperty ("x", juce::String (i == count - 1 ? 1.0 : static_cast<double> (i) / 128.0), nullptr);
        child.setProperty ("y", "0", nullptr);
        child.setProperty ("curve", "0", nullptr);
        element.appendChild (child, nullptr);
    }

    return element;
}

// A contour unlike anything a parse below could produce, to show that a refusal leaves it.
kest::Breakpoints marker()
{
    auto contour = threePoints();
    contour.enabled = true;
    contour.points[40] = { 0.25f, 0.75f, 2.0f };
    return contour;
}

TEST (Breakpoints, DefaultIsADisabledFlatCycleThatValidates)
{
    const kest::Breakpoints contour;

    EXPECT_FALSE (contour.enabled);
    EXPECT_EQ (contour.count, 2);

    for (int i = 0; i < kest::Breakpoints::kMaxPoints; ++i)
    {
        // Only point 1 has x = 1; every other point, used or not, is all zero.
        EXPECT_EQ (contour.points[i].x, i == 1 ? 1.0f : 0.0f) << i;
        EXPECT_EQ (contour.points[i].y, 0.0f) << i;
        EXPECT_EQ (contour.points[i].curve, 0.0f) << i;
    }

    EXPECT_TRUE (validateBreakpoints (contour));
}

TEST (Breakpoints, ValidationRules)
{
    struct Case
    {
        const char* label;
        std::function<void (kest::Breakpoints&)> change;
        bool valid;
    };

    // Taken together, the cases say: count must be 2 to 65; the first x must be exactly 0 and the
    // last exactly 1; x may repeat but not fall; y must lie in [-1, 1]; curve must lie in [-1, 1]
    // or be exactly 2, the last point included; used values must be finite; points beyond the
    // count are not checked.
    const Case cases[] {
        { "three ordinary points", [] (auto&) {}, true },
        { "count 1", [] (auto& c) { c.count = 1; }, false },
        { "count 66", [] (auto& c) { c.count = 66; }, false },
        { "65 points from x 0 to x 1",
          [] (auto& c) {
              c.count = 65;
              for (int i = 0; i < 65; ++i)
                  c.points[i] = { static_cast<float> (i) / 64.0f, 0.0f, 0.0f };
          },
          true },
        { "first x 0.000001", [] (auto& c) { c.points[0].x = 0.000001f; }, false },
        { "last x 0.999999", [] (auto& c) { c.points[2].x = 0.999999f; }, false },
        { "two points at the same x", [] (auto& c) { c.points[1].x = 1.0f; }, true },
        { "x below the previous point", [] (auto& c) { c.count = 4; c.points[2] = { 0.4f, 0.0f, 0.0f }; c.points[3] = { 1.0f, 0.0f, 0.0f }; }, false },
        { "y 1", [] (auto& c) { c.points[1].y = 1.0f; }, true },
        { "y -1", [] (auto& c) { c.points[1].y = -1.0f; }, true },
        { "y 1.0001", [] (auto& c) { c.points[1].y = 1.0001f; }, false },
        { "y -1.0001", [] (auto& c) { c.points[1].y = -1.0001f; }, false },
        { "curve -1", [] (auto& c) { c.points[1].curve = -1.0f; }, true },
        { "curve 1", [] (auto& c) { c.points[1].curve = 1.0f; }, true },
        { "curve 2 holds", [] (auto& c) { c.points[1].curve = 2.0f; }, true },
        { "curve 2 on the last point", [] (auto& c) { c.points[2].curve = 2.0f; }, true },
        { "curve 1.5", [] (auto& c) { c.points[1].curve = 1.5f; }, false },
        { "curve -2", [] (auto& c) { c.points[1].curve = -2.0f; }, false },
        { "NaN x in a used point", [] (auto& c) { c.points[1].x = kNaN; }, false },
        { "NaN y in a used point", [] (auto& c) { c.points[1].y = kNaN; }, false },
        { "NaN curve on the last point", [] (auto& c) { c.points[2].curve = kNaN; }, false },
        { "infinite y", [] (auto& c) { c.points[1].y = std::numeric_limits<float>::infinity(); }, false },
        { "NaN beyond the count", [] (auto& c) { c.points[3] = { kNaN, kNaN, kNaN }; c.points[64] = { kNaN, 5.0f, 9.0f }; }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        auto contour = threePoints();
        c.change (contour);
        EXPECT_EQ (validateBreakpoints (contour), c.valid);
    }
}

TEST (ReadStrictNumber, WholeFiniteNumbersOnly)
{
    struct Case
    {
        const char* text;
        std::optional<double> value;
    };

    // Leading spaces, signs and exponents in either case are accepted; trailing spaces, commas,
    // words, inf, nan and values that overflow a double are refused.
    const Case cases[] {
        { "0.5", 0.5 },
        { "+1", 1.0 },
        { "1e0", 1.0 },
        { "5E-1", 0.5 },
        { " 0.5", 0.5 },
        { "-0.125", -0.125 },
        { "0.5 ", std::nullopt },
        { "0,5", std::nullopt },
        { "", std::nullopt },
        { "half", std::nullopt },
        { "inf", std::nullopt },
        { "nan", std::nullopt },
        { "1e999", std::nullopt },
        { "-1e999", std::nullopt },
    };

    // A sentinel: out must keep this value whenever the read is refused, including when the
    // property is missing.
    constexpr double untouched = -123.0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string ("text \"") + c.text + "\"");
        juce::ValueTree element ("Point");
        element.setProperty ("x", c.text, nullptr);

        double out = untouched;
        // The return value says whether the text was accepted, and out changes only when it was.
        EXPECT_EQ (readStrictNumber (element, "x", out), c.value.has_value());
        EXPECT_EQ (out, c.value.value_or (untouched));
    }

    double out = untouched;
    EXPECT_FALSE (readStrictNumber (juce::ValueTree ("Point"), "x", out));
    EXPECT_EQ (out, untouched);
}

TEST (ReadStrictNumber, NumericPropertiesReadThroughTheirText)
{
    juce::ValueTree element ("Point");
    // Properties stored as numbers are read through their text form, and 0.1 still comes back as
    // exactly the double 0.1.
    element.setProperty ("x", 0.1, nullptr);
    element.setProperty ("y", 1, nullptr);

    double x = 0.0, y = 0.0;
    ASSERT_TRUE (readStrictNumber (element, "x", x));
    ASSERT_TRUE (readStrictNumber (element, "y", y));
    EXPECT_EQ (x, 0.1);
    EXPECT_EQ (y, 1.0);
}

// A host may switch the process to a locale whose decimal point is a comma.
class ReadStrictNumberUnderCommaLocale : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The helper is built for each test and destroyed in TearDown; if no comma-decimal locale
        // is active, the test is skipped instead of passing without checking anything.
        commaLocale.emplace();

        if (! commaLocale->isActive())
            GTEST_SKIP() << "no comma-decimal locale is installed and none could be generated";
    }

    void TearDown() override { commaLocale.reset(); }

private:
    std::optional<kest::test::CommaLocale> commaLocale;
};

TEST_F (ReadStrictNumberUnderCommaLocale, StillReadsFullStops)
{
    // The condition that would break a locale-following reader.
    char* end = nullptr;
    // Under a comma locale, strtod stops at the full stop and parses only "0", leaving ".5";
    // asserting this shows the locale really took effect.
    std::strtod ("0.5", &end);
    ASSERT_EQ (std::string (end), ".5");

    juce::ValueTree element ("Point");
    element.setProperty ("x", "0.5", nullptr);
    element.setProperty ("y", "-1.25e-1", nullptr);
    element.setProperty ("curve", "0,5", nullptr);

    double x = 0.0, y = 0.0, curve = 7.0;
    EXPECT_TRUE (readStrictNumber (element, "x", x));
    EXPECT_EQ (x, 0.5);
    EXPECT_TRUE (readStrictNumber (element, "y", y));
    EXPECT_EQ (y, -0.125);
    // "0,5" is still refused even though the locale's decimal point is a comma, and curve keeps
    // its 7.
    EXPECT_FALSE (readStrictNumber (element, "curve", curve));
    EXPECT_EQ (curve, 7.0);

    kest::Breakpoints contour;
    ASSERT_TRUE (parseBreakpoints (makeElement ("1.0", { { "0", "0.25", "0" }, { "0.5", "-0.75", "2" }, { "1", "0", "0" } }), contour));
    EXPECT_EQ (contour.points[1].x, 0.5f);
    EXPECT_EQ (contour.points[1].y, -0.75f);
}

TEST (BreakpointsParse, ReadsPointsInOrderAndIgnoresOtherAttributes)
{
    auto element = makeElement ("1", { { "0", "0.5", "0" }, { "0.25", "-0.3", "2" }, { "0.25", "1", "-1" }, { "1", "-1", "0.75" } });
    // Unknown attributes on the element and on a point are ignored rather than refused.
    element.setProperty ("index", "2", nullptr);
    element.getChild (1).setProperty ("tension", "much", nullptr);

    auto contour = marker();
    ASSERT_TRUE (parseBreakpoints (element, contour));

    kest::Breakpoints expected;
    expected.enabled = true;
    expected.count = 4;
    expected.points[0] = { 0.0f, 0.5f, 0.0f };
    expected.points[1] = { 0.25f, static_cast<float> (-0.3), 2.0f };
    expected.points[2] = { 0.25f, 1.0f, -1.0f };
    expected.points[3] = { 1.0f, -1.0f, 0.75f };
    EXPECT_TRUE (sameContour (contour, expected));

    // A 65-point element is accepted and replaces the earlier four-point contour.
    EXPECT_TRUE (parseBreakpoints (makeElementWithPoints (65), contour));
    EXPECT_EQ (contour.count, 65);
}

TEST (BreakpointsParse, EnabledMustReadAsExactlyZeroOrOne)
{
    struct Case
    {
        const char* text;
        std::optional<bool> enabled;
    };

    // enabled is read under the same rules as readStrictNumber and must then equal 0 or 1: "1.0"
    // and "0e0" pass, while "0.5", "2", "true" and a trailing space fail.
    const Case cases[] {
        { "1", true },
        { "1.0", true },
        { " 1", true },
        { "0e0", false },
        { "0", false },
        { "true", std::nullopt },
        { "2", std::nullopt },
        { "0.5", std::nullopt },
        { "1 ", std::nullopt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string ("enabled \"") + c.text + "\"");
        auto contour = marker();
        const bool accepted = parseBreakpoints (makeElement (c.text, { { "0", "0", "0" }, { "1", "0", "0" } }), contour);

        ASSERT_EQ (accepted, c.enabled.has_value());
        // A refused parse must leave every field of the contour as marker set it.
        if (accepted)
            EXPECT_EQ (contour.enabled, *c.enabled);
        else
            EXPECT_TRUE (sameContour (contour, marker()));
    }
}

TEST (BreakpointsParse, RefusalsLeaveTheOutputAlone)
{
    const std::vector<PointText> valid { { "0", "0", "0" }, { "0.5", "0.5", "1" }, { "1", "0", "0" } };

    struct Case
    {
        const char* label;
        std::function<juce::ValueTree()> element;
    };

    const Case cases[] {
        { "element of another type", [&] { juce::ValueTree other ("Contour"); other.copyPropertiesAndChildrenFrom (makeElement ("1", valid), nullptr); return other; } },
        { "no enabled attribute", [&] { auto e = makeElement ("1", valid); e.removeProperty ("enabled", nullptr); return e; } },
        { "a child of another type", [&] { auto e = makeElement ("1", valid); e.appendChild (juce::ValueTree ("Knot"), nullptr); return e; } },
        { "a point without curve", [&] { auto e = makeElement ("1", valid); e.getChild (1).removeProperty ("curve", nullptr); return e; } },
        { "a point with a comma", [&] { return makeElement ("1", { { "0", "0", "0" }, { "0.5", "0,5", "1" }, { "1", "0", "0" } }); } },
        { "one point", [&] { return makeElement ("1", { { "0", "0", "0" } }); } },
        { "66 points", [&] { return makeElementWithPoints (66); } },
        { "a contour that fails validation", [&] { return makeElement ("1", { { "0", "0", "0" }, { "0.5", "0.5", "1.5" }, { "1", "0", "0" } }); } },
        // Finite as a double, infinite as a float.
        { "a value beyond the float range", [&] { return makeElement ("1", { { "0", "0", "0" }, { "0.5", "1e39", "0" }, { "1", "0", "0" } }); } },
    };

    auto accepted = marker();
    // The valid element on its own is accepted, so each refusal below comes from its single
    // change.
    ASSERT_TRUE (parseBreakpoints (makeElement ("1", valid), accepted));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        auto contour = marker();
        EXPECT_FALSE (parseBreakpoints (c.element(), contour));
        EXPECT_TRUE (sameContour (contour, marker()));
    }
}
} // namespace
