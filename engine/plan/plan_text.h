#pragma once
// The text of the plan: labels beside symbols, elevation labels, door and
// window callouts, the length texts of dimensions and the two kinds of text
// object. Each operation chooses its font, size, angle, place and colour and
// hands the text to the drawing base of the main window's plan view, or, for
// labels shown while the user drags, to that view's overlay.
//
// Texts are 8-bit Mac OS Roman, as the readouts make them and the drawing base
// reads them; text objects keep UTF-8 and are converted where they are drawn.
// Plan points are (x, z) in plan units; angles are degrees in the direction
// convention of GetPointFromLengthAndAngle. Every operation works on its own
// copy of a font record. Nothing is drawn without a current document with
// settings, without the text, or without another input it needs.

#include "engine/model/records.h"
#include "engine/model/replaceable.h"

#include <cstdint>
#include <string>

class QSizeF;
struct AttachmentRecord;
struct DocState;
struct Objex;

// Set while the dimension texts of a selected wall segment are drawn: they
// are red and 12 units high whatever the document font.
extern uint8_t gSelectionState;

// ---- the rules the operations share ----
// A text between 90 (excluded) and 270 degrees is turned by 180 so that it
// never reads upside down: 90 stays, 90.5 becomes 270.5, 270 becomes 450.
float ReadableTextAngle(float degrees);
// While printing, an angle that rounds to a multiple of 90 up to 450 grows by
// 0.1 (the printed text is then never exactly axis-aligned).
float PrintNudgedTextAngle(float degrees);
// lfEscapement and lfOrientation from an angle: tenths of a degree, rounded.
void SetFontAngle(LOGFONT* font, float degrees);
// A document font height for the view: times the print scale while printing,
// else zoomed, then 0.5 off and truncated to 16 bits; 0 becomes -1.
int32_t DocumentFontHeight(float height);
// The height of a label: -20 zoomed, never smaller than 10 units.
int32_t LabelFontHeight();

// A plan length as the document's length readout: plan units to world units
// to inches.
std::string LengthReadout(const DocState* settings, float planLength);
// The untranslated suffix of a door's callout by its style (" SD" for a
// sliding door), or null for a style without one.
const char* DoorCalloutSuffix(int16_t style);

// ---- the operations ----
// A label in the document font 6 plan units to the side of a plan point.
void HostDrawNormalText(const char* text, float x, float z, float degrees);
// The same on a filled box of the text's size, turned with it (none for a
// null colour).
void DrawNormalTextOnBox(const char* text, float x, float z, float degrees, const RGBColor* boxColor);
extern Replaceable<void(const char*, float, float, float)> DrawNormalText;
// The same label (the roof slope arrows' entry).
void HostDrawNormalTextNoOrientation(const char* text, float x, float z, float degrees);
extern Replaceable<void(const char*, float, float, float)> DrawNormalTextNoOrientation;
// A label 7 units above the projected point, queued in the overlay.
void DrawDynamicText(const char* text, float x, float z, float degrees);
// The same label drawn at once in blue (elevations of roof and terrain points).
void ApplePortDrawPseudoDynamicText(const char* text, float x, float z, float degrees);
// An unrotated text aligned (1 centred, 2 right, other left) in the projected
// plan rectangle.
void DrawStandardText(const char* text, const FloatRect* rect, const LOGFONT* font, int16_t alignment);
// A text centred near a projected plan point and turned by the angle.
void DrawRotatedText(const char* text, float x, float z, float degrees, const LOGFONT* font);
// A standard text object (type 145) in the rectangle of its points 1 and 3.
void HostDrawTextStandardObject(Objex* object);
extern Replaceable<void(Objex*)> DrawTextStandardObject;
// A dynamic text object (type 144): its frame points, bounds and half-width
// (optionFlags) are refitted to the measured text, then it is drawn. A text
// less than 2 units wide leaves the object as it was and draws nothing.
void HostDrawTextDynamicObject(Objex* object);
// The refit of a dynamic text object to a measured size: half-width, the
// four points around the centre of points 1 and 3, turned by its angle, and
// its bounds. False (the object unchanged) when the text is under 2 wide.
bool FitTextDynamicObject(Objex* object, const QSizeF& size);
extern Replaceable<void(Objex*)> DrawTextDynamicObject;
// The width-by-height callout of a door or window beside its wall, only while
// the callouts are shown. The wall line and the attachment point are plan
// (x, z); the side flag puts it at +90 degrees from the wall's direction.
void HostDrawAttachmentCalloutText(const AttachmentRecord* record, float x1, float z1, float x2, float z2, float x,
                                   float z, uint8_t side, float offset);
extern Replaceable<void(const AttachmentRecord*, float, float, float, float, float, float, uint8_t,
    float)> DrawAttachmentCalloutText;
// The length text of a static dimension on a box that masks the dimension
// line. The line is in zoomed view coordinates, the measured points in plan
// (x, z); both reserved pointers must be given (nothing is written to them).
// A suffix that would make the text 250 characters or more is dropped.
void HostDrawDimensionText(float x1, float y1, float x2, float y2, float ax, float az, float bx, float bz,
                           float* reserved1, float* reserved2, uint8_t reservedFlag, const char* suffix);
extern Replaceable<void(float, float, float, float, float, float, float, float, float*, float*, uint8_t,
    const char*)> DrawDimensionText;
// The text of a static dimension centred on the zoomed view line x1,y1 -
// x2,y2, turned to read along it, on a box of the plan's background (white
// on paper): the font's height is the caller's, its angle is set here.
void DrawDimensionLabel(float x1, float y1, float x2, float y2, const std::string& text, LOGFONT font,
                        const RGBColor& color);
// The length text of a dimension being dragged, with the dimension line
// unless textOnly, into the overlay's primary path and labels.
void DrawDynamicDimensionText(float x1, float y1, float x2, float y2, uint8_t textOnly);

// ---- what tool programs replace ----
// The growth of a standard text's rectangle at the bottom: 5 in the host;
// none in the fireplace, cabinet and model template tools.
// The font height of a rubber-band label (DrawDynamicText): the label
// height in the host; a fixed 14 pixels in the component tool.
int32_t HostDynamicLabelFontHeight();
extern Replaceable<int32_t()> DynamicLabelFontHeight;

int32_t HostStandardTextBottomGrowth();
extern Replaceable<int32_t()> StandardTextBottomGrowth;

// The whole view coordinate of text rectangles (except callouts), arrowheads,
// dimension lines, the plant symbol and the segments of detail shapes: plus
// 0.5 and truncated, kept to 16 bits in the host (clamped), to 32 bits in the
// model template tool, which draws far larger.
int32_t HostRoundDimensionCoordinate(float value);
extern Replaceable<int32_t(float)> RoundDimensionCoordinate;

