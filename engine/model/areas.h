#pragma once
// Plan areas (x and z of the points) in square feet, or square metres in a
// metric document, and the winding of outlines.

#include <cstdint>

struct Layer;
struct Objex;

// Area of the polygon through the point positions, straight edges.
float ComputeObjectStraightArea(const Objex* object);
// Area of the outline with its curved segments flattened.
float ComputeObjectCurvedArea(const Objex* object);
// Summed area of the layer's top-level objects of one type (walls: exterior only).
float ComputeSquareFootage(const Layer* layer, int16_t type);
// 1 when the signed area sum of the points is 0 or more, else 0.
uint8_t IsObjectClockwise(const Objex* object);

// Kept for the callers of the estimator, which does nothing here.
void AddObjectToSqFtDC(const Objex* object);
void AddCurvedObjectToSqFtDC(const Objex* object);
void SetupEstimatorList();
void DeleteEstimatorList();
void GetAttachmentInfo(const Objex* object);
void GetWidthHeightString(const Objex* object);
void GetWidthString(const Objex* object);
float ComputePixelSqFt(const Objex* object);
float ComputeObjectSquareFootage(const Objex* object);
int32_t CreateAndAttachEstimatorEntry(const Objex* object);
