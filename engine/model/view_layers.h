#pragma once
// The plan view layers: one layer of 2D-only objects per floor for the top plan
// view ("X_TOP_FIRST_FLOOR"...) and one per elevation ("X_FRONT"...), found by
// name, made on first use, shown only while their view and floor are current.

#include <cstdint>

struct Layer;
struct Objex;

// The view layer of a view command (GetCurrentView), made when missing.
Layer* Get2DViewLayer(int viewCode);
void Set2DViewLayerVisibility(Layer* layer);
void Move2DObject(Objex* object, Layer* layer);
void Move2DSubObjects(Objex* object, Layer* layer);
void Move2DObjectsTo2DLayer(Layer* layer, int viewCode);
