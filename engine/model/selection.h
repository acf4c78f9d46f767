#pragma once
// Selecting objects and points.
//
// Selection lives in the points: each carries selected, detectable and locked.
// An object counts as selected when one of its own points is selected. There is
// no list of selected objects; commands walk the layers and ask these tests.

#include "engine/model/replaceable.h"

#include <cstdint>

struct Layer;
struct Objex;
struct Poinz;

// Selection modes, for points and objects alike. 0 and negative values act as
// kSelect; values above kUnlock do nothing.
enum SelectMode : int8_t {
    kSelect = 1,
    kDeselect = 2,
    kToggle = 3,
    kMakeDetectable = 4,
    kHide = 5,
    kSelectNothing = 6,
    kLock = 7,
    kUnlock = 8,
};

// The object or child that the last IsAnyObjectSelected found.
extern Objex* gIsAnyObjectSelectedObject;

// ---- tests (false for a null object) ----
bool IsObjectSelected(Objex* object);
bool IsRootObjectSelected(Objex* object);
bool IsRoofObjectSelected(Objex* object);
bool IsEntireRoofObjectSelected(Objex* object);
bool IsEntireObjectSelected(Objex* object);
bool IsAnyObjectSelected(Objex* object);
// True when any point of the object or of a descendant is not detectable.
bool IsObjectUndetectable(Objex* object);
// Whether the object is selected point by point (true) or as a whole under
// the tool: the point tools (216, the fillet and chamfer tools) always pass
// the tool gate, the others while gPointOrientation is on; then the type
// decides. Without an object, or for tool codes of 0 and below, the switch
// answers.
bool HostToolIsPointOriented(int16_t tool, Objex* object);
// The terrain tool takes a topography line point by point only at a non-zero
// edit level.
extern Replaceable<bool(int16_t, Objex*)> ToolIsPointOriented;
// Point orientation for every tool; on, and nothing switches it off.
extern uint8_t gPointOrientation;

// ---- changing selection ----
void SelectPoint(Poinz* point, int8_t mode, uint8_t feedback);
void SpecialSelectPoint(Poinz* point, int8_t mode, uint8_t feedback);
int DoSelectObject(Objex* object, int8_t mode);
int SpecialSelectObject(Objex* object, int8_t mode);
void SetObjectSelectFlags(Objex* object, uint8_t value);
void SetObjectDetectionFlags(Objex* object, uint8_t value);
void SetObjectLockFlags(Objex* object, uint8_t value);
void DoSelectObjectPoints(Objex* object, int8_t mode, uint8_t feedback);
// One object by the current tool: point by point or as a whole.
void HostSelectObj(Objex* object, int8_t mode, uint8_t feedback);
extern Replaceable<void(Objex*, int8_t, uint8_t)> SelectObj;

// A click on the segment from a to b of an object, or on one point.
void SelectObjectSpline(Poinz* a, Poinz* b, Objex* object, int8_t mode, uint8_t feedback);
void SelectObjectPoint(Poinz* point, Objex* object, int8_t mode, uint8_t feedback);

// Whether a click, a selection rectangle or Select All may take the object
// at all; the host's takes any. The component tool refuses its preview wall.
bool HostCanObjectBeSelected(const Objex* object);
extern Replaceable<bool(const Objex*)> CanObjectBeSelected;

// Every object of a visible, active layer through SelectObj.
void HostSelectLayer(Layer* layer, int8_t mode, uint8_t feedback);
extern Replaceable<void(Layer*, int8_t, uint8_t)> SelectLayer;
// The given layer and every later one, then the inspector refresh.
void HostSelectAllLayers(Layer* layer, int8_t mode, uint8_t feedback);
extern Replaceable<void(Layer*, int8_t, uint8_t)> SelectAllLayers;
// SelectAllLayers(layer, kDeselect, 0), with the points of objects without
// children cleared in place while the host's selection is in force and no
// recorder counts the calls: a large drawing just read has a million points.
void DeselectAllLayers(Layer* layer);
// The in-place part of DeselectAllLayers for a walk of the caller's own:
// while Allowed(), Clear each childless object of every visible, active
// layer (an object with children goes through SelectObj), then Finish once.
class InPlaceDeselect {
public:
    static bool Allowed();
    void Clear(Objex* object);
    void Finish();

private:
    bool sidesCleared_ = false;
};

// Variants that only touch what lies on the plans now shown.
void SelectVisualObj(Objex* object, int8_t mode, uint8_t feedback, int32_t planFlags);
// The object's points and, recursively, its children on the plans shown; a
// tool may refuse children its selection rule refuses.
void HostDoSelectVisualObjectPoints(Objex* object, int8_t mode, uint8_t feedback, int32_t planFlags);
extern Replaceable<void(Objex*, int8_t, uint8_t, int32_t)> DoSelectVisualObjectPoints;
// Select All and deselect all of a visible, active layer: every object that
// CanObjectBeSelected takes, only those on the plans shown when asked.
void SelectVisualLayerObjects(Layer* layer, int8_t mode, uint8_t feedback, bool shownPlansOnly);
// The host's takes the objects on the plans shown.
void HostSelectVisualLayer(Layer* layer, int8_t mode, uint8_t feedback);
extern Replaceable<void(Layer*, int8_t, uint8_t)> SelectVisualLayer;
void SelectVisualAllLayers(Layer* layer, int8_t mode, uint8_t feedback);

void Select3DRoofPanelObj(Objex* object);
void SelectEntireRoofAttachments(Objex* object);
// The doors, windows, steps, components, accessories, skylights and dormers
// of the object.
void DeselectAttachmentChildren(Objex* object);
// Before Cut and Copy: the attachments of the current layer's walls, roofs,
// decks and roof panels, so that only whole objects are taken. The roof tool
// deselects its walls themselves instead.
void HostDeselectAllAttachmentObjects();
extern Replaceable<void()> DeselectAllAttachmentObjects;
