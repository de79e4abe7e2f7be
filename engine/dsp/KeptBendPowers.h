#pragma once

#include "engine/dsp/OscillatorShaping.h"

#include <cstdint>

namespace kest::dsp
{
// The table steps that the eight-lane bend exponents took in their last call, lane by lane,
// with the table's power at each, kept from one call to the next. A routed bend moves its
// exponents on nearly every sample, but its steps, 32nds of the doubled bend, stand for many
// samples at a time: while every lane's step stands, the powers are taken from here instead of
// from the table. A step and its power are one pure function's input and output, so that every
// pair kept, from the first, every lane at step 0, on, stays true.
struct KeptBendPowers
{
    static constexpr int kLanes = 8;

    alignas (32) std::int32_t steps[kLanes] {};
    alignas (32) std::uint64_t powers[kLanes] { bend_steps::kPowers[0], bend_steps::kPowers[0], bend_steps::kPowers[0], bend_steps::kPowers[0],
                                                bend_steps::kPowers[0], bend_steps::kPowers[0], bend_steps::kPowers[0], bend_steps::kPowers[0] };
};
} // namespace kest::dsp
