#pragma once
// The settings block of library object files: after a big-endian length of
// 704 (the size of the in-memory record, not of the block), 680 bytes of
// little-endian fields, zero-filled padding bytes between them. Its head is
// the document settings' own arrangement up to the selection state and the
// two shorts after it; the tail is an older arrangement of the settings,
// kept here by block offset.

#include "engine/model/records.h"

#include <cstdint>

// The length written in front of the block.
constexpr int32_t kOBJDocStateLength = 704;

struct OBJDocState {
    FloatPoint originOffset{};
    int16_t setting002{};
    Float3DPoint origin3D{};
    int16_t viewOrientation{};
    uint8_t moveAxisX{};
    uint8_t moveAxisY{};
    uint8_t moveAxisZ{};
    uint8_t setting008{};
    uint8_t setting009{};
    uint8_t showGrid{};
    uint8_t snapToGrid{};
    FloatPoint gridSpacing{};
    FloatPoint snapSpacing{};
    int16_t setting014{};
    float setting015{};
    int16_t penStyle{};
    int16_t penWidth{};
    int16_t setting018{};
    FloatRect lotBounds{};
    int16_t setting020{};
    int16_t setting021{};
    int16_t setting022{};
    int16_t setting023{};
    int16_t setting024{};
    int16_t lotSizeUnit{};
    FloatPoint lotSizeFeet{};
    int16_t dimensionArrowStyle{};
    float dimensionOffsetH{};
    float dimensionOffsetV{};
    int16_t dimensionToleranceStyle{};
    float setting031{};
    int16_t setting032{};
    RGBColor lotColor{};
    RGBColor penColor{};
    RGBColor clearViewColor{};
    RGBColor planBackgroundColor{};
    int16_t dimensionReadoutStyle{};
    int16_t setting038{};
    uint8_t setting039{};
    float drawingScale{};
    int16_t setting041{};
    int16_t worldUnitCode{};
    uint8_t setting043{};
    float scaleFactor{};
    float inverseDrawingScale{};
    int16_t splineSteps{};
    int16_t multigonSides{};
    int16_t setting048{};
    int16_t pickTolerance{};
    int16_t curveTension{};
    float zoom{};
    int16_t setting052{};
    uint8_t setting053{};
    uint8_t setting054{};
    int32_t dimensionFlags{};
    int16_t setting056{};
    SelectionState selectionState{};
    int16_t renderStyle{};
    int16_t setting059{};

    // The older arrangement, by block offset.
    float old238[2]{};
    RGBColor old246{};
    int16_t old252{};
    float old254[3]{};
    RGBColor old266{};
    int16_t old272{};
    int32_t old274[2]{};
    float old282[4]{};
    RGBColor old298{};
    int16_t old304{};
    float old306[2]{};
    RGBColor old314[2]{};
    int16_t old326{};
    RGBColor old328{};
    int16_t old334[2]{};
    uint8_t old338{};
    int32_t old340{};
    float old344[6]{};
    int16_t old368{};
    float old370[3]{};
    int16_t old382[3]{};
    int32_t old388[72]{};
    int16_t old676{};
    uint8_t old678{};
};

// Appends the 680-byte block of the record to the output; nothing for a null
// record. The caller writes the length kOBJDocStateLength first.
void ApplePortWritePaddedOBJDocState(const OBJDocState* record);

// Reads the block into the record (passed over for a null one). Reads
// nothing and answers false unless all 680 bytes are there; the record is
// changed only by a whole block.
bool ApplePortReadPaddedOBJDocState(OBJDocState* record);
