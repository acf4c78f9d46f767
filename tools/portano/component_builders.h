#pragma once
// The 3D pieces of the component tool's preview opening (the window of the
// custom style on the preview wall), made from the drawn outlines of every
// layer. The preview form (casing solids, grill bars, shaded panel slabs) is
// what the 3D view shows; the export form (opening masks, grill centre lines,
// plain panel slabs) is what the library save writes into a definition, for
// the host to scale into a real opening. gExportingWindow picks the form.
//
// The opening's frame: x across from the drawing's middle, y the height
// (negative upward) with the drawing's lowest point on the opening's bottom,
// z through the wall. The drawn outlines are never changed: every piece is
// made from a copy.

#include <cstdint>

struct AttachmentRecord;
struct Objex;
struct Plane;
struct PlaneVertex;

struct WindowOffset {
    float across = 0.0f;  // the middle of the drawing in x
    float lowest = 0.0f;  // its greatest z, the bottom edge on screen
};

// Over the 3D boxes of every visible layer from the current one on; zeros
// without a document or settings.
WindowOffset GetWindowOffset();

// Rebuild the opening's whole piece list in one form; both set its elevation
// to 0. Nothing is done without settings, a wall parent, a record or layers.
int BuildCustomWindowFrameForPreview(Objex* opening);
int BuildCustomWindowFrameForExport(Objex* opening);
// The preview build makes again only the pieces whose outline or frame
// changed since the last build; after this call it makes every piece anew.
void ForgetPreviewPieces();

// One piece each, appended to the opening's piece list.
void BuildCustomWindowSeparator(Objex* grillLine, Objex* opening);
void BuildDoorPanel(Objex* panelOutline, Objex* opening, float thicknessRange, float greatestThickness);
void BuildCustomWindowSeparatorForExport(Objex* grillLine, Objex* opening);
void BuildMaskObjectForExport(Objex* casingOutline, Objex* opening);
void BuildDoorPanelForExport(Objex* panelOutline, Objex* opening);

// The tool's custom window build (BuildCustomWindowFrame): the export form
// while gExportingWindow is set, the preview form otherwise.
int ComponentToolBuildCustomWindowFrame(Objex* opening);

// The tool's carving (CarveDoorWindowAttachment): for the custom styles only
// the drawn casings' holes, no reveal planes and no trims (the casings are
// the trims); every other style as the host's.
void ComponentToolCarveDoorWindowAttachment(Plane* face, float direction, float length, const PlaneVertex* origin,
                                            AttachmentRecord* record, int16_t side, float offset, float baseHeight,
                                            float floorDepth);
// The tool's custom holes (CarveCustomOpening): one hole per casing outline
// of the current layer, where the drawing puts it, 4 units before the face
// on the carved side.
void ComponentToolCarveCustomShape(Plane* face, float direction, float length, const PlaneVertex* origin,
                                   AttachmentRecord* record, int16_t side, float offset, float baseHeight,
                                   float floorDepth);
