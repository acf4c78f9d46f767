/*
 * Numbers templates as objects are read, finds them again by ID, names their number images and
 * measures the flat size of roofs. The readers wrap the host's or the tools' reader and pass the
 * result to NumberTemplates, which draws from one shared counter, so IDs follow reading order. The
 * counter has to be reset before a design is read for its numbers to start at the first ID again.
 * Wall faces then carry the ID as their texture, which is how the wall templates find their faces
 * and how the texture naming arrives at a number image.
 */
#include "tools/solidane/templates.h"

#include "engine/model/plane_objects.h"
#include "engine/fileformats/object_section.h"
#include "engine/model/document.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/support_folders.h"
#include "engine/model/texture_info.h"
#include "tools/common/shared_versions.h"

#include <algorithm>

int32_t gTemplateCounter = kFirstTemplateID;

void ResetTemplateCounter() { gTemplateCounter = kFirstTemplateID; }

int32_t TemplateIDOf(const Poinz* point) { return point ? point->pointSpareLong : 0; }

void NumberTemplates(Objex* object)
{
    if (!object)
        return;
    if (object->type == kWallObj) {
        for (Poinz* point = object->firstPoint; point; point = point->next) {
            // From a fresh counter, an open wall of three points gets 10 and 11 and its last point
            // is left untouched; closed, that point gets 12.
            if (point->next || object->closed)
                point->pointSpareLong = gTemplateCounter++;
        }
    } else if (object->type == kRoofObj || object->type == kRoofPanelObj) {
        // Taken once before the loop so that all points share it. A roof without points uses up a
        // number too.
        const int32_t id = gTemplateCounter++;
        for (Poinz* point = object->firstPoint; point; point = point->next)
            point->pointSpareLong = id;
    }
}

void SolidaneWallFaceMaterialsTaken(PlaneObject* face, const Poinz* segmentStart)
{
    if (!face || !segmentStart)
        return;
    // WallTemplateFaces looks faces up by this face texture, so it must stay equal to the
    // segment's ID.
    face->faceMaterial.textureID = segmentStart->pointSpareLong;
    face->surfaceMaterial.textureID = segmentStart->pointSpareLong;
}

Objex* SolidaneReadAPlugInObject(Layer* layer, bool append)
{
    Objex* object = ToolReadAPlugInObject(layer, append);
    // Null passes through unnumbered and uses up no ID.
    NumberTemplates(object);
    return object;
}

Objex* SolidaneReadAnObject(Layer* layer, bool append)
{
    Objex* object = HostReadAnObject(layer, append);
    NumberTemplates(object);
    return object;
}

bool TemplateIDExists(int32_t templateID)
{
    if (!gCurDocument)
        return false;
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
        for (Objex* object = layer->firstObject; object; object = object->next) {
            for (Poinz* point = object->firstPoint; point; point = point->next) {
                // Points of every object kind are compared, whereas
                // FindObjectTypeAndMaterialsForTemplateID considers just walls, roofs and roof
                // panels.
                if (point->pointSpareLong == templateID)
                    return true;
            }
        }
    }
    return false;
}

bool FindObjectTypeAndMaterialsForTemplateID(int32_t templateID, int16_t* type, int32_t* texture1, RGBColor* color1,
                                             int32_t* texture2, RGBColor* color2)
{
    if (!gCurDocument || !gCurDocument->itsLayers || !type || !texture1 || !color1 || !texture2 || !color2)
        return false;
    *type = 0;
    *texture1 = *texture2 = 0;
    *color1 = *color2 = RGBColor{};
    // Answers true so that a match can fill the outputs and return in one step.
    const auto sides = [&](int16_t kind, const Poinz* point) {
        *type = kind;
        *texture1 = point->leftTextureID;
        *color1 = point->leftColor;
        *texture2 = point->rightTextureID;
        *color2 = point->rightColor;
        return true;
    };
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
        for (Objex* object = layer->firstObject; object; object = object->next) {
            const Poinz* first = object->firstPoint;
            if (!first)
                continue;
            if (object->type == kWallObj) {
                for (const Poinz* point = first; point; point = point->next) {
                    // The last point of an open wall starts no segment, so its value must not
                    // count as a match.
                    if ((point->next || object->closed) && point->pointSpareLong == templateID)
                        return sides(kWallObj, point);
                }
            } else if (object->type == kRoofObj && first->pointSpareLong == templateID) {
                return sides(kRoofObj, first);
            } else if (object->type == kRoofPanelObj && first->pointSpareLong == templateID) {
                *type = kRoofPanelObj;
                *texture1 = object->textureID2;
                *color1 = object->color2;
                *texture2 = object->textureID3;
                *color2 = object->color3;
                return true;
            }
        }
    }
    return false;
}

std::string TemplateTextureFileName(int32_t templateID)
{
    // IDs 10 to 209 map to T1 to T200; 9 and 210 give an empty name, which the two naming
    // functions below take as the sign to ask the host.
    if (templateID < kFirstTemplateID || templateID > kLastImagedTemplateID)
        return {};
    return "TEMPLATE/T" + std::to_string(templateID - kFirstTemplateID + 1) + ".QTX";
}

std::optional<RoofMeasures> MeasureRoof(const Objex* roof)
{
    // Filling stops at the first missing point, so a fourth point proves that the second and third
    // exist too. Points beyond the fourth are ignored.
    const Poinz* p[4] = {roof ? roof->firstPoint : nullptr, nullptr, nullptr, nullptr};
    for (int i = 1; i < 4 && p[i - 1]; ++i)
        p[i] = p[i - 1]->next;
    if (!p[0] || !p[3])
        return std::nullopt;
    const Vector3& p0 = p[0]->position;
    RoofMeasures m{};
    m.L = GetLineLength(p0.x, p0.z, p[1]->position.x, p[1]->position.z);
    m.W = GetLineLength(p0.x, p0.z, p[3]->position.x, p[3]->position.z);
    m.a = m.W / 2.0f;
    // penWidth holds the pitch as rise per 12. With W = 240 and a pitch of 9, a is 120, h is 90, S
    // is 150 and delta is 30.
    m.h = roof->penWidth / 12.0f * m.a;
    // Runs from the first point at height 0 to the middle of the first and fourth points at height
    // h, which is the slope from eave to ridge.
    m.S = Get3DLineLength(p0.x, 0.0f, p0.z, (p0.x + p[3]->position.x) / 2.0f, m.h, (p0.z + p[3]->position.z) / 2.0f);
    m.delta = m.S - m.a;
    return m;
}

void GetRoofTemplateBounds(Layer* layer, Objex* roof, FloatRect* bounds)
{
    if (!layer || !roof || !bounds || roof->type != kRoofObj || !gCurDocument || !gCurDocument->itsDocState)
        return;
    const std::optional<RoofMeasures> m = MeasureRoof(roof);
    if (!m)
        return;
    // The names bind by position, so they must keep the declaration order of RoofMeasures.
    const auto [L, W, a, h, S, delta] = *m;
    float height = 2.0f * S;
    float width = 0;
    // textureID holds the roof's style here. With L = 360 and the measures W = 240, a = 120, h =
    // 90, S = 150, delta = 30, the height is 300 and styles 1 to 6 are 420, 588, 504, 594, 510 and
    // 600 wide.
    switch (roof->textureID) {
    case 1: width = L + 2.0f * delta; break;
    case 2: width = L + 2.0f * h + 48.0f; break;
    case 3: width = L + h + 24.0f + delta; break;
    case 4: width = L + a + h + 24.0f; break;
    case 5: width = L + S; break;
    case 6: width = L + W; break;
    // Any other style falls back to the plain plan size, W high and L wide.
    default:
        height = W;
        width = L;
        break;
    }
    *bounds = FloatRect{0.0f, 0.0f, height, width};
}

void GetRoofPanelTemplateBounds(Layer* layer, Objex* panel, FloatRect* bounds)
{
    if (!layer || !panel || !bounds || panel->type != kRoofPanelObj || !panel->firstPoint || !gCurDocument ||
        !gCurDocument->itsDocState)
        return;
    // The points are measured as they stand, without stretching, so the slope length shows only if
    // the panel passed in is already unfolded.
    std::vector<FloatPoint> outline;
    for (const Poinz* point = panel->firstPoint; point; point = point->next)
        outline.push_back({point->position.x, point->position.z});
    *bounds = UnfoldedPanelBounds(outline);
}

FloatRect UnfoldedPanelBounds(const std::vector<FloatPoint>& outline)
{
    if (outline.empty())
        return {};
    // FloatRect's order is top, left, bottom, right, so z comes before x. Starting from a real
    // point keeps the origin out of the result.
    FloatRect r{outline[0].floatV, outline[0].floatH, outline[0].floatV, outline[0].floatH};
    for (const FloatPoint& p : outline) {
        r.floatLeft = std::min(r.floatLeft, p.floatH);
        r.floatRight = std::max(r.floatRight, p.floatH);
        r.floatTop = std::min(r.floatTop, p.floatV);
        r.floatBottom = std::max(r.floatBottom, p.floatV);
    }
    return r;
}

float UnfoldedPanelLength(float run, float pitch)
{
    // A run of 120 at pitch 9 rises 90 and gives 150. A run of 0 gives 1.25 at that pitch, so the
    // result is above zero and can serve as a stretch factor.
    const float r = run == 0.0f ? 1.0f : run;
    return GetLineLength(0.0f, 0.0f, r, r * pitch / 12.0f);
}

bool SolidaneGetTextureFileNameFromID(int32_t textureID, std::string& name)
{
    // Number images take precedence: the host is not asked about an ID in their range.
    const std::string image = TemplateTextureFileName(textureID);
    if (image.empty())
        return HostGetTextureFileNameFromID(textureID, name);
    name = image;
    return true;
}

bool SolidaneGetTextureInfoFileNameFromID(int32_t textureID, std::string& path)
{
    if (TemplateTextureFileName(textureID).empty())
        return HostGetTextureInfoFileNameFromID(textureID, path);
    const OptionalPath folder = LocalDomainTexturePath();
    // Without a local texture folder the path is emptied but the answer is still true, so a caller
    // has to look at the path as well.
    path = folder ? *folder + "/" + kTemplateTextureInfoFile : std::string();
    return true;
}
