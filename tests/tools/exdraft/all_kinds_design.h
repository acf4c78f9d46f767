#pragma once
// A design on the current floor that holds one object of each kind the
// export writes: a wall with a hinged door, a sliding door, a window and an
// accessory, a roof, ridged and dome ceilings, a staircase, a duct, a pier, a
// beam, a cable, terrain and foundation slope arrows, a 2D shape, a boxed
// text, a dimension, a deck, a plant and a frame around it all. Plan units;
// automatic dimensions on.

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/bounds.h"
#include "engine/model/type_data.h"

#include <cstring>
#include <initializer_list>
#include <new>
#include <utility>

namespace all_kinds {

inline constexpr float kFrameLeft = -300.0f;
inline constexpr float kFrameTop = -400.0f;
inline constexpr float kFrameRight = 2100.0f;
inline constexpr float kFrameBottom = 1100.0f;
// Plan points where the host's plan and the exported drawing both have ink:
// the middle of the hinged door's swing, and the plant's circle half-way
// between two spokes (its plan circle is 40 from the centre, the exported one
// 39: the circle in the box of the last spoke's ends); and one where neither
// has.
inline constexpr float kSwingX = 123.0f, kSwingZ = 49.0f;
inline constexpr float kPlantCircleX = 977.93f, kPlantCircleZ = 122.07f;
inline constexpr float kEmptyX = 1300.0f, kEmptyZ = 900.0f;

inline Objex* Make(int16_t type, std::initializer_list<std::pair<float, float>> points, uint8_t closed = 0,
                   int32_t subtype = 0, float penWidth = 1.0f)
{
    Objex* object = CreateObject(type, closed, 1, RGBColor{}, RGBColor{}, penWidth, 6, 0, FloatRect{}, nullptr,
                                 nullptr, nullptr, nullptr, nullptr);
    object->subtype = subtype;
    object->ringCount = 1;
    object->planBits = CurrentDocState()->visiblePlans;
    for (auto [x, z] : points)
        AppendPointToObject(CreatePointAt(x, 0, z, object), object);
    return object;
}

inline Objex* Add(Layer* layer, int16_t type, std::initializer_list<std::pair<float, float>> points,
                  uint8_t closed = 0, int32_t subtype = 0, float penWidth = 1.0f)
{
    Objex* object = Make(type, points, closed, subtype, penWidth);
    AppendObjectToLayer(object, layer);
    RecomputeObjectBounds(object);
    return object;
}

// An opening of a kind and style from `from` to `to` along the wall's first
// segment (which runs along x).
inline Objex* Opening(Objex* wall, int16_t type, int16_t style, float from, float to)
{
    const float z = wall->firstPoint->position.z;
    Objex* opening = Make(type, {{from, z}, {to, z}});
    auto* record = new (std::nothrow) AttachmentRecord{};
    record->attachType = type;
    record->style = style;
    record->startPoint = wall->firstPoint;
    record->endPoint = wall->firstPoint->next;
    record->width = to - from;
    // The opening's middle along the segment: where the wall keeps it.
    record->startDistance = (from + to) / 2.0f - wall->firstPoint->position.x;
    record->height = 80.0f;
    record->swingAngle = 1.5707964f;
    record->swingCode = 4;
    opening->typeData = record;
    AppendChildToObject(opening, wall);
    return opening;
}

inline void Build(DocumentModel* document)
{
    Layer* layer = document->itsCurLayer;
    CurrentDocState()->showDimensions = 1;
    Objex* wall = Add(layer, kWallObj, {{0, 0}, {800, 0}, {800, 500}}, 0, 0, 8.0f);
    Opening(wall, kDoorObj, kHingedDoorStyle, 100, 172);
    Opening(wall, kDoorObj, kSlidingDoorStyle, 250, 370);
    Opening(wall, kWindowObj, 0, 450, 530);
    Opening(wall, kAccessoryObj, 0, 600, 660);
    Add(layer, kPlantObj, {{900, 100}, {1000, 100}, {1000, 200}, {900, 200}});
    Add(layer, kRoofObj, {{0, 600}, {400, 600}, {400, 800}, {0, 800}}, 1)->textureID = 1;
    Add(layer, kCeilingObj, {{500, 600}, {900, 600}, {900, 800}, {500, 800}}, 1, 186)->optionFlags = 1;
    Add(layer, kCeilingObj, {{1000, 600}, {1200, 600}, {1200, 800}, {1000, 800}}, 1, 181);
    Objex* stair = Add(layer, kStaircaseObj, {{1100, 100}, {1100, 400}});
    stair->param1 = 36.0f;
    stair->param2 = 7.0f;
    stair->param3 = 10.0f;
    stair->param5 = 100.0f;
    Add(layer, kAirDuctObj, {{200, 200}, {600, 200}})->param3 = 10.0f;
    Add(layer, kPierObj, {{300, 300}, {320, 300}, {320, 320}, {300, 320}})->param1 = 12.0f;
    Add(layer, kStiffenerBeamObj, {{200, 450}, {600, 450}})->param4 = 10.0f;
    Add(layer, kStrandObj, {{200, 350}, {600, 350}});
    Add(layer, kLotSlopeArrowObj, {{1300, 0}, {1300, 500}});
    Add(layer, kFoundationSlopeObj, {{1400, 0}, {1400, 300}});
    Add(layer, kDetailShapeObj, {{1500, 0}, {1700, 0}, {1700, 100}, {1500, 100}}, 1, 1);
    Objex* text = Add(layer, kStandardTextObj, {{1500, 200}, {1700, 200}, {1700, 240}, {1500, 240}});
    text->typeData = CopyText("Living Room");
    auto* font = new LOGFONT;
    font->lfHeight = -16;
    std::strncpy(font->lfFaceName, "Arial", sizeof font->lfFaceName - 1);
    text->optionValue = reinterpret_cast<intptr_t>(font);
    Add(layer, kDimensionObj, {{0, -100}, {800, -100}});
    Add(layer, kDeckObj, {{1500, 400}, {1800, 400}, {1800, 600}, {1500, 600}}, 1);
    // A frame well outside every label: the drawing's extent in any picture.
    Add(layer, kExcavationObj, {{kFrameLeft, kFrameTop}, {kFrameRight, kFrameTop}, {kFrameRight, kFrameBottom},
                                {kFrameLeft, kFrameBottom}}, 1);
}

}  // namespace all_kinds
