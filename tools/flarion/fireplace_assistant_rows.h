#pragma once
// The rows of the assistant's measurement and chimney tables, style by style,
// and what a typed value does to gCurFireplace. The row tables are the point:
// each style shows only the dimensions a user of that style may set, and the
// split styles join what their two faces share, so that the record never
// holds two faces that disagree where the body has one size.

#include <span>

// One row: its label (the English source text), the dimension kind it shows
// (fireplace_rules.h, which also names the record's field) and the element of
// that field (face, firebox or pot).
struct AssistantRow {
    const char* label;
    int kind;
    int index;
};

// The faces the style offers in the measurement page's pop-up, in order; the
// position of a title is its face index. Empty for a style outside 1-5.
std::span<const char* const> MeasurementFaceTitles(int style);

// The rows of the face's table; empty for a face the style has not.
std::span<const AssistantRow> MeasurementRows(int style, int face);
std::span<const AssistantRow> ChimneyRows(int style);

// The field of gCurFireplace that shows the kind at the element; null
// without a record or outside the field.
float* FireplaceDimensionField(int kind, int index);

// The typed inches go into the field of the face's row (the joined width
// and height of the split styles into both faces); the caller validates
// next. False, and nothing changes, without a record or for a row the face
// has not.
bool StoreMeasurementValue(int face, int row, float inches);
bool StoreChimneyValue(int row, float inches);

// The rules run over the face's dimensions, kind after kind, as after a
// typed value.
void ValidateMeasurementValues(int face);
void ValidateChimneyValues();
