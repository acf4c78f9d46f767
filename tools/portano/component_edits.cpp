/*
 * Stands between the edit commands and the host's handlers: a few commands get the tool's own
 * treatment and the rest pass through unchanged. A flip works on one object and then sends the
 * same command through SelectedObject for its children, so nested pieces come back through the
 * dispatcher. Unjoin, the nudge step and layer selection are single calls that fix the tool's
 * choice of arguments or handler.
 */
#include "tools/portano/component_edits.h"

#include "engine/model/construction_hooks.h"
#include "engine/model/dispatch.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/groups_floors.h"
#include "engine/model/object_edits.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/top_level_commands.h"
#include "engine/model/units.h"
#include "tools/portano/component_outlines.h"

namespace {

bool IsRoofOrPanel(const Objex* object) { return object->type == kRoofObj || object->type == kRoofPanelObj; }

void FlipPlainly(Objex* object, uint8_t onlySelected, int32_t command, intptr_t parameter)
{
    if (!object || !CurrentDocState())
        return;
    // The points move first, since both the bounds and the rebuilt band are worked out from them.
    FlipObject(object, true);
    UpdateObjectBounds(object);
    if (ComponentKindOf(object) >= 0)
        UpdateWindowGrill(object);
    gCommandHappened = 1;
    // Pieces of an elevated group and a roof's own skylights go with it.
    const bool elevatedGroup = object->type == kGroupObj && object->subtype == kElevatedPieceGroup;
    if (!elevatedGroup && !IsRoofOrPanel(object)) {
        for (Objex* child = object->firstChild; child;) {
            // The next child is read before the command runs, so the walk doesn't depend on the
            // child's links afterwards.
            Objex* next = child->next;
            SelectedObject(child, onlySelected, command, parameter);
            child = next;
        }
    }
    // A roof's children were skipped above, so its attachments are brought up to date here, after
    // the roof has moved.
    if (IsRoofOrPanel(object))
        gConstructionHooks.UpdateAllRoofAttachments(object);
}

}  // namespace

void ComponentToolSelectedObject(Objex* object, uint8_t onlySelected, int32_t command, intptr_t parameter)
{
    // Both flip commands take the same path, so either one gives the same mirror image.
    if (command == kFlipAboutVerticalCommand || command == kFlipAboutHorizontalCommand) {
        FlipPlainly(object, onlySelected, command, parameter);
        return;
    }
    HostSelectedObject(object, onlySelected, command, parameter);
}

void ComponentToolTopLevelObject(Objex* object, int32_t command, intptr_t parameter)
{
    if (command == kUnjoinCommand) {
        UnjoinObject(object);
        return;
    }
    HostTopLevelObject(object, command, parameter);
}

float ComponentToolNudgeStep(const DocState* settings, bool)
{
    // The step is converted from world to plan units at the document's current settings, and the
    // direction argument has no effect.
    return ConvertWorldToScreen(settings->setting015, settings, false);
}

void ComponentToolSelectVisualLayer(Layer* layer, int8_t mode, uint8_t feedback)
{
    SelectVisualLayerObjects(layer, mode, feedback, false);
}
