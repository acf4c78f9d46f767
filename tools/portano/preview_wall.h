#pragma once
// The preview wall follows the design: after every edit it is fitted to the
// drawn outlines (or, with none, to the workspace), its window made the
// custom opening the outlines describe. A change of the workspace size can
// first scale the whole design to the new boundary.
//
// Also here: stepping the selection through the design's objects, which never
// lands on the preview wall.

struct Objex;

#include "engine/model/records.h"

// The casing boundary as it was at the last fit.
extern FloatRect gPreviousCasingSize;

// The design's extent across (x) and in plan depth (z) over the 3D bounds of
// every object of the visible layers; an empty design gives -64000 for both.
void GetWindowWidthAndHeight(float* width, float* height);

// With `rescale`, first scales every object about the origin by the factors
// between the boundary now and at the last fit. Then refits the preview wall:
// its points, height and base by the build, its window children to the
// design's extent in the custom style, the eye height at half the design's.
void UpdateCasingRelated(bool rescale);

// RenderAllLayers: the host's scene and the preview wall's layer, which is
// not among the document's.
void ComponentToolRenderAllLayers();

// Rebuilds the wall's 3D form and its attachments (in the form gExportingWindow
// picks) and puts it into the scene again.
void RebuildPreviewWall3D(Objex* wall);

// The selection moves to the object after (before) the first (last) selected
// one of the current layer, wrapping round; nothing when none is selected.
void SelectNextObject();
void SelectPrevObject();
