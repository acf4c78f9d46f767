#pragma once
// Templates: one printable cut-out per wall segment, per four-point roof and
// per roof panel. Each is numbered as the design is read, by the ID kept in
// its points' template field (pointSpareLong); the user sees ID − 9, so the
// first template read is number 1. IDs 10 to 209 also name the built-in
// number images that the 3D view shows on the template's faces.

#include "engine/model/records.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Layer;
struct Objex;
struct PlaneObject;
struct Poinz;

inline constexpr int32_t kFirstTemplateID = 10;
inline constexpr int32_t kLastImagedTemplateID = 209;

// The next template ID.
extern int32_t gTemplateCounter;
// A read starts: numbering starts again from 10.
void ResetTemplateCounter();
// Gives the object's templates their IDs: a wall one per segment (its last
// point only when closed), a roof or roof panel one ID in every point.
// Other objects keep 0.
void NumberTemplates(Objex* object);
// The template ID of a point.
int32_t TemplateIDOf(const Poinz* point);

// A wall face shows its segment's template image on both sides
// (WallFaceMaterialsTaken); the colours stay.
void SolidaneWallFaceMaterialsTaken(PlaneObject* face, const Poinz* segmentStart);

// The exchange reader's object (ReadAPlugInObject): the tools' one, numbered.
Objex* SolidaneReadAPlugInObject(Layer* layer, bool append);

// The document stream's object (ReadAnObject): the host's one, numbered.
Objex* SolidaneReadAnObject(Layer* layer, bool append);

// Whether any point of the current document carries the ID.
bool TemplateIDExists(int32_t templateID);
// The kind and materials of the template of that ID: a wall segment's and a
// roof's from their point's left and right sides, a roof panel's its second
// and third materials. False, writing nothing, without a document or an
// output; otherwise the outputs are zeroed first and true is answered on a
// match.
bool FindObjectTypeAndMaterialsForTemplateID(int32_t templateID, int16_t* type, int32_t* texture1, RGBColor* color1,
                                             int32_t* texture2, RGBColor* color2);

// The built-in number image of a template ID ("TEMPLATE/T1.QTX" for 10);
// empty outside 10 to 209.
std::string TemplateTextureFileName(int32_t templateID);
// The info file of the number images.
inline constexpr const char* kTemplateTextureInfoFile = "TEMPLATE/Template.QTI";
// The texture naming (GetTextureFileNameFromID, GetTextureInfoFileNameFromID):
// the shared one, plus the number images and their info file in the
// machine-wide texture folder.
bool SolidaneGetTextureFileNameFromID(int32_t textureID, std::string& name);
bool SolidaneGetTextureInfoFileNameFromID(int32_t textureID, std::string& path);

// The measures of a four-point roof's flat layout from its first four points
// and its pitch: eave length L, span W, a = W / 2, rise h, slope length S from
// eave to ridge, and delta = S - a. None for fewer than four points.
struct RoofMeasures {
    float L, W, a, h, S, delta;
};
std::optional<RoofMeasures> MeasureRoof(const Objex* roof);

// The flat layout of a four-point roof's faces, in plan units: top and left
// 0. Nothing is written for a missing or other object, or fewer than four
// points.
void GetRoofTemplateBounds(Layer* layer, Objex* roof, FloatRect* bounds);
// The plan rectangle of the panel's points (of its unfolded copy).
void GetRoofPanelTemplateBounds(Layer* layer, Objex* panel, FloatRect* bounds);
// The plan rectangle of an outline (x, z in floatH, floatV); empty for none.
FloatRect UnfoldedPanelBounds(const std::vector<FloatPoint>& outline);
// The slope length a panel run of `run` stretches to at the pitch (rise per
// 12); a run of 0 counts as 1.
float UnfoldedPanelLength(float run, float pitch);

