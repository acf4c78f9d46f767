#pragma once
// The export tool's versions of the plan symbols of slope arrows, handles,
// doors and windows, wall accessories, foundations, staircases and ducts.
// Each lays out its symbol as the plan's routine of the same name
// (plan_symbols.h, opening_symbols.h) and, while the walk exports, writes it
// as polyline, solid or circle records for the object drawn; labels and
// dimensions go through the export's text and dimension routines. None of
// them paints.

#include <cstdint>

struct Objex;
struct Poinz;
struct RECT;
struct RGBColor;
struct TransformPreview;

// The ends of the last door line, where a swing's record closes (plan x, z).
extern float gtmpStartX;
extern float gtmpStartZ;
extern float gtmpEndX;
extern float gtmpEndZ;

void ExportDrawTopoSlopeDirectionArrow(Objex* slope);
void ExportDrawTopoMultiSlopeDirectionArrow(Objex* slope);
void ExportDrawFoundationSlope(Objex* slope);
// Handles are laid out but never drawn or written; the key-entry state is
// still kept on the point.
void ExportPlotHandle(void* port, float x, float y, float z);
void ExportDrawKeyEntryPointHandle(Poinz* point, int16_t state);

void ExportDrawDoorOpening(Objex* door);
void ExportDrawDoorArc(int32_t hingeX, int32_t hingeZ, float otherX, float otherZ, int32_t swingX, int32_t swingZ,
                       float wallAngle, float width, int16_t swingFlags, const RGBColor& color);
void ExportDrawSlidingDoor(Objex* door);
void ExportDrawGarageDoor(Objex* door);
void ExportDrawPocketDoor(Objex* door);
void ExportDrawBiFoldDoor(Objex* door);
void ExportDrawWindow(Objex* window, const RECT* dirty, int32_t flags, const TransformPreview* transform);

void ExportDrawAccessory(Objex* accessory, const RECT* dirty, int32_t flags, const TransformPreview* transform,
                         int32_t subtype);
void ExportDrawFoundationBeam(Objex* beam);
void ExportDrawFoundationPier(Objex* pier);
void ExportDrawFoundationTensionCable(Objex* cable);
void ExportDrawStaircase(Objex* stair);
void ExportDrawHVACDuct(Objex* duct);
