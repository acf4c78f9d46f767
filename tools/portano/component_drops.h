#pragma once
// Drops on the door/window workspace: an image file becomes the trace image
// under the design; a door or window design dragged from the tool's library
// panel is read, centred, and either scaled to the workspace or given a
// workspace large enough for it, after which the preview wall follows.

#include "engine/model/records.h"
#include "engine/model/view_rects.h"

#include <optional>

class QDVDocumentView;
class QMimeData;
struct SymEntryInfo;

// The undo name of a trace image dropped in this build.
const char* ComponentToolTraceImageUndoName();

// "AttachmentWidth" or "AttachmentHeight" of the info file's "Description"
// section, rounded to the input precision; nothing when the key is missing
// or its value is no finite positive number.
std::optional<float> AttachmentSizeOf(const char* infoPath, const char* key);

// The workspace only grows to a dropped design's size: true when it did.
bool GrowWorkspaceTo(float width, float height);

// Loads a library entry into the current document's design, as a drop does
// after its checks: the outlines read (the old design cleared with
// replace-on-import), centred, scaled to the workspace with scale-on-import
// or the workspace grown, the preview wall refitted, the undo step recorded
// ("Load Door" for a door, "Load Window" for a window) and the readouts set.
void LoadComponentLibraryEntry(const SymEntryInfo& entry);

// PerformPlanDrop: the tool's drop handler.
bool ComponentToolPerformPlanDrop(QDVDocumentView& view, const QMimeData* data, POINT where);
