/*
 * Writes one document state record field by field through a shared little-endian writer, following
 * the record's padded memory layout. The order of the calls is the format: a field moved, dropped
 * or added shifts what comes after it. Most values come from record.settings, while oldLongs and
 * the tail members come from the record itself.
 */
#include "tools/common/object_doc_state.h"

#include "engine/fileformats/little_endian_fields.h"

namespace {

LittleEndianWriter sOut;

// Each helper's parameter type sets the width written, since the argument is converted to it
// first; sOut.Value called directly goes by the field's own type.
void Byte(uint8_t value) { sOut.Value(value); }
void PaddedByte(uint8_t value)
{
    sOut.Value(value);
    sOut.Pad();
}
void Short(int16_t value) { sOut.Value(value); }
void Long(int32_t value) { sOut.Value(value); }
void Float(float value) { sOut.Value(value); }
void Point(const FloatPoint& p) { sOut.Value(p); }
void Colour(const RGBColor& c) { sOut.Value(c); }

// As the record lays it out in memory: two bytes share a word, a lone
// byte before a number is padded (48 bytes).
void Selection(const SelectionState& s)
{
    // The 48 bytes are 2 for this unpadded pair, 18 for nine padded bytes, 16 for eight shorts and
    // 12 for two colours.
    Byte(s.ssStateFresh);
    Byte(s.ssFillPattern);
    Short(s.ssFillPatID);
    PaddedByte(s.ssFillColor);
    Colour(s.ssFillRGBColor);
    PaddedByte(s.ssPenWidth);
    Short(s.ssPenWidthValue);
    PaddedByte(s.ssPenColor);
    Colour(s.ssPenRGBColor);
    PaddedByte(s.ssPenStyle);
    Short(s.ssPenStyleType);
    PaddedByte(s.ssArrowPosition);
    Short(s.ssArrowPosID);
    PaddedByte(s.ssArrowHead);
    Short(s.ssArrowHeadType);
    PaddedByte(s.ssTextFrame);
    Short(s.ssTextFrameID);
    PaddedByte(s.ssTolerance);
    Short(s.ssToleranceType);
    PaddedByte(s.ssTextAlign);
    Short(s.ssTextAlignType);
}

}  // namespace

void ApplePortWritePaddedOBJDocState(const OBJDocState& record)
{
    const DocState& d = record.settings;
    Point(d.originOffset);
    Short(d.setting002);
    sOut.Value(d.origin3D);
    Short(d.viewOrientation);
    // Six single bytes fill three words, so they need no pad; the lone snapToGrid after them does.
    for (uint8_t b : {d.moveAxisX, d.moveAxisY, d.moveAxisZ, d.setting008, d.setting009, d.showGrid})
        Byte(b);
    PaddedByte(d.snapToGrid);
    Point(d.gridSpacing);
    Point(d.snapSpacing);
    Short(d.setting014);
    Float(d.setting015);
    Short(d.penStyle);
    Short(d.penWidth);
    Short(d.setting018);
    sOut.Value(d.lotBounds);
    for (int16_t v : {d.setting020, d.setting021, d.setting022, d.setting023, d.setting024, d.lotSizeUnit})
        Short(v);
    Point(d.lotSizeFeet);
    Short(d.dimensionArrowStyle);
    Float(d.dimensionOffsetH);
    Float(d.dimensionOffsetV);
    Short(d.dimensionToleranceStyle);
    Float(d.setting031);
    Short(d.setting032);
    Colour(d.lotColor);
    Colour(d.penColor);
    Colour(d.clearViewColor);
    Colour(d.planBackgroundColor);
    Short(d.dimensionReadoutStyle);
    Short(d.setting038);
    PaddedByte(d.setting039);
    Float(d.drawingScale);
    Short(d.setting041);
    Short(d.worldUnitCode);
    PaddedByte(d.setting043);
    Float(d.scaleFactor);
    Float(d.inverseDrawingScale);
    Short(d.splineSteps);
    Short(d.multigonSides);
    Short(d.setting048);
    Short(d.pickTolerance);
    Short(d.curveTension);
    Float(d.zoom);
    Short(d.setting052);
    Byte(d.setting053);
    Byte(d.setting054);
    Long(d.dimensionFlags);
    Short(d.setting056);
    Selection(d.selectionState);
    Short(d.renderStyle);
    Short(d.setting059);
    Float(d.exteriorWallThickness);
    Float(d.interiorWallThickness);
    Colour(d.wallColor);
    Short(d.doorStyle);
    Float(d.doorWidth);
    Float(d.doorHeight);
    Float(d.doorCasingWidth);
    Colour(d.trimColor);
    Short(d.windowStyle);
    // These two longs sit between windowStyle and windowWidth; leaving them out would shift the
    // window sizes and all later fields.
    Long(record.oldLongs[0]);
    Long(record.oldLongs[1]);
    Float(d.windowWidth);
    Float(d.windowHeight);
    Float(d.windowElevation);
    Float(d.windowCasingWidth);
    Colour(d.skylightTrimColor);
    Short(d.setting078);
    Float(d.roofPitch2);
    Float(d.roofPitch);
    Colour(d.roofColor);
    Colour(d.setting082);
    Short(d.dimensionFontSize);
    Colour(d.dimensionTextBackColor);
    Short(d.unitSystem);
    Short(record.tailShort1);
    PaddedByte(record.tailByte1);
    Long(record.tailLong);
    // The tail arrays are written whole, so their lengths in OBJDocState decide how many bytes go
    // out.
    for (float f : record.tailFloats1)
        Float(f);
    Short(record.tailShort2);
    for (float f : record.tailFloats2)
        Float(f);
    for (int16_t v : record.tailShorts)
        Short(v);
    for (int32_t v : record.tailLongs)
        Long(v);
    Short(record.tailShort3);
    PaddedByte(record.tailByte2);
}
