#pragma once
// Lengths typed into the dimension tables of the fireplace and room tools:
// feet and inches with fractions in an imperial document ("5'-6"", "5 6",
// "6 1/2"), metres, centimetres or millimetres in a metric one (by suffix,
// else by the readout unit). It reads as the host's length fields do; the
// caller's text is never touched.

#include <string_view>

// Inches; 0 for text that does not parse, without a current document or its
// settings, and for a length that is no finite float ("nan", "inf", "1e39"),
// so that no such value reaches a record. Text past the length a field takes
// is ignored.
float ConvertStrToInches(std::string_view text);
