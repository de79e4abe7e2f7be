#pragma once

#include "editor/controls/ThemeSlider.h"

namespace ui
{
// The dial of a continuous parameter. The look-and-feel draws its live modulation range from
// modulationOffset, which the editor's refresh copies from the processor.
class Dial : public ThemeSlider
{
public:
    using ThemeSlider::ThemeSlider;

    // Modulated minus base value of the parameter, in parameter units.
    float modulationOffset = 0.0f;
};
} // namespace ui
