#include "engine/render/apply_material.h"

#include "engine/construct3d/edging.h"
#include "engine/construct3d/fences.h"
#include "engine/construct3d/railings.h"
#include "engine/construct3d/roofs.h"
#include "engine/construct3d/scene_build.h"
#include "engine/construct3d/skylights.h"
#include "engine/construct3d/stairs.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/dispatch.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/document_lists.h"
#include "engine/model/ini_files.h"
#include "engine/model/objects.h"
#include "engine/model/plane_objects.h"
#include "engine/model/support_folders.h"
#include "engine/model/texture_info.h"
#include "engine/model/type_data.h"
#include "engine/render/pick_3d.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace {

constexpr int32_t kSolidShapeSubtype = 191;  // a solid whose two faces take slots 2 and 3

bool IsCabinetPartCode(int32_t code) { return (code >= 4020 && code <= 4027) || (code >= 4040 && code <= 4042); }

int16_t Clamp16(int32_t value)
{
    return static_cast<int16_t>(std::clamp<int32_t>(value, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}

class Writer {
public:
    explicit Writer(const MaterialApply& a) : a_(a) {}

    void Slot(Objex* o, int slot) const
    {
        if (!o)
            return;
        switch (slot) {
        case 1:
            o->textureID = a_.textureID;
            o->fillColor = a_.color;
            o->penColor = a_.color;
            o->textureScale1 = a_.scale;
            break;
        case 2:
            o->textureID2 = a_.textureID, o->color2 = a_.color, o->textureScale2 = a_.scale;
            break;
        case 3:
            o->textureID3 = a_.textureID, o->color3 = a_.color, o->textureScale3 = a_.scale;
            break;
        case 4:
            o->textureID4 = a_.textureID, o->color4 = a_.color, o->textureScale4 = a_.scale;
            break;
        case 5:
            o->textureID5 = a_.textureID, o->color5 = a_.color, o->textureScale5 = a_.scale;
            break;
        default:
            break;
        }
    }
    void Left(Poinz* p) const
    {
        if (p)
            p->leftTextureID = a_.textureID, p->leftColor = a_.color, p->leftTextureScale = a_.scale;
    }
    void Right(Poinz* p) const
    {
        if (p)
            p->rightTextureID = a_.textureID, p->rightColor = a_.color, p->rightTextureScale = a_.scale;
    }
    void BothSides(Objex* o) const
    {
        for (Poinz* p = o ? o->firstPoint : nullptr; p; p = p->next)
            Left(p), Right(p);
    }

private:
    const MaterialApply& a_;
};

PlaneMaterial& MaterialOf(PlaneObject* p) { return p->planeKind == kSurfacePlane ? p->surfaceMaterial : p->faceMaterial; }

// The texture's real width and height into the face's scale pair.
void NaturalSize(PlaneObject* p, int32_t textureID)
{
    ShortPoint* scale = MaterialOf(p).textureScaleSource;
    if (!scale)
        return;
    int32_t width = scale->x, height = scale->y;
    if (textureID >= kFirstCustomTextureID)
        LoadCustomTextureWH(textureID, width, height);
    else
        LoadTextureWH(textureID, width, height);
    scale->x = Clamp16(width);
    scale->y = Clamp16(height);
}

// Slot 4 when the panel's cap direction and the face's vertical normal have
// opposite signs (y grows downward), slot 2 otherwise.
int RoofPanelSlot(const PlaneObject* p, const Objex* piece)
{
    const int16_t s = piece ? piece->capDirection : 0;
    const float ny = p->firstPlane ? p->firstPlane->normal.y : 0.0f;
    return ((s > 0 && ny < 0.0f) || (s < 0 && ny > 0.0f)) ? 4 : 2;
}

void ReRenderChildrenOfRoot(Objex* o, const Writer& w, bool colourOnly, const MaterialApply& a)
{
    Objex* root = GetRootObject(o);
    for (Objex* child = root ? root->firstChild : nullptr; child; child = child->next) {
        if (colourOnly)
            child->fillColor = a.color, child->penColor = a.color;
        else
            w.Slot(child, 2), w.Slot(child, 3);
        w.BothSides(child);
        child->needsRender = 1;
        ReRenderObject(child);
    }
}

void Skylight(PlaneObject* p, Objex* x, const Writer& w, const MaterialApply& a)
{
    const int16_t code = p->surfaceCode;
    const bool glassOrFrame = code == 1 || code == 2 || code == 4 || code == 5;
    if (glassOrFrame) {
        if (a.kind != MaterialKind::Color)
            NaturalSize(p, a.textureID);
        return;
    }
    w.Slot(x, 1);
    ApplyVisualAttributesToSkylightSymbols(x, a.textureID, a.color, a.scale);
}

void SetPhotoPicture(Objex* photo, const MaterialApply& a)
{
    const char* kept = GetCustomTextureIDPath(a.textureID);
    if (!kept || std::strlen(kept) < 4)
        return;
    const OptionalPath folder = LocalDomainCustomTexturePath();
    if (!folder)
        return;
    std::string full = *folder;
    if (!full.empty() && full.back() != '/')
        full += '/';
    full += kept;
    char* path = new (std::nothrow) char[full.size() + 1];
    if (!path)
        return;
    std::memcpy(path, full.c_str(), full.size() + 1);
    delete[] static_cast<char*>(photo->sourceObject);
    photo->sourceObject = path;
    photo->textureID2 = photo->textureID3 = photo->textureID4 = a.textureID;
    for (Poinz* pt = photo->firstPoint; pt; pt = pt->next)
        pt->leftTextureID = pt->rightTextureID = a.textureID;
    gConstructionHooks.Update3DPhoto(photo);
}

// Everything beyond the face itself, by the kind of the object.
void Dispatch(PlaneObject* p, Objex* o, const MaterialApply& a, const Writer& w)
{
    Objex* x = p->actualObject;
    const bool color = a.kind == MaterialKind::Color;
    const bool custom = a.kind == MaterialKind::CustomImage;
    const bool shift = a.modifiers & kApplyShift;
    const bool command = a.modifiers & kApplyCommand;
    switch (o->type) {
    case kSolidObj:
        if (o->subtype != kSolidShapeSubtype)
            break;
        if (command) {
            ReRenderChildrenOfRoot(o, w, false, a);
        } else if (shift) {
            w.Slot(o, 2), w.Slot(o, 3);
            w.BothSides(o);
        } else {
            const bool surface = p->planeKind == kSurfacePlane;
            w.Slot(o, surface ? 2 : 3);
            for (Poinz* pt = o->firstPoint; pt; pt = pt->next)
                surface ? w.Left(pt) : w.Right(pt);
        }
        break;
    case kWallObj: {
        if (!x)
            break;
        if (x->type == kDoorObj || x->type == kWindowObj) {
            if (p->surfaceCode == 1 || p->surfaceCode == 2) {
                if (color)
                    break;  // the face itself only, no refit
                NaturalSize(p, a.textureID);
            } else if (color) {
                x->textureID = 0;
                x->penColor = a.color;
                x->textureScale1 = a.scale;
            } else {
                w.Slot(x, 1);
            }
            gConstructionHooks.UpdateAllWallAttachments(o);
        } else if (x->type == kAccessoryObj) {
            if (custom && !a.accessoryName.empty())
                SetObjectName(x, a.accessoryName.c_str());
            w.Slot(x, 2);
            gConstructionHooks.UpdateAllWallAttachments(o);
        }
        break;
    }
    case kFloorObj:
    case kFloorCutoutObj:
        if (x && x->type == kSkirtingObj) {
            w.BothSides(o);
            gConstructionHooks.Update3DFloorSkirting(o);
        }
        break;
    case kRoofObj: {
        if (!x)
            break;
        Poinz* first = o->firstPoint;
        if (x->type == kSkylightObj) {
            Skylight(p, x, w, a);
        } else if (x->type == kRoofFace32Obj) {
            w.Left(first);
        } else if (x->type == 33) {
            w.Right(first);
        } else if (x->type == 34 && color) {
            if (first)
                first->rightColor = a.color, first->rightTextureScale = a.scale;
        } else if (x->type == kRoofFace35Obj) {
            o->textureID3 = a.textureID;
            o->textureScale3 = a.scale;
            if (first) {
                first->rightColor = a.color;
                if (color)
                    first->rightTextureScale = a.scale;
            }
        } else if (x->type == kRoofFace41Obj) {
            w.Slot(o, 2);
        } else {
            break;
        }
        Update3DRoof(o);
        break;
    }
    case kImportedSolidObj:
        if (command) {
            ReRenderChildrenOfRoot(o, w, true, a);
        } else if (shift && o->firstPoint) {
            o->fillColor = a.color, o->penColor = a.color;
            w.BothSides(o);
        }
        break;
    case kPathwayObj:
        w.BothSides(o);
        gConstructionHooks.Update3DPath(o);
        break;
    case kEdgingObj:
        w.BothSides(o);
        UpdateEdgingObject(o);
        break;
    case kFenceObj:
        if (x && x->subtype == kFencePostSubtype)
            w.Slot(o, 2), w.Slot(o, 3);
        else if (x && x->subtype == kGatePanelSubtype)
            w.Slot(o, 4);
        else
            w.BothSides(o);
        UpdateFenceObject(o);
        break;
    case kFillObj:
    case kGroundFillObj:
        w.BothSides(o);
        break;
    case kStaircaseObj:
        if (!x)
            break;
        if (x->type == kStepPieceObj) {
            w.Slot(o, 3);
        } else if (x->type == 44 || x->type == kBalusterPieceObj) {
            if (x->subtype == kNewelPostSubtype)
                w.Slot(o, 2);
            else if (x->subtype == kBalusterSubtype)
                w.Slot(o, 4);
            else if (x->subtype == kHandrailSubtype)
                w.Slot(o, 5);
            else
                break;
        } else {
            w.BothSides(o);
        }
        UpdateStairObject(o);
        break;
    case kRailingObj:
        if (x && x->subtype == kNewelPostSubtype)
            w.Slot(o, 2);
        else if (x && x->subtype == kBalusterSubtype)
            w.Slot(o, 3);
        else if (x && x->subtype == kHandrailSubtype)
            w.Slot(o, 5);
        else if (a.kind != MaterialKind::Texture)
            w.Slot(o, 2);
        UpdateRailObject(o);
        break;
    case kDeckObj:
        if (!x)
            break;
        if ((x->type == 44 || x->type == kBalusterPieceObj) &&
            (x->subtype == kNewelPostSubtype || x->subtype == kBalusterSubtype || x->subtype == kHandrailSubtype)) {
            w.Slot(o, x->subtype == kNewelPostSubtype ? 4 : x->subtype == kBalusterSubtype ? 3 : 5);
        } else if (x->type == kStepPieceObj || x->type == kDeckObj) {
            for (Poinz* pt = o->firstPoint; pt; pt = pt->next)
                w.Left(pt);
            w.Slot(o, 2);
        } else if (color) {
            o->textureID = 0;
            o->fillColor = a.color;
            o->textureScale1 = a.scale;
        } else {
            w.Slot(o, 1);
        }
        gConstructionHooks.Update3DDeck(o);
        break;
    case kRoofPanelObj:
        if (x && x->type == kSkylightObj)
            Skylight(p, x, w, a);
        else if (p->planeKind == kSurfacePlane)
            w.Slot(o, RoofPanelSlot(p, x));
        else if (a.kind == MaterialKind::Color)
            w.Slot(o, 3);
        gConstructionHooks.Update3DRoofPanel(o);
        break;
    case kPhotoObj:
        if (custom)
            SetPhotoPicture(o, a);
        break;
    case kCabinetPieceObj:
        if (x) {
            int32_t part = x->subtype;
            if (x->type == kSkirtingObj) {
                w.BothSides(o);
                part = o->subtype;
            }
            AssignCabinetTextures(part, a.textureID, &a.scale, &a.color, o);
        }
        break;
    case kCeilingObj:
        switch (o->subtype) {
        case kDomeCeiling:
        case kBeamCeiling:
            w.Slot(o, 2);
            w.BothSides(x);
            break;
        case kTrayCeiling:
            w.Slot(o, p->planeKind == kSurfacePlane ? 2 : 3);
            w.BothSides(x);
            break;
        case kBarrelCeiling:
        case kBarrelEndCapSubtype:
            w.BothSides(x);
            if (x && x->optionValue >= 1 && x->optionValue <= 3)
                w.Slot(o, static_cast<int>(x->optionValue) + 1);
            break;
        case kGableCeiling:
        case kHipCeiling:
            if (x && x->optionValue >= 1 && x->optionValue <= 4)
                w.Slot(o, static_cast<int>(x->optionValue) + 1);
            break;
        default:
            break;
        }
        break;
    case kGroupObj:
        if (o->subtype == kMeshGroup && (shift || command)) {
            auto* mesh = static_cast<MeshData*>(o->typeData);
            const auto* picked = static_cast<const FacetList*>(p->facetList);
            for (FacetList* list = mesh ? mesh->firstFacetList : nullptr; list; list = list->next) {
                if (!command && (!picked || list->longValues[1] != picked->longValues[1]))
                    continue;
                list->textureID = a.textureID;
                list->shortValues[0] = a.scale.x;
                list->shortValues[1] = a.scale.y;
                list->color = a.color;
            }
        }
        break;
    default:
        if (IsFixedComponentPieceType(o->type) && o->firstCompanion)
            gConstructionHooks.UpdateFixedComponent(o);
        break;
    }
}

}  // namespace

constinit Replaceable<int(const PickResult&, const MaterialApply&)> ApplyMaterialToPick(&HostApplyMaterialToPick);

int HostApplyMaterialToPick(const PickResult& pick, const MaterialApply& a)
{
    DocState* s = CurrentDocState();
    if (!s)
        return 0;
    switch (pick.outcome) {
    case PickOutcome::Empty:
        s->backgroundTextureID = a.textureID;
        s->background3DColor = a.color;
        s->backgroundTextureScale = a.scale;
        return 0;
    case PickOutcome::Terrain:
        // Kept in 16 bits in the file: an identifier that does not fit leaves
        // the ground as it is rather than wrapping to another material.
        if (a.textureID < std::numeric_limits<int16_t>::min() || a.textureID > std::numeric_limits<int16_t>::max())
            return 0;
        s->lotTextureID = static_cast<int16_t>(a.textureID);
        s->lotColor = a.color;
        s->lotTextureScale = a.scale;
        return 0;
    case PickOutcome::Unnamed:
        return 0;
    case PickOutcome::PlaneObject:
        break;
    }
    PlaneObject* p = pick.object;
    if (!p)
        return 0;
    PlaneMaterial& m = MaterialOf(p);
    const int32_t savedID = m.textureIDSource ? *m.textureIDSource : 0;
    const RGBColor savedColor = m.colorSource ? *m.colorSource : RGBColor{};
    const ShortPoint savedScale = m.textureScaleSource ? *m.textureScaleSource : ShortPoint{};
    if (m.textureIDSource && (a.kind == MaterialKind::Color || a.textureID > 0))
        *m.textureIDSource = a.textureID;
    if (m.colorSource)
        *m.colorSource = a.color;
    if (m.textureScaleSource)
        *m.textureScaleSource = a.scale;

    Objex* o = p->baseObject;
    if (!o)
        return 0;
    o->needsRender = 1;
    if (o->type == kDeckObj) {
        // A deck's own rule picks the slot: the face's sources go back first.
        if (m.textureIDSource)
            *m.textureIDSource = savedID;
        if (m.colorSource)
            *m.colorSource = savedColor;
        if (m.textureScaleSource)
            *m.textureScaleSource = savedScale;
    }
    const Writer w(a);
    Dispatch(p, o, a, w);
    ReRenderObject(o);
    return 1;
}

int ApplyTexture(QPoint point, int32_t textureID, uint8_t modifiers)
{
    if (textureID < 0 || !CurrentDocState())
        return 0;
    const std::optional<PickResult> pick = Pick3DPlaneObject(point);
    if (!pick)
        return 0;
    MaterialApply a;
    a.textureID = textureID;
    a.modifiers = modifiers;
    return ApplyMaterialToPick(*pick, a);
}

int ApplyCustomTextureImage(QPoint point, const std::string& picturePath, const std::string& infoPath,
                            uint8_t modifiers)
{
    if (!CurrentDocState() || picturePath.empty())
        return 0;
    std::string path = picturePath;
    MaterialApply a;
    a.kind = MaterialKind::CustomImage;
    a.textureID = NewCustomTextureID(path);
    if (a.textureID <= 0)
        return 0;
    a.modifiers = modifiers;
    if (!infoPath.empty()) {
        char name[250] = {};
        GetPrivateProfileString("Description", "Name", "Done", name, sizeof name, infoPath.c_str());
        if (name[0] && std::strcmp(name, "Done") != 0)
            a.accessoryName = name;
    }
    const std::optional<PickResult> pick = Pick3DPlaneObject(point);
    if (!pick)
        return 0;
    return ApplyMaterialToPick(*pick, a);
}

MaterialApply ColorMaterial(uint32_t packedColor, bool scaleFlag, int16_t scaleValue)
{
    MaterialApply a;
    a.kind = MaterialKind::Color;
    a.textureID = 0;
    a.color = RGBColor{static_cast<uint16_t>((packedColor & 0xFF) * 257),
                       static_cast<uint16_t>(((packedColor >> 8) & 0xFF) * 257),
                       static_cast<uint16_t>(((packedColor >> 16) & 0xFF) * 257)};
    a.scale = scaleFlag ? ShortPoint{-1, scaleValue} : ShortPoint{100, 100};
    return a;
}

int ApplyColor(QPoint point, uint32_t packedColor, bool scaleFlag, int16_t scaleValue, uint8_t modifiers)
{
    if (!CurrentDocState())
        return 0;
    MaterialApply a = ColorMaterial(packedColor, scaleFlag, scaleValue);
    a.modifiers = modifiers;
    const std::optional<PickResult> pick = Pick3DPlaneObject(point);
    if (!pick)
        return 0;
    return ApplyMaterialToPick(*pick, a);
}

void AssignCabinetTextures(int32_t partCode, int32_t textureID, const ShortPoint* scale, const RGBColor* color,
                           Objex* object)
{
    if (!scale || !color || !object || !CurrentDocState())
        return;
    Objex* root = GetRootObject(object);
    if (!root || (root->type != kGroupObj && root->subtype != kCabinetGroup))
        return;
    MaterialApply a;
    a.textureID = textureID;
    a.color = *color;
    a.scale = *scale;
    const Writer w(a);
    for (Objex* c = root->firstChild; c; c = c->next) {
        if (c->type != kCabinetPieceObj || !IsCabinetPartCode(c->subtype) || c->subtype != partCode)
            continue;
        w.Slot(c, 2), w.Slot(c, 3);
        w.BothSides(c);
        gConstructionHooks.Update3DFloorSkirting(c);
        ReRenderObject(c);
    }
}
