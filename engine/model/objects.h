#pragma once
// Object, point and layer records of a design, and the operations that create,
// link and find them.
//
// Records are plain, allocated zero-filled and linked both ways by prev and
// next. Create them only with CreateObject, CreatePoint and CreateLayer and free
// them only through the model's disposal functions, so that ownership has one
// home. Field widths follow the stored formats: "long" fields are 32-bit;
// fields that hold a pointer for some kinds and a number for others are
// pointer-sized (intptr_t).

#include "engine/model/records.h"

#include <cstdint>
#include <memory>

class QPainterPath;
struct DocState;
struct Layer;
struct Objex;
struct PlantInfo;  // plant data, owned by the content library

// Object type codes.
enum ObjectType : int16_t {
    kRectangleObj = 1,
    kOvalObj = 2,
    kMultigonObj = 4,
    kArcObj = 5,
    kLineObj = 6,
    kClosedPolygonObj = 8,
    kOpenPolygonObj = 9,
    kSolidObj = 10,
    kSolid2Obj = 11,
    kWallObj = 12,
    kFloorObj = 13,
    kRoofObj = 14,
    kImportedSolidObj = 15,
    kDoorObj = 16,
    kWindowObj = 17,
    kOpeningPiece18Obj = 18,
    kOpeningPiece19Obj = 19,
    kOpeningPiece20Obj = 20,
    kPropertyLineObj = 21,
    kPathwayObj = 22,
    kPathSurfaceObj = 23,      // the surface solid of a pathway
    kEdgingObj = 24,
    kFenceObj = 25,
    kFillObj = 26,
    kGroundFillObj = 27,
    kPlantObj = 28,
    kDetailShapeObj = 29,
    kTopoLineObj = 30,
    kLibraryPiece2DObj = 31,
    kRoofFace32Obj = 32,
    kRoofFace35Obj = 35,
    kWallTopOutlineObj = 36,   // a wall's outline as a flat top surface
    kStaircaseObj = 38,
    kBalusterPieceObj = 39,    // balusters and posts
    kRoofFace41Obj = 41,
    kStepPieceObj = 43,        // steps and landings
    kRailingObj = 45,
    kWallBottomOutlineObj = 46,  // a wall's outline as a flat bottom surface
    kFloorUndersideObj = 47,     // a floor's underside, in its third material
    kFloorCutoutObj = 48,
    kTopSurfacePieceObj = 49,    // a flat top surface in the first material, raised by the thickness
    kSlabPieceObj = 50,          // a slab surface in the second material, raised by the thickness
    kDeckObj = 51,
    kSkirtingObj = 52,
    kDeckStepsObj = 53,
    kComponentObj = 56,
    // Light kinds: the type of a light group's first piece.
    kCeilingFixtureLightObj = 79,
    kRecessedLightObj = 80,
    kHangingLightObj = 81,
    kWallLightObj = 82,
    kRoofPanelObj = 57,
    kRoofArrowObj = 58,
    kRoofPanelPlaneObj = 59,   // turned back the other way after a plan rotation
    kCurvedSurfaceObj = 60,
    kLotSlopeArrowObj = 62,
    // An older dimension kind whose label the second word of its type data
    // names; a root group that starts with one is stored without brackets.
    kLabelledDimensionObj = 102,
    kAngleDimensionObj = 103,
    kDiameterDimensionObj = 104,
    kDimensionObj = 106,
    kLeaderObj = 108,
    kComponentSymbolPieceObj = 111,  // a piece of a wall component's 3D symbol
    kWallFootingObj = 113,     // an exterior wall's footing outline, drawn dashed in the plan
    kStiffenerBeamObj = 114,
    kPierObj = 115,
    kStrandObj = 116,
    kAirDuctObj = 117,
    kSprinklerObj = 125,
    kFloorCutoutFillObj = 127,
    kOpeningPiece128Obj = 128,
    kFoundationSlopeObj = 129,
    kPhotoObj = 130,
    kPhotoPanelObj = 131,      // the picture panel of a photo view
    kSlopeLotSectionObj = 133,
    kExcavationObj = 134,
    kExcavationOutlineObj = 135,  // an excavation's outline as a flat surface
    kCabinetPieceObj = 136,
    kPerimeterDimensionObj = 137,
    kCabinetSecondFaceObj = 139,  // a cabinet piece's faces in its second material
    kOffsetDimensionZObj = 141,
    kOffsetDimensionXObj = 142,
    kLengthDimensionObj = 143,
    kDynamicTextObj = 144,
    kStandardTextObj = 145,
    kRecessedUpLightObj = 146,
    kLandscapeUpLightObj = 147,
    kLandscapeDownLightObj = 148,
    kPathLightObj = 149,
    kPointUpLightObj = 150,
    kPointDownLightObj = 151,
    kPointLightObj = 152,
    kElevatedPieceObj = 170,   // a piece of an elevated-piece group; flips leave it alone
    kAccessoryObj = 157,
    kCustomAttachmentPieceObj = 158,
    kSkylightObj = 160,
    kSkylightPiece165Obj = 165,  // a custom skylight definition's piece of its own kind
    kDormerObj = 166,
    kCeilingObj = 185,
    kWallCapObj = 190,
    kOldTextObj = 200,         // read from older files only; becomes a standard text
    kDimensionLabelObj = 201,  // the dimension information object; never stored as a record
    kOpeningPiece900Obj = 900,
    kGroupObj = 1000,
};

// Group subtypes.
enum GroupSubtype : int32_t {
    kCabinetGroup = 136,
    // Floor-like pieces carry a base elevation of their own; flips do not
    // descend into it.
    kElevatedPieceGroup = 170,
    kCeilingGroup = 185,
    kMeshGroup = 194,
};

// Kinds of a 2D shape (its subtype).
enum DetailShapeKind : int32_t {
    kDetailShapeOval = 2,
    kDetailShapePolygon = 3,
    kDetailShapeArc = 5,
    kDetailShapeLine = 6,
    kDetailShapePoint = 301,  // only while an imported point record is read
};

// Subtype of a wall that stands outside (it gets a footing outline); on the
// foundation plan alone it is a foundation perimeter, cut out of the ground.
constexpr int32_t kExteriorWallSubtype = 54;

// Subtypes of 3D pieces that the scene build and the renderers tell apart.
enum PieceSubtype : int32_t {
    kWindowGlassSubtype = 17,     // an attachment piece (158) that is a window's glass
    kWallSolidSubtype = 140,      // solid (10): the body of a wall
    kOwnPicturePlantSubtype = 153,  // plant (28) drawn from the user's own picture
    kGlassPieceSubtype = 158,     // imported solid (15) with its own opacity
    kPoolOutlineSubtype = 171,    // elevated piece (170): the outline of a pool
    kGridPlaneSubtype = 173,      // solid (10): a grid plane that gathers all its patches
    kSunkenFloorSubtype = 177,    // floor whose pieces take its elevation, like 170
    kWallCapSubtype = 190,        // a wall piece drawn as the wall's cap
    kFireplacePieceSubtype = 30000,  // a surface of a fireplace the fireplace tool built
};

// Ceiling styles (a ceiling's subtype).
enum CeilingStyle : int32_t {
    kTrayCeiling = 3,  // flat, stepped or slanted by its parameters
    kBarrelCeiling = 180,
    kDomeCeiling = 181,
    kBeamCeiling = 182,
    kGableCeiling = 186,
    kHipCeiling = 187,
};

// Subtypes of a ceiling's pieces (solids, 10). The renderer draws surfaces
// (183) in a pass of their own, with the masks (184) of the same floor and
// elevation cut out of them through the stencil.
enum CeilingPieceSubtype : int32_t {
    kBarrelBodySubtype = 180,
    kDomeSubtype = 181,
    kCeilingBeamSubtype = 182,
    kCeilingSurfaceSubtype = 183,
    kCeilingMaskSubtype = 184,
    kTrayRimSubtype = 185,
    kCeilingSlopeSubtype = 186,  // a gable ceiling's face, a slanted tray's band
    kHipCeilingFaceSubtype = 187,
    kBarrelEndCapSubtype = 188,
};

struct Poinz {
    Poinz* prev;
    int16_t kind;
    uint8_t selected;
    uint8_t detectable;
    uint8_t locked;
    Vector3 inTangent;
    Vector3 position;
    Vector3 outTangent;
    Vector3 extraVector;
    Objex* owner;
    int32_t leftTextureID;
    int32_t rightTextureID;
    float textureU;
    float textureV;
    float lengthAlongRing;
    float ringLength;
    RGBColor leftColor;
    RGBColor rightColor;
    float segmentBaseElevation;
    int32_t topStyle;
    int16_t dimensionMethod;
    int16_t dimensionFlipped;
    int32_t segmentFlags;
    intptr_t leftTrim;   // walls: owned trim record; other kinds: a plain value
    intptr_t rightTrim;
    float startHeight;
    float pitchA;
    float pitchB;
    float endHeight;
    float heightD;
    int32_t pointSpareLong;
    int16_t pointSpareShort;
    ShortPoint leftTextureScale;
    ShortPoint rightTextureScale;
    uint32_t pointID;
    Poinz* next;
    // Points live in the model's pool (record_pool.h): freed only by DisposePoint
    // and the deleting functions, never by delete.
    static void operator delete(void*) = delete;
};

struct Objex {
    Objex* prev;
    int16_t type;
    uint8_t closed;
    uint8_t visible;
    RGBColor fillColor;
    RGBColor altColor;
    RGBColor penColor;
    float penWidth;
    int16_t penStyle;
    int16_t fillPattern;
    FloatRect bounds;
    Float3DRect bounds3D;
    Poinz* firstPoint;
    Objex* firstChild;
    Objex* parent;
    Objex* firstCompanion;
    Layer* layer;
    void* typeData;
    int16_t ringCount;
    int32_t pointCount;
    uint8_t capped;
    int16_t capDirection;
    int32_t textureID;
    FloatRect uvBounds;
    FloatRect uvFrame;
    int16_t uvPlane;
    uint8_t needsRender;
    float plantAge;
    void* sourceObject;
    Poinz* sourcePoint;
    intptr_t ownerToolID;
    PlantInfo* plantInfo;
    int32_t subtype;
    int32_t textureID2;
    int32_t textureID3;
    RGBColor color2;
    RGBColor color3;
    float baseElevation;
    uint8_t followsTerrain;
    int32_t textureID4;
    RGBColor color4;
    int32_t textureID5;
    RGBColor color5;
    ShortPoint textureScale2;
    ShortPoint textureScale3;
    ShortPoint textureScale4;
    ShortPoint textureScale5;
    ShortPoint textureScale1;
    int32_t planBits;
    float param1;
    float param2;
    float param3;
    float param4;
    float param5;
    int32_t optionFlags;
    intptr_t optionValue;  // text objects: owned text style block; other kinds: a plain value
    char* name;
    QPainterPath* pathObject;
    uint32_t objectID;
    uint8_t explicitUV;
    float spareFloat;
    int32_t spareLong;
    Objex* next;

    // Not part of the design: the last point of the list, kept so that appending
    // does not walk the list. Only a hint; see AppendPointToObject.
    Poinz* lastPointHint;
    // Not part of the design: the built 3D pieces are owed; FirstBuilt3DPiece
    // (a door's or window's frame: FirstFramePiece) builds them (type_data.h).
    uint8_t piecesPending;
    // Not part of the design: for a wall that owes its pieces, the document's
    // counters before they were counted (the pieces take the identifiers an
    // eager build gave them) and which kept build state they are made in
    // (type_data.h, OwedBuildState).
    uint32_t owedObjectID;
    uint32_t owedPointID;
    uint32_t owedState;
    // Objects live in the model's pool too: freed only by DeleteObj.
    static void operator delete(void*) = delete;
};

struct LayerBoxIndex;
struct LayerBoxIndexDeleter {
    void operator()(LayerBoxIndex* index) const;
};

struct Layer {
    Layer* prev;
    char name[256];
    uint8_t visible;
    uint8_t active;
    Objex* firstObject;
    float height;
    Layer* next;

    // Not part of the design: the last top-level object, a hint for appending.
    Objex* lastObjectHint;
    // Not part of the design: the grid of its objects' boxes that a redraw
    // of part of the plan uses (layer_box_index.h); made on first use.
    std::unique_ptr<LayerBoxIndex, LayerBoxIndexDeleter> boxIndex;
};

// ---- creation and linking ----

Objex* CreateObject(int16_t type, uint8_t closed, uint8_t visible, const RGBColor& fillColor,
                    const RGBColor& penColor, float penWidth, int16_t penStyle, int16_t fillPattern,
                    const FloatRect& bounds, Poinz* firstPoint, Objex* firstChild, Objex* parent,
                    Layer* layer, void* typeData);
// The object a reader makes before it reads the object's fields into it:
// CreateObject(0, 1, 1, kReadObjectFill, black, 1.0f, 6, 0, FloatRect{},
// nullptr, nullptr, nullptr, layer, nullptr), without the arguments.
inline constexpr RGBColor kReadObjectFill{0xFFFF, 0xFFFF, 0xFFFF};
Objex* CreateReadObject(Layer* layer);
// CreateReadObject for a reader that reads the header first, with
// ReadNewObjectInfo: the header's fields are left unset, so that the read
// writes each byte of them once. Nothing may look at the object before.
Objex* CreateHeaderReadObject(Layer* layer);
// The header's fields of an object from CreateHeaderReadObject, as
// CreateReadObject sets them (padding zero), for a read that does not write
// them all.
void SetReadObjectHeaderFields(Objex* object, const DocState* settings);

Poinz* CreatePoint(int16_t kind, uint8_t selected, uint8_t locked, float inX, float inY, float inZ,
                   float x, float y, float z, float outX, float outY, float outZ, float extraX,
                   float extraY, float extraZ, Objex* owner);

// A point at a position with straight (all-zero) tangents.
Poinz* CreatePointAt(float x, float y, float z, Objex* owner);
// A point as CreatePoint with every value zero makes it, appended to `owner`
// as AppendPointToObject appends one (for readers that fill it in); null
// without a document or memory.
Poinz* AppendNewPoint(Objex* owner);

void AppendPointToObject(Poinz* point, Objex* object);
void InsertPointInObject(Poinz* point, Objex* object, Poinz* after);
void InsertPointInObjectAndUpdatePointInfo(Poinz* point, Objex* object, Poinz* after);
// Takes a point out of its object's list without freeing it (the caller links
// it elsewhere or frees it); the point count drops by one.
void UnlinkPoint(Objex* object, Poinz* point);

Layer* CreateLayer(const char* name, uint8_t visible, uint8_t active, Objex* firstObject);
void AppendObjectToLayer(Objex* object, Layer* layer);
void AppendLayerToDocument(Layer* layer);
void UnlinkLayer(Layer* layer);

// Appends an object to a child list (parent's firstChild chain) and sets parent and layer.
void AppendChildToObject(Objex* child, Objex* parent);

// Last record of a list.
Objex* LastObjectInList(Objex* first);
Poinz* LastPoint(Objex* object);

// ---- freeing ----
// Objects are freed only by DeleteObj (deleting.h), which frees everything they own.
// Frees a point record (not linked anywhere any more).
void DisposePoint(Poinz* point);
// Frees every object of a layer (DeleteObj) and then the layer; the layer must
// already be out of the document's list.
void DisposeLayer(Layer* layer);
// Clears every list hint that names the object; called before it is freed.
void ForgetObjectHints(const Objex* object);
// Sets an object's name (copied; allocated with its length + 5 bytes); null clears it.
void SetObjectName(Objex* object, const char* name);
// Frees the object's plan path (owned by the object) and clears the link; the
// path type is only declared here, so callers must not delete it themselves.
void DisposeObjectPath(Objex* object);

// ---- lookups over the current document ----
Layer* GetLayerFromName(const char* name);
float GetLayerAbsBaseHeight(const Layer* layer);
Objex* GetRootObject(Objex* object);
Objex* GetObjectFromObjectID(uint32_t objectID);
Objex* GetObjectFromPointID(uint32_t pointID);
Poinz* GetPointFromPointID(uint32_t pointID);
Objex* FindObjectWithID(uint32_t objectID);

// ---- small tests and helpers ----
// A professional tool's mesh group (a group of subtype kMeshGroup); false for null.
bool IsMeshGroup(const Objex* object);
void Point2Rect(float x1, float y1, float x2, float y2, FloatRect* out);
bool StillDown();
bool CanObjectTypeBeSelected();
bool IsObjectSymbolEditorObject(Objex* object);
bool IsObjectSectionDetailObject(Objex* object);
int GetCurrentView();
// What GetCurrentView answers for the plan seen from above, and the first and
// last of the four elevations.
constexpr int kCurrentViewTop = 5149;
constexpr int kCurrentViewFirstElevation = 5151;
constexpr int kCurrentViewLastElevation = 5154;
// The first selected group of the current layer that is an imported mesh (when
// meshAllowed) or whose first child is an imported solid piece; null when none.
Objex* GetFirstSelectedFgObject(bool meshAllowed);

// An enhanced text object keeps its frame as four points and its minimum width
// and height in param2 and param3: widens the frame to them and recomputes the
// bounds.
void AdjustEnhancedTextObjectSize(Objex* object);

// True for the kinds that hang on their parent rather than being grouped with it.
// Inline: a read asks for every child of every wall.
inline bool IsAttachmentType(int16_t type)
{
    switch (type) {
    case kDoorObj:
    case kWindowObj:
    case kDeckStepsObj:
    case kComponentObj:
    case kRoofArrowObj:
    case kAccessoryObj:
        return true;
    default:
        return false;
    }
}
// True for the text kinds, whose optionValue holds their font block's address.
bool IsTextType(int16_t type);
