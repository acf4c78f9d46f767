#pragma once
// The limits a typed or stepped dimension of the fireplace is brought within.
// They hang on the style, the face, the components included and the other
// dimensions of gCurFireplace; the steps of a kind run in order and, where
// two limits conflict, the last one wins. Every window validates a length
// before it reaches the record.

// The dimension kinds, in inches. The index passed with a kind is the face,
// or for the pot kinds the pot.
enum FireplaceDimension : int {
    kFaceWidthDimension = 0,
    kFaceHeightDimension = 1,
    kFaceDepthDimension = 2,
    kFireboxWidthDimension = 3,
    kFireboxHeightDimension = 4,
    kFireboxDepthDimension = 5,
    kFireboxElevationDimension = 6,
    kHearthWidthDimension = 7,
    kHearthHeightDimension = 8,
    kHearthDepthDimension = 9,
    kMantelWidthDimension = 10,
    kMantelHeightDimension = 11,
    kMantelDepthDimension = 12,
    kMantelElevationDimension = 13,
    kChimneyWidthDimension = 14,
    kChimneyHeightDimension = 15,
    kChimneyDepthDimension = 16,
    kChimneyPotWidthDimension = 17,
    kChimneyPotHeightDimension = 18,
    kChimneyPotDepthDimension = 19,
};

// Adjusts *value in place; a value within its rules comes back unchanged.
// A value that is no finite number becomes the kind's lower limit, so that
// none reaches the record. Nothing without a current record, for a null
// value or for a kind outside 0-19; an index outside the record's elements
// reads those of element 0.
void ValidateInput(float* value, int index, int kind);
