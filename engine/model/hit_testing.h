#pragma once
// Finding the object and point under the mouse in the plan view, and marquee
// selection. Everything is compared in view coordinates: points are projected
// with the current view and rounded; a view box contains a point when
// left <= x < right and top <= y < bottom.

#include "engine/model/view_rects.h"
#include "engine/model/records.h"
#include "engine/model/replaceable.h"

#include <cstdint>

struct Layer;
struct Objex;
struct Poinz;

// The result of a plan hit test.
struct ClickInfo {
    uint8_t hit = 0;
    POINT mousePoint;  // view coordinates: x across, y down
    int16_t clickSpare = 0;
    uint8_t pointHit = 0;
    uint8_t segmentHit = 0;
    uint8_t fillHit = 0;
    uint8_t handleHit = 0;
    int16_t handleIndex = 0;
    Poinz* hitPoint = nullptr;
    Poinz* segmentEnd = nullptr;
    Float3DPoint sampleBefore;
    Float3DPoint sampleAt;
    float paramBefore = 0.0f;
    float paramAt = 0.0f;
    Objex* hitObject = nullptr;
    Float3DPoint hitPosition;
};

// The hit record of the last click in the plan.
extern ClickInfo gClickInfo;
// Which hit within a layer a search takes (1 at start); a caller that changes it
// puts it back to 1.
extern int16_t gSelectIndex;

bool Test3DHit(float x, float y, float z, const ClickInfo* click);
bool SearchPoint(const Poinz* point, const ClickInfo* click, int16_t insetH, int16_t insetV);
int SearchObjectSpline(const Poinz* a, const Poinz* b, ClickInfo* click, int16_t insetH, int16_t insetV);
int SearchOnASpline(Objex* object, Poinz* a, Poinz* b, ClickInfo* click, int16_t insetH, int16_t insetV);
int SearchSplinesInObject(Objex* object, ClickInfo* click);
// Its children are hit-tested through the slot, so a tool may refuse
// children its selection rule refuses.
int HostSelectFromObject(Objex* object, ClickInfo* click, bool selectedOnly, const int16_t* types,
                         int16_t typeCount);
extern Replaceable<int(Objex*, ClickInfo*, bool, const int16_t*, int16_t)> SelectFromObject;
bool IsAnyRoofAttachmentSelected(Objex* object);
// The point pick of one visible, active layer, from its last object to its
// first: objects on the plans shown that `tested` passes are hit-tested, and
// of repeated clicks on one spot the gSelectIndex-th hit is taken when `taken`
// allows that object (a refused one there is passed over).
int SelectFromLayerWith(Layer* layer, ClickInfo* click, bool selectedOnly, const int16_t* types, int16_t typeCount,
                        bool (*tested)(const Objex*), bool (*taken)(const Objex*));
// The host's tests what CanObjectBeSelected takes.
int HostSelectFromLayer(Layer* layer, ClickInfo* click, bool selectedOnly, const int16_t* types, int16_t typeCount);
extern Replaceable<int(Layer*, ClickInfo*, bool, const int16_t*, int16_t)> SelectFromLayer;
int SelectFromAllLayers(Layer* layer, ClickInfo* click, bool selectedOnly, const int16_t* types,
                        int16_t typeCount);

void SelectLayerInRect(Layer* layer, const RECT* rect, int8_t mode, uint8_t feedback);
void SelectAllLayersInRect(Layer* layer, const RECT* rect, int8_t mode, uint8_t feedback);
void HostSelectObjectInRect(Objex* object, const RECT* rect, int8_t mode, uint8_t feedback);
extern Replaceable<void(Objex*, const RECT*, int8_t, uint8_t)> SelectObjectInRect;
int SelectPointInRect(Poinz* point, Objex* object, const RECT* rect, int8_t mode, uint8_t feedback);
