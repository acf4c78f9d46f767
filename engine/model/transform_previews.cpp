#include "engine/model/transform_previews.h"

#include "engine/model/objects.h"
#include "engine/model/transforms.h"
#include "engine/model/working_plane.h"

#include <cmath>

namespace {
// The working plane when the preview can run at all.
std::optional<PlaneAxes> PreviewPlane(const Poinz* point, const TransformPreview* preview)
{
    if (!point || !preview)
        return std::nullopt;
    return CurrentWorkingPlane();
}

bool Skipped(const Poinz* point, int32_t flags)
{
    return (flags & kPreviewSelectedOnly) && (!point->selected || point->locked);
}

float AxisFactor(const TransformPreview& preview, float Vector3::*axis)
{
    return GetScale(preview.dragStart.*axis, preview.dragCurrent.*axis, preview.reference.*axis);
}

void ScaleTangent(Vector3* tangent, const PlaneAxes& axes, float s1, float s2)
{
    if (!HasPlaneComponent(*tangent, axes))
        return;
    tangent->*axes.first *= s1;
    tangent->*axes.second *= s2;
}
}  // namespace

void TranslatePoint(Poinz* point, int32_t flags, const TransformPreview* preview)
{
    const auto axes = PreviewPlane(point, preview);
    if (!axes)
        return;
    float a = preview->dragCurrent.*axes->first - preview->dragStart.*axes->first;
    float b = preview->dragCurrent.*axes->second - preview->dragStart.*axes->second;
    if (flags & kPreviewConstrained) {
        if (std::fabs(a) > std::fabs(b))
            b = 0.0f;
        else
            a = 0.0f;
    }
    if (Skipped(point, flags))
        return;
    point->position.*axes->first += a;
    point->position.*axes->second += b;
}

void ScalePoint(Poinz* point, int32_t flags, const TransformPreview* preview)
{
    const auto axes = PreviewPlane(point, preview);
    if (!axes)
        return;
    Vector3 factor{1.0f, 1.0f, 1.0f};
    factor.*axes->first = AxisFactor(*preview, axes->first);
    factor.*axes->second = AxisFactor(*preview, axes->second);
    if (flags & kPreviewConstrained)
        factor.y = factor.x;
    const float s1 = factor.*axes->first;
    const float s2 = factor.*axes->second;
    if (s1 == 1.0f && s2 == 1.0f)
        return;
    if (Skipped(point, flags))
        return;
    Scale(&(point->position.*axes->first), &(point->position.*axes->second), preview->reference.*axes->first,
          preview->reference.*axes->second, s1, s2);
    ScaleTangent(&point->inTangent, *axes, s1, s2);
    ScaleTangent(&point->outTangent, *axes, s1, s2);
}

void ShearPoint(Poinz* point, int32_t flags, const TransformPreview* preview)
{
    const auto axes = PreviewPlane(point, preview);
    if (!axes || Skipped(point, flags))
        return;
    ShearPointInPlane(point, *axes, preview->dragStart, preview->dragCurrent, preview->reference);
}

void RotatePoint(Poinz* point, int32_t flags, const TransformPreview* preview)
{
    const auto axes = PreviewPlane(point, preview);
    if (!axes)
        return;
    const float angle = GetRotate(preview->startAngle, preview->currentAngle);
    if (angle == 0.0f || Skipped(point, flags))
        return;
    RotatePointInPlane(point, *axes, preview->reference.*axes->first, preview->reference.*axes->second, angle);
}

void TransformDimension(Poinz* point, int32_t flags, const TransformPreview* preview)
{
    if (!point || !preview)
        return;
    if (flags & kPreviewMove)
        TranslatePoint(point, flags, preview);
    else if (flags & kPreviewScale)
        ScalePoint(point, flags, preview);
    else if (flags & kPreviewShear)
        ShearPoint(point, flags, preview);
    else if (flags & kPreviewRotate)
        RotatePoint(point, flags, preview);
}
