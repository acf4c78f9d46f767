#pragma once
// Previews of the move, scale, shear and rotate drags: the plan drawing passes
// copies of the points it draws through these, so the selection is drawn as it
// would look after the operation while the objects stay as they are. Each works
// in the working plane of the current view and leaves the point unchanged
// without a point, a record, or a current document with settings.

#include "engine/model/records.h"

#include <cstdint>

struct Poinz;

// The drag record that the trackers fill, 11 floats in this order.
struct TransformPreview {
    Vector3 dragStart;    // for a shear or a scale: the dragged corner before the drag
    Vector3 dragCurrent;
    Vector3 reference;    // centre of scaling and rotation; fixed corner of a shear
    float startAngle = 0.0f;    // direction of the drag start from the centre, radians
    float currentAngle = 0.0f;  // direction of the current drag point from the centre
};

// Drawing-flag bits: the operation (chosen by the plan drawing) and two modifiers.
constexpr int32_t kPreviewMove = 0x10;
constexpr int32_t kPreviewScale = 0x20;
constexpr int32_t kPreviewShear = 0x40;
constexpr int32_t kPreviewRotate = 0x80;
// Only selected points: unselected or locked points stay.
constexpr int32_t kPreviewSelectedOnly = 0x100;
// A move keeps only its larger component; a scale takes the x factor for the height.
constexpr int32_t kPreviewConstrained = 0x200;

void TranslatePoint(Poinz* point, int32_t flags, const TransformPreview* preview);
void ScalePoint(Poinz* point, int32_t flags, const TransformPreview* preview);
void ShearPoint(Poinz* point, int32_t flags, const TransformPreview* preview);
void RotatePoint(Poinz* point, int32_t flags, const TransformPreview* preview);

// A dimension's point through the preview its flags name: move, else scale,
// else shear, else rotate; nothing for other flags.
void TransformDimension(Poinz* point, int32_t flags, const TransformPreview* preview);
