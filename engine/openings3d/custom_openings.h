#pragma once
// Custom doors (style 512), windows (style 626) and skylights (style 806):
// their shape comes from a definition in the content library, a template file
// of pieces drawn flat beside a ".qti" info file that names the opening. The
// definition in use is always the palette's selected entry (category 7 custom
// doors, 8 custom windows).
//
// Reading copies the definition's pieces into the opening's record, sorted by
// kind; building scales them from the definition's size to the opening's,
// turns them to the wall and moves them to the opening.

#include "engine/model/library_pages.h"

#include <cstddef>
#include <cstdint>

struct AttachmentRecord;
struct Float3DRect;
struct Objex;
struct RoofAttachmentRecord;

// The content library pages of the definitions: the definition in use is
// the selected entry of the page shown.
constexpr int32_t kCustomDoorCategory = kCustomDoorsCategory;
constexpr int32_t kCustomWindowCategory = kCustomWindowsCategory;

// The longest definition path, terminator included.
constexpr std::size_t kDefinitionPathLimit = 512;

// The full path of the selected definition into the buffer and 1; 0 when
// there is none (with an alert for the door and window categories when no
// entry is chosen), or the entry's file name would lead outside its folder
// or past the buffer.
int GetCurrentDefinitionFilePath(char* destination, std::size_t size);

// Empties the opening's piece lists and fills them from the selected
// definition; the info file's "AttachmentName" becomes the opening's name.
void ReadCustomWindowDoorFile(Objex* opening);
// The same for a custom skylight, its pieces laid flat into the plan.
void ReadCustomSkylightFile(Objex* skylight);

// The x and y extents of the frame pieces (list 1); outputs untouched without
// a document or record.
void GetCustomAttachmentWidthAndHeight(AttachmentRecord* record, float* width, float* height);
// The x and z extents and the 3D bounds of a skylight's frame pieces; zeros
// without any.
void GetCustomSkylightWHAndBounds(RoofAttachmentRecord* record, float* width, float* depth, Float3DRect* bounds);

// Rebuilds the 3D pieces of a custom door or window from its piece lists;
// answers 1 when it built, 0 when something it needs is missing.
int UpdateCustomAttachment(Objex* opening);
