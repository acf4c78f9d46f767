/*
 * Puts a check in front of the host's hit-testing and point selection, so that children refused by
 * CanObjectBeSelected are passed over. Objects without a parent, and null, go straight to the
 * host.
 */
#include "tools/common/tool_selection.h"

#include "engine/model/globals.h"
#include "engine/model/hit_testing.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"

bool gSnapping = false;

namespace {

void ResetToolSelection() { gSnapping = false; }

// The initializer registers the reset at program start, so a globals reset also clears the
// snapping flag.
const bool sRegistered = RegisterGlobalsReset(&ResetToolSelection);

// The host's routines reach the children through the slots: a refused child
// stops there.
bool IsRefusedChild(const Objex* object) { return object && object->parent && !CanObjectBeSelected(object); }

}  // namespace

int ToolSelectFromObject(Objex* object, ClickInfo* click, bool selectedOnly, const int16_t* types, int16_t typeCount)
{
    // Zero is returned without asking the host about the refused child.
    if (IsRefusedChild(object))
        return 0;
    return HostSelectFromObject(object, click, selectedOnly, types, typeCount);
}

void ToolDoSelectVisualObjectPoints(Objex* object, int8_t mode, uint8_t feedback, int32_t planFlags)
{
    if (IsRefusedChild(object))
        return;
    HostDoSelectVisualObjectPoints(object, mode, feedback, planFlags);
}
