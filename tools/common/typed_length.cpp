/*
 * Parses typed text as inches, turning non-finite results into 0.
 */
#include "tools/common/typed_length.h"

#include "engine/model/typed_input.h"

#include <cmath>

float ConvertStrToInches(std::string_view text)
{
    const float inches = GetFloatFromText(text);
    return std::isfinite(inches) ? inches : 0.0f;
}
