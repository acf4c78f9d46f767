#pragma once
// Keeping the doors, windows, accessories, wall components and wall
// dimensions of a wall on their segments. Each child carries an
// AttachmentRecord anchored at the segment's two points (startPoint A,
// endPoint B) and its centre's distance from A. Whenever a wall changes, its
// attachments are re-fitted: their points follow the segment while the start
// distance stays, and those that no longer fit are removed with one notice.
// An attachment is never moved to make it fit.
//
// UpdateAllWallAttachments is the one entry every part of the system calls
// after changing a wall (after Update3DWall, before re-rendering).

#include <cstdint>

struct AttachmentRecord;
struct DocState;
struct Layer;
struct Objex;
struct Poinz;

// The notice shown once per call when attachments were removed.
inline constexpr const char* kAttachmentsRemovedTitle = "One or more components have been removed.";
inline constexpr const char* kAttachmentsRemovedMessage =
    "The wall was not long enough to accommodate all of its attachments.  One or more windows, doors, and/or "
    "fixtures were removed.";

// Updates the current layer's wall dimensions (unless a DeferredWallDimensions
// owes that), then re-fits every child of a wall; answers how many were
// removed (0 for anything that is not a wall, and for null: only the
// dimensions are updated).
int16_t UpdateAllWallAttachments(Objex* object);
// Re-fits one attachment; answers 1 when it was removed because it no longer
// fits (a wall dimension goes silently and answers 0).
int UpdateWallAttachment(Objex* attachment);
// UpdateAllWallAttachments on every object of a visible layer, or of every
// visible layer from `first` on.
void UpdateAllWallAttachmentsLayer(Layer* layer);
void UpdateAllWallAttachmentsAllLayers(Layer* first);

// While one lives, a read places each wall dimension at its wall's upkeep,
// as a read without the deferred pass does, instead of leaving those that the
// pass fits again to it alone (the plain path, for comparison).
class ScopedWallDimensionsPlacedAtUpkeep {
public:
    ScopedWallDimensionsPlacedAtUpkeep();
    ~ScopedWallDimensionsPlacedAtUpkeep();
    ScopedWallDimensionsPlacedAtUpkeep(const ScopedWallDimensionsPlacedAtUpkeep&) = delete;
    ScopedWallDimensionsPlacedAtUpkeep& operator=(const ScopedWallDimensionsPlacedAtUpkeep&) = delete;
};

// Places an attachment's points on its segment when it fits (centre at its
// start distance, third point across the wall on its side); false, nothing
// changed, when it does not.
bool FitAttachmentToSegment(Objex* attachment);

// FitAttachmentToSegment for a wall dimension whose record and settings the
// caller looked up and which worked out the direction across its segment to
// the record's side as the fit does: the cosine and sine of the segment's
// angle plus 90 degrees (flipped) or minus 90.
bool FitWallDimensionAcross(Objex* dimension, AttachmentRecord* record, const DocState* settings, float cosAcross,
                            float sinAcross);

// The move tool's drag of a door or window hit by the press (gClickInfo):
// slides it along its wall, or resizes it from the end that was hit.
void TranslateWallAttachment();

// ---- re-anchoring ----
// Moves every child of `source` to the end of `target`'s children.
void TransferAttachments(Objex* source, Objex* target);
// Every child of the wall gets `newParent`; base points equal to `oldPoint`
// become `newPoint`. The children stay in the wall's list.
void ReplaceAttachmentBasePoint(Objex* wall, Poinz* oldPoint, Poinz* newPoint, Objex* newParent);
// For a wall whose point order is reversed: base points and distances
// exchanged, side flag inverted.
void ReverseAttachmentDirection(Objex* wall);
// Adds `length` to the start distance of the attachments anchored at `point`.
void UpdateWallAttachmentStartDistance(Objex* wall, Poinz* point, float length);
// Base point A equal to `oldPoint` becomes `newA`, base point B equal to it `newB`.
void ReplaceVoidAttachments(Objex* wall, Poinz* oldPoint, Poinz* newA, Poinz* newB);
// Deletes the attachments with a base point at `point`.
void DeleteVoidAttachments(Objex* wall, Poinz* point);
