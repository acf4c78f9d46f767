// A house design opened with the program's hooks: walls, roofs with nothing
// attached and doors and windows of a filler and bars build their 3D on first
// need, and the design they give then is the one the open gave when it built
// every piece as it read it; a save writes the same bytes either way.

#include "engine/construct3d/construct3d_hooks.h"
#include "engine/construct3d/roofs.h"
#include "engine/construct3d/scene_build.h"
#include "engine/construct3d/scene_list.h"
#include "engine/construct3d/wall_solids.h"
#include "engine/construct3d/plane_records.h"
#include "engine/fileformats/document_file.h"
#include "engine/fileformats/object_fillins.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/bounds.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/deleting.h"
#include "engine/model/dispatch.h"
#include "engine/model/owed_settings.h"
#include "engine/model/projection.h"
#include "engine/model/view_state.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/type_data.h"
#include "engine/openings3d/wall_faces.h"
#include "engine/plan/drawing_modes.h"
#include "engine/plan/plan_drawing.h"
#include "engine/plan/plan_hooks.h"
#include "engine/plan/plan_painter.h"
#include "engine/tracking/install_hooks.h"
#include "engine/tracking/wall_attachments.h"
#include "tests/engine/tracking/wall_fixture.h"

#include <QImage>
#include <QPainter>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string Floats(std::initializer_list<float> values)
{
    std::string text;
    char buffer[32];
    for (const float value : values) {
        std::snprintf(buffer, sizeof buffer, " %a", static_cast<double>(value));
        text += buffer;
    }
    return text;
}

std::string Box(const FloatRect& r) { return Floats({r.floatLeft, r.floatTop, r.floatRight, r.floatBottom}); }
std::string Box(const Float3DRect& r)
{
    return Floats({r.floatLeft, r.floatTop, r.floatBack, r.floatRight, r.floatBottom, r.floatFront});
}

// An object as the tests compare it: kind, boxes, parameters, points with
// their texture coordinates, then its children and its built pieces. The
// identifiers are left out: a piece built later draws later ones.
void Describe(const Objex* object, int depth, std::string* out)
{
    if (depth > 8)
        return;
    *out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + "type " + std::to_string(object->type) + "/" +
            std::to_string(object->subtype) + " box" + Box(object->bounds) + " 3d" + Box(object->bounds3D) +
            " uv" + Box(object->uvBounds) + Box(object->uvFrame) + " params" +
            Floats({object->param1, object->param2, object->param3, object->param4, object->param5}) + "\n";
    for (const Poinz* p = object->firstPoint; p; p = p->next)
        *out += std::string(static_cast<std::size_t>(depth) * 2 + 1, ' ') + "point" +
                Floats({p->position.x, p->position.y, p->position.z, p->lengthAlongRing, p->ringLength}) + " uv" +
                Floats({p->textureU, p->textureV}) + " tex " +
                std::to_string(p->leftTextureID) + "/" + std::to_string(p->rightTextureID) + "\n";
    for (const Objex* child = object->firstChild; child; child = child->next)
        Describe(child, depth + 1, out);
    for (const Objex* piece = FirstBuilt3DPiece(object); piece; piece = piece->next)
        Describe(piece, depth + 1, out);
    for (const Objex* piece = FirstFramePiece(object); piece; piece = piece->next) {
        *out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + "frame colours " +
                std::to_string(piece->fillColor.red) + "/" + std::to_string(piece->penColor.red) + "\n";
        Describe(piece, depth + 1, out);
    }
}

std::string DescribeDesign(const DocumentModel* document)
{
    std::string out;
    for (Layer* layer = document->itsLayers; layer; layer = layer->next)
        for (const Objex* object = layer->firstObject; object; object = object->next)
            Describe(object, 0, &out);
    Float3DRect all = EmptyBounds3D();
    GetAllSpecialLayers3DBounds(document->itsLayers, false, &all, false);
    return out + "design 3d" + Box(all) + "\n";
}

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class OpenHouseTest : public WallTest {
protected:
    void SetUp() override
    {
        WallTest::SetUp();
        InstallConstruct3DHooks();
        InstallOpenings3DHooks();
        InstallTrackingHooks();
        InstallPlanViewHooks();
        const std::string stem = ::testing::TempDir() + "open_house_" + std::to_string(::getpid());
        path_ = stem + ".dsp";
        savedPath_ = stem + "_saved.dsp";
    }
    void TearDown() override
    {
        std::error_code error;
        std::filesystem::remove(path_, error);
        std::filesystem::remove(savedPath_, error);
        WallTest::TearDown();
    }

    Objex* Outline(int16_t type, bool closed, std::vector<std::pair<float, float>> points)
    {
        Objex* object = CreateObject(type, closed ? 1 : 0, 1, RGBColor{65535, 65535, 65535}, RGBColor{}, 1.0f, 6,
                                     0, FloatRect{}, nullptr, nullptr, nullptr, doc->itsCurLayer, nullptr);
        for (const auto& [x, z] : points)
            AppendPointToObject(CreatePointAt(x, 0.0f, z, object), object);
        return object;
    }

    // One house per roof style in a row: four walls with a door or window
    // each, a wall dimension, a room, a dimension, the roof and a text; the
    // last roof is turned the other way round.
    void MakeHouses()
    {
        Layer* layer = doc->itsCurLayer;
        const int32_t styles[] = {kHipRoof,           kGableRoof,        kHipGableRoof,
                                  kGableConnectorRoof, kHipConnectorRoof, kCrossConnectorRoof};
        constexpr float kSide = 150.0f;
        int house = 0;
        for (const int32_t style : styles) {
            const float x = static_cast<float>(house) * 200.0f;
            const float z = static_cast<float>(house % 2) * 37.0f;
            std::vector<std::pair<float, float>> corners = {{x, z}, {x + kSide, z}, {x + kSide, z + kSide},
                                                            {x, z + kSide}};
            for (int side = 0; side < 4; ++side) {
                const auto [x1, z1] = corners[static_cast<std::size_t>(side)];
                const auto [x2, z2] = corners[static_cast<std::size_t>((side + 1) % 4)];
                Objex* wall = Outline(kWallObj, false, {{x1, z1}, {x2, z2}});
                wall->penWidth = 6.0f;
                for (Poinz* p = wall->firstPoint; p; p = p->next) {
                    p->leftTrim = reinterpret_cast<intptr_t>(NewWallSideRecord(false));
                    p->rightTrim = reinterpret_cast<intptr_t>(NewWallSideRecord(false));
                }
                Attach(wall, 0, side % 2 == 0 ? kDoorObj : kWindowObj, 50.0f, 30.0f);
                if (side == 0)
                    Attach(wall, 0, kComponentObj, 110.0f, 2.0f, 80.0f, kWallDimensionComponent, true);
                AppendObjectToLayer(wall, layer);
            }
            AppendObjectToLayer(Outline(kFloorObj, true, corners), layer);
            AppendObjectToLayer(Outline(kDimensionObj, false, {{x, z - 20}, {x + kSide, z - 20}}), layer);
            std::vector<std::pair<float, float>> eaves = {{x - 10, z - 10}, {x + kSide + 10, z - 10},
                                                          {x + kSide + 10, z + kSide + 10}, {x - 10, z + kSide + 10}};
            if (house == 5)
                std::swap(eaves[1], eaves[3]);
            Objex* roof = Outline(kRoofObj, true, eaves);
            roof->textureID = style;
            roof->penWidth = 6.0f + static_cast<float>(house);
            AppendObjectToLayer(roof, layer);
            Objex* text = Outline(kStandardTextObj, false, {{x + 40, z + 70}});
            text->typeData = std::strcpy(new char[8], "Kitchen");
            AppendObjectToLayer(text, layer);
            ++house;
        }
        // A roof of too few points, which builds nothing.
        AppendObjectToLayer(Outline(kRoofObj, true, {{0, 400}, {100, 400}, {100, 500}}), layer);
        ASSERT_EQ(KeyFileWrite(path_.c_str(), 1), 1);
    }

    std::vector<Objex*> Roofs() const
    {
        std::vector<Objex*> roofs;
        for (Layer* layer = doc->itsLayers; layer; layer = layer->next)
            for (Objex* object = layer->firstObject; object; object = object->next)
                if (object->type == kRoofObj)
                    roofs.push_back(object);
        return roofs;
    }

    // How a row's opening is made; the first six have frames of a filler
    // and bars, the last two leaves or shapes.
    struct OpeningRow {
        int16_t type, style, rows, columns;
        float elevation;
        uint8_t flipped;
        float thickness;
        bool owable;
    };
    static constexpr OpeningRow kOpeningRows[] = {
        {kDoorObj, kDoorwayStyle, 0, 0, 0.0f, 0, 6.0f, true},
        {kDoorObj, kDoorwayStyle, 0, 0, 12.0f, 1, 10.0f, true},
        {kDoorObj, kSlidingDoorStyle, 0, 0, 0.0f, 0, 6.0f, true},
        {kDoorObj, kSlidingDoorStyle, 2, 1, 0.0f, 1, 8.0f, true},
        {kWindowObj, kRectangularWindowStyle, 0, 0, 30.0f, 0, 6.0f, true},
        {kWindowObj, kRectangularWindowStyle, 3, 2, 30.0f, 1, 6.0f, true},
        {kDoorObj, kHingedDoorStyle, 0, 0, 0.0f, 0, 6.0f, false},
        {kWindowObj, kFirstArchedWindowStyle, 0, 0, 30.0f, 0, 6.0f, false},
    };

    // One wall per row, each with its opening, and a wall dimension on the first.
    void MakeOpenings()
    {
        Layer* layer = doc->itsCurLayer;
        float x = 0.0f;
        for (const OpeningRow& row : kOpeningRows) {
            Objex* wall = Outline(kWallObj, false, {{x, 0}, {x + 120, 0}, {x + 120, 90}});
            wall->penWidth = row.thickness;
            for (Poinz* p = wall->firstPoint; p; p = p->next) {
                p->leftTrim = reinterpret_cast<intptr_t>(NewWallSideRecord(false));
                p->rightTrim = reinterpret_cast<intptr_t>(NewWallSideRecord(false));
            }
            AttachmentRecord* record = Record(Attach(wall, 0, row.type, 50.0f, 30.0f, 70.0f));
            record->style = row.style;
            record->horizontalDividers = row.rows;
            record->verticalDividers = row.columns;
            record->elevation = row.elevation;
            record->flipped = row.flipped;
            if (x == 0.0f)
                Attach(wall, 0, kComponentObj, 100.0f, 2.0f, 80.0f, kWallDimensionComponent, true);
            AppendObjectToLayer(wall, layer);
            x += 200.0f;
        }
        ASSERT_EQ(KeyFileWrite(path_.c_str(), 1), 1);
    }

    // The doors and windows of the current layer, in layer order.
    std::vector<Objex*> Openings() const
    {
        std::vector<Objex*> openings;
        for (Objex* wall = doc->itsCurLayer->firstObject; wall; wall = wall->next)
            for (Objex* child = wall->firstChild; child; child = child->next)
                if (child->type == kDoorObj || child->type == kWindowObj)
                    openings.push_back(child);
        return openings;
    }

    // The 3D scene of every wall with its openings: each plane object's
    // owner (by place in the layer), kind, polygons and first vertex.
    std::string DescribeScene()
    {
        std::vector<const Objex*> owners;
        for (Objex* wall = doc->itsCurLayer->firstObject; wall; wall = wall->next) {
            owners.push_back(wall);
            for (Objex* child = wall->firstChild; child; child = child->next)
                owners.push_back(child);
        }
        const auto shown = gShellServices.IsLiveViewVisible;
        gShellServices.IsLiveViewVisible = [] { return true; };
        for (Objex* wall = doc->itsCurLayer->firstObject; wall; wall = wall->next)
            RenderSingleObject(wall);
        gShellServices.IsLiveViewVisible = shown;
        std::string out;
        for (const PlaneObject* p = gGLPlaneObjects.first; p; p = p->next) {
            const auto owner = std::find(owners.begin(), owners.end(), p->actualObject);
            int polygons = 0;
            for (const Plane* plane = p->firstPlane; plane; plane = plane->next)
                ++polygons;
            out += "owner " + std::to_string(owner - owners.begin()) + " kind " + std::to_string(p->planeKind) +
                   " code " + std::to_string(p->surfaceCode) + " polygons " + std::to_string(polygons);
            if (p->firstPlane && p->firstPlane->vertexCount > 0)
                out += Floats({p->firstPlane->vertices[0].x, p->firstPlane->vertices[0].y,
                               p->firstPlane->vertices[0].z});
            out += "\n";
        }
        DeleteAllRendererObjects();
        return out;
    }

    // Walls of the houses and a few more shapes: closed, three points, a
    // footing depth, exterior walls with a footing, top styles that make one to
    // three caps a side.
    void AddWallShapes(Layer* layer)
    {
        struct Shape {
            std::vector<std::pair<float, float>> points;
            bool closed;
            int32_t subtype, style;
            float depth;
        };
        const Shape shapes[] = {
            {{{0, 600}, {300, 600}, {300, 800}, {0, 800}}, true, kExteriorWallSubtype, 0, 0.5f},
            {{{400, 600}, {700, 600}, {700, 750}}, false, kExteriorWallSubtype, 1, 0.0f},
            {{{800, 600}, {1000, 620}, {1100, 800}}, false, 0, 4, 0.25f},
            {{{1200, 600}, {1400, 600}, {1400, 700}, {1250, 760}}, true, 0, 8, 0.0f},
        };
        for (const Shape& shape : shapes) {
            Objex* wall = CreateObject(kWallObj, shape.closed ? 1 : 0, 1, RGBColor{65535, 65535, 65535}, RGBColor{},
                                       8.0f, 6, 0, FloatRect{}, nullptr, nullptr, nullptr, layer, nullptr);
            for (const auto& [x, z] : shape.points) {
                Poinz* p = CreatePointAt(x, 0.0f, z, wall);
                p->leftTrim = reinterpret_cast<intptr_t>(NewWallSideRecord(false));
                p->rightTrim = reinterpret_cast<intptr_t>(NewWallSideRecord(false));
                p->topStyle = shape.style;
                p->startHeight = 96.0f;
                p->endHeight = 120.0f;
                p->heightD = 140.0f;
                p->pitchA = 6.0f;
                p->pitchB = 8.0f;
                AppendPointToObject(p, wall);
            }
            wall->subtype = shape.subtype;
            wall->param3 = shape.depth;
            wall->param4 = 16.0f;
            Attach(wall, 0, kWindowObj, 60.0f, 30.0f);
            AppendObjectToLayer(wall, layer);
        }
    }

    std::string path_;
    std::string savedPath_;
};

TEST_F(OpenHouseTest, RoofsBuiltOnFirstNeedGiveTheDesignTheOpenGaveWhenItBuiltThemAsItRead)
{
    MakeHouses();

    // Built as read: the design, and a save made before anything else.
    std::string eagerSave, eagerDesign;
    {
        ScopedBuilt3DPiecesNow now;
        ASSERT_EQ(KeyFileRead(path_.c_str()), 1);
        for (const Objex* roof : Roofs())
            EXPECT_EQ(roof->piecesPending, 0);
        ASSERT_EQ(KeyFileWrite(savedPath_.c_str(), 1), 1);
        eagerSave = FileBytes(savedPath_);
        eagerDesign = DescribeDesign(doc);
    }

    // Opened as the program opens: the roofs owe their pieces, the save
    // writes the same bytes, and the pieces built on first need are the same.
    ASSERT_EQ(KeyFileRead(path_.c_str()), 1);
    const std::vector<Objex*> roofs = Roofs();
    ASSERT_EQ(roofs.size(), 7u);
    for (const Objex* roof : roofs) {
        EXPECT_EQ(roof->piecesPending, 1);
        EXPECT_EQ(roof->typeData, nullptr);
    }
    ASSERT_EQ(KeyFileWrite(savedPath_.c_str(), 1), 1);
    EXPECT_EQ(FileBytes(savedPath_), eagerSave);
    EXPECT_EQ(DescribeDesign(doc), eagerDesign);
    for (const Objex* roof : roofs)
        EXPECT_EQ(roof->piecesPending, 0);
    EXPECT_NE(FirstBuilt3DPiece(roofs.front()), nullptr);
}

// A roof edited before its pieces were asked for builds them then, once;
// one asked for again is not built again.
TEST_F(OpenHouseTest, ARoofOwingItsPiecesBuildsThemOnceWhenEditedOrAskedFor)
{
    MakeHouses();
    ASSERT_EQ(KeyFileRead(path_.c_str()), 1);
    std::vector<Objex*> roofs = Roofs();
    ASSERT_GE(roofs.size(), 2u);

    Objex* edited = roofs[0];
    edited->penWidth = 9.0f;
    Update3DRoof(edited);
    EXPECT_EQ(edited->piecesPending, 0);
    ASSERT_NE(edited->typeData, nullptr);

    Objex* asked = roofs[1];
    Objex* first = FirstBuilt3DPiece(asked);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(FirstBuilt3DPiece(asked), first);
    for (const Objex* piece = first; piece; piece = piece->next)
        EXPECT_EQ(piece->sourceObject, asked);
}

// Doors and windows of a filler and bars owe their frames after a read; the
// scene built first (its pieces and the trims that name their opening), then
// the design, are those of a read that built every frame, and a save right
// after the open writes the same bytes (the counters moved as the builds
// would move them).
TEST_F(OpenHouseTest, FramesOwedByAReadAreTheFramesTheReadBuilt)
{
    MakeOpenings();
    std::string eagerSave, eagerScene, eagerDesign;
    {
        ScopedBuilt3DPiecesNow now;
        ASSERT_EQ(KeyFileRead(path_.c_str()), 1);
        for (const Objex* opening : Openings()) {
            EXPECT_EQ(opening->piecesPending, 0);
            EXPECT_NE(static_cast<const AttachmentRecord*>(opening->typeData)->frameList, nullptr);
        }
        ASSERT_EQ(KeyFileWrite(savedPath_.c_str(), 1), 1);
        eagerSave = FileBytes(savedPath_);
        eagerScene = DescribeScene();
        eagerDesign = DescribeDesign(doc);
    }
    ASSERT_NE(eagerScene.find("owner 1 "), std::string::npos);

    ASSERT_EQ(KeyFileRead(path_.c_str()), 1);
    const std::vector<Objex*> openings = Openings();
    ASSERT_EQ(openings.size(), std::size(kOpeningRows));
    for (std::size_t i = 0; i < openings.size(); ++i) {
        const bool owed = kOpeningRows[i].owable;
        EXPECT_EQ(openings[i]->piecesPending, owed ? 1 : 0) << i;
        EXPECT_EQ(static_cast<const AttachmentRecord*>(openings[i]->typeData)->frameList == nullptr, owed) << i;
    }
    ASSERT_EQ(KeyFileWrite(savedPath_.c_str(), 1), 1);
    EXPECT_EQ(FileBytes(savedPath_), eagerSave);
    EXPECT_EQ(DescribeScene(), eagerScene);
    for (const Objex* opening : openings)
        EXPECT_EQ(opening->piecesPending, 0);
    EXPECT_EQ(DescribeDesign(doc), eagerDesign);
}

// Everything a wall's pieces are: each piece with its identifiers, cap
// direction, plan box and points, the footing outline the same way, and the
// wall's own boxes and elevation.
std::string DescribeWallPieces(const Objex* wall)
{
    std::string out = "wall box" + Box(wall->bounds) + " 3d" + Box(wall->bounds3D) + " base" +
                      Floats({wall->baseElevation}) + "\n";
    auto piece = [&](const char* what, const Objex* p) {
        out += std::string(what) + " id " + std::to_string(p->objectID) + " type " + std::to_string(p->type) + "/" +
               std::to_string(p->subtype) + " rings " + std::to_string(p->ringCount) + " cap " +
               std::to_string(p->capDirection) + "/" + std::to_string(p->capped) + " plan " +
               std::to_string(p->planBits) + " pen" + Floats({p->penWidth, p->baseElevation, p->plantAge}) +
               " box" + Box(p->bounds) + " 3d" + Box(p->bounds3D) + " uv" + Box(p->uvBounds) + Box(p->uvFrame) +
               " source " + std::to_string(p->sourceObject == wall) + "\n";
        for (const Poinz* q = p->firstPoint; q; q = q->next)
            out += " point " + std::to_string(q->pointID) +
                   Floats({q->position.x, q->position.y, q->position.z, q->textureU, q->textureV,
                           q->lengthAlongRing, q->ringLength}) +
                   "\n";
    };
    for (const Objex* p = FirstBuilt3DPiece(wall); p; p = p->next)
        piece("piece", p);
    for (const Objex* p = WallFootingOutline(wall); p; p = p->next)
        piece("footing", p);
    return out;
}

// Walls read as the program reads owe their solid, caps and footing; what
// first need builds is, wall by wall, what the read built with everything
// built as read (identifiers included), although the view and the settings
// changed in between; the scene, a save and the design are the same too.
TEST_F(OpenHouseTest, WallsOwingTheirPiecesBuildWhatTheReadBuiltWhateverChangedSince)
{
    AddWallShapes(doc->itsCurLayer);
    MakeHouses();
    auto walls = [&] {
        std::vector<Objex*> found;
        for (Objex* object = doc->itsCurLayer->firstObject; object; object = object->next)
            if (object->type == kWallObj)
                found.push_back(object);
        return found;
    };
    std::vector<std::string> eagerWalls;
    std::string eagerSave, eagerScene, eagerDesign, eagerSaveAfter;
    uint32_t eagerObjects = 0, eagerPoints = 0;
    {
        ScopedBuilt3DPiecesNow now;
        ASSERT_EQ(KeyFileRead(path_.c_str()), 1);
        eagerObjects = CurrentDocState()->nextObjectID;
        eagerPoints = CurrentDocState()->nextPointID;
        for (const Objex* wall : walls()) {
            EXPECT_EQ(wall->piecesPending, 0);
            eagerWalls.push_back(DescribeWallPieces(wall));
        }
        ASSERT_EQ(KeyFileWrite(savedPath_.c_str(), 1), 1);
        eagerSave = FileBytes(savedPath_);
        eagerScene = DescribeScene();
        eagerDesign = DescribeDesign(doc);
        ASSERT_EQ(KeyFileWrite(savedPath_.c_str(), 1), 1);
        eagerSaveAfter = FileBytes(savedPath_);
    }
    ASSERT_EQ(eagerWalls.size(), 4u + 6u * 4u);

    ASSERT_EQ(KeyFileRead(path_.c_str()), 1);
    EXPECT_EQ(CurrentDocState()->nextObjectID, eagerObjects);
    EXPECT_EQ(CurrentDocState()->nextPointID, eagerPoints);
    const std::vector<Objex*> read = walls();
    ASSERT_EQ(read.size(), eagerWalls.size());
    for (const Objex* wall : read) {
        EXPECT_EQ(wall->piecesPending, 1);
        EXPECT_EQ(wall->typeData, nullptr);
        EXPECT_EQ(wall->firstCompanion, nullptr);
    }
    ASSERT_EQ(KeyFileWrite(savedPath_.c_str(), 1), 1);
    EXPECT_EQ(FileBytes(savedPath_), eagerSave);

    // Turn the view and change what a build reads; the owed pieces are
    // built in the read's.
    DocState* settings = CurrentDocState();
    const DocState kept = *settings;
    const float cosA = gCosXAngle, sinA = gSinXAngle, cosB = gCosYAngle, sinB = gSinYAngle;
    SetUpForRotationAboutArbitraryAxis(35.0f, 120.0f, &gCosXAngle, &gSinXAngle, &gCosYAngle, &gSinYAngle, 0);
    settings->penWidth = static_cast<int16_t>(settings->penWidth + 3);
    settings->currentPlan = settings->currentPlan == 1 ? 2 : 1;
    settings->viewOrientation = 3;
    settings->zoom = 2.5f;
    const DocState changed = *settings;
    const float turnedCos = gCosXAngle;
    std::vector<std::string> owedWalls;
    for (const Objex* wall : read)
        owedWalls.push_back(DescribeWallPieces(wall));
    // The builds leave the settings and the view as they found them.
    EXPECT_EQ(settings->zoom, changed.zoom);
    EXPECT_EQ(settings->penWidth, changed.penWidth);
    EXPECT_EQ(settings->currentPlan, changed.currentPlan);
    EXPECT_EQ(settings->viewOrientation, changed.viewOrientation);
    EXPECT_EQ(settings->nextObjectID, changed.nextObjectID);
    EXPECT_EQ(settings->nextPointID, changed.nextPointID);
    EXPECT_EQ(gCosXAngle, turnedCos);
    *settings = kept;
    gCosXAngle = cosA;
    gSinXAngle = sinA;
    gCosYAngle = cosB;
    gSinYAngle = sinB;
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i]->piecesPending, 0);
        EXPECT_EQ(owedWalls[i], eagerWalls[i]) << "wall " << i;
    }
    EXPECT_EQ(DescribeScene(), eagerScene);
    EXPECT_EQ(DescribeDesign(doc), eagerDesign);
    ASSERT_EQ(KeyFileWrite(savedPath_.c_str(), 1), 1);
    EXPECT_EQ(FileBytes(savedPath_), eagerSaveAfter);
}

// The readers of a wall's pieces find them through first need: the plan, the
// scene and the design's boxes of an open that built nothing are those of one
// that built everything.
TEST_F(OpenHouseTest, TheSceneAndTheBoxesOfOwedWallsAreThoseOfBuiltOnes)
{
    AddWallShapes(doc->itsCurLayer);
    MakeHouses();
    std::string eagerScene, eagerBoxes;
    auto boxes = [&] {
        FloatRect plan = EmptyBounds();
        GetAllLayersBounds(doc->itsLayers, false, &plan, false, true);
        FloatRect stored = EmptyBounds();
        GetAllLayersObjBounds(doc->itsLayers, false, &stored, false, true);
        Float3DRect solid = EmptyBounds3D();
        GetAllLayersObj3DBounds(doc->itsLayers, false, &solid, false);
        return Box(plan) + Box(stored) + Box(solid);
    };
    // The plan drawn whole, zoomed out so that every wall shows.
    auto plan = [&](const RECT* dirty) {
        const float zoom = std::exchange(CurrentDocState()->zoom, 0.25f);
        QImage image(500, 300, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            ScopedPlanPainter scoped(&painter);
            DrawAllLayers(doc->itsLayers, dirty, kDrawAll, nullptr);
            FlushPlanLines();
        }
        CurrentDocState()->zoom = zoom;
        return image;
    };
    // A corner of the page, then the whole page.
    const RECT corner{0, 0, 90, 60};
    QImage eagerCorner, eagerPlan;
    {
        ScopedBuilt3DPiecesNow now;
        ASSERT_EQ(KeyFileRead(path_.c_str()), 1);
        eagerCorner = plan(&corner);
        eagerPlan = plan(nullptr);
        eagerScene = DescribeScene();
        eagerBoxes = boxes();
    }
    QImage blank(eagerPlan.size(), eagerPlan.format());
    blank.fill(Qt::white);
    ASSERT_NE(eagerPlan, blank);
    ASSERT_NE(eagerCorner, blank);
    ASSERT_EQ(KeyFileRead(path_.c_str()), 1);
    EXPECT_EQ(plan(&corner), eagerCorner);
    // The walls off the corner were told by their boxes, and still owe.
    int owing = 0, walls = 0;
    for (const Objex* object = doc->itsCurLayer->firstObject; object; object = object->next) {
        walls += object->type == kWallObj ? 1 : 0;
        owing += object->type == kWallObj && object->piecesPending ? 1 : 0;
    }
    EXPECT_GT(owing, 0);
    EXPECT_LT(owing, walls);
    EXPECT_EQ(plan(nullptr), eagerPlan);
    ASSERT_EQ(KeyFileRead(path_.c_str()), 1);
    EXPECT_EQ(DescribeScene(), eagerScene);
    ASSERT_EQ(KeyFileRead(path_.c_str()), 1);
    EXPECT_EQ(boxes(), eagerBoxes);
}

// An edit of a wall that owes its pieces builds them from the edited wall,
// as it does for any wall, and settles the debt.
TEST_F(OpenHouseTest, AnEditedWallOwingItsPiecesBuildsThemFromTheEdit)
{
    MakeHouses();
    ASSERT_EQ(KeyFileRead(path_.c_str()), 1);
    Objex* wall = doc->itsCurLayer->firstObject;
    ASSERT_EQ(wall->type, kWallObj);
    ASSERT_EQ(wall->piecesPending, 1);
    const Float3DRect read = wall->bounds3D;
    wall->firstPoint->position.x -= 25.0f;
    Update3DWall(wall);
    EXPECT_EQ(wall->piecesPending, 0);
    EXPECT_EQ(wall->owedState, 0u);
    const Objex* solid = static_cast<const Objex*>(wall->typeData);
    ASSERT_NE(solid, nullptr);
    Float3DRect box = EmptyBounds3D();
    DoGetObject3DBounds(const_cast<Objex*>(solid), false, &box, false);
    EXPECT_EQ(Box(wall->bounds3D), Box(box));
    EXPECT_EQ(box.floatLeft, read.floatLeft - 25.0f);
    EXPECT_EQ(FirstBuilt3DPiece(wall), solid);
}

// The read counts a wall's caps by its top style and its footing by its
// solid's band, and takes its box in one order of the points when no zero of
// either sign or NaN could make the order show: over a table of shapes, each
// wall read as the program reads takes the identifiers, the box and the
// pieces of one read that built it.
TEST_F(OpenHouseTest, CountedWallsTakeTheIdentifiersBoxAndPiecesOfBuiltOnes)
{
    struct Row {
        std::vector<Vector3> points;
        bool closed;
        int32_t subtype, style;
        float depth, pitchA, pitchB;
        bool owed;
        float thickness = 8.0f;
        int16_t opening = 0;  // a door or window on the first segment
        bool profiled = false;  // a trim with a profile on the first point
    };
    std::vector<Row> rows;
    const std::vector<Vector3> bent = {{0, 0, 0}, {200, 0, 20}, {300, 0, 200}};
    for (int32_t style = 0; style <= 12; ++style)
        rows.push_back({bent, false, 0, style, 0.25f, 6.0f, 8.0f, true});
    rows.push_back({bent, false, 0, 1, 0.0f, 0.0f, 0.0f, true});    // slopes that never meet
    rows.push_back({bent, false, 0, 1, 0.0f, 30.0f, 0.5f, true});   // a ridge past the segment
    rows.push_back({bent, false, 0, -3, 0.0f, 6.0f, 8.0f, true});   // no caps
    rows.push_back({{{10, 0, 10}, {90, 0, 10}, {90, 0, 70}, {10, 0, 70}}, true, 0, 1, 0.0f, 6.0f, 8.0f, true});
    rows.push_back({{{10, 0, 10}, {90, 0, 10}, {90, 0, 70}, {10, 0, 70}}, true, kExteriorWallSubtype, 5, 0.5f,
                    6.0f, 8.0f, true});
    rows.push_back({{{-40, 0, -30}, {-5, 0, -60}}, false, kExteriorWallSubtype, 0, 0.0f, 6.0f, 8.0f, true});
    rows.push_back({{{-40, 12, -30}, {-5, 12, -60}, {30, 12, -10}}, false, 0, 2, 1.0f, 6.0f, 8.0f, true});
    rows.push_back({{{50, 0, 50}}, false, 0, 0, 0.0f, 6.0f, 8.0f, true});  // one point
    // One segment, whose band is that segment's offset: across, along, slanted, of no length, far out.
    for (const std::vector<Vector3>& segment : std::vector<std::vector<Vector3>>{
             {{20, 3, 0}, {20, 9, 170}},
             {{170, 0, 33}, {-20, 0, 33}},
             {{1.25f, 0, 7.5f}, {-93.375f, 0, 61.0625f}},
             {{40, 0, 40}, {40, 0, 40}},
             {{12345.5f, 0, -9876.25f}, {12399.0f, 0, -9800.0f}}})
        rows.push_back({segment, false, 0, 3, 0.5f, 6.0f, 8.0f, true});
    // A curved wall: many short segments along an arc, open and round.
    std::vector<Vector3> arc;
    for (int i = 0; i <= 24; ++i) {
        const double turn = 3.141592653589793 * i / 24.0;
        arc.push_back({static_cast<float>(200.0 + 90.0 * std::cos(turn)), 0.0f,
                       static_cast<float>(-50.0 + 90.0 * std::sin(turn))});
    }
    rows.push_back({arc, false, 0, 0, 0.25f, 6.0f, 8.0f, true});
    rows.push_back({arc, false, kExteriorWallSubtype, 4, 0.5f, 6.0f, 8.0f, true});
    arc.pop_back();
    rows.push_back({arc, true, 0, 2, 0.0f, 6.0f, 8.0f, true});
    // Doors and windows, on walls of one segment and of three.
    rows.push_back({{{0, 0, 0}, {200, 0, 0}}, false, 0, 0, 0.0f, 6.0f, 8.0f, true, 6.0f, kDoorObj});
    rows.push_back({bent, false, kExteriorWallSubtype, 5, 0.5f, 6.0f, 8.0f, true, 6.0f, kWindowObj});
    rows.push_back({bent, false, 0, 1, 0.0f, 6.0f, 8.0f, true, 10.0f, kDoorObj});
    // No thickness, an odd one, a thin one, a negative one.
    for (const float thickness : {0.0f, 7.3f, 0.01f, -4.0f}) {
        rows.push_back({bent, false, 0, 0, 0.0f, 6.0f, 8.0f, true, thickness});
        rows.push_back({{{5, 0, 5}, {95, 0, 65}}, false, kExteriorWallSubtype, 3, 0.5f, 6.0f, 8.0f, true, thickness});
    }
    // One segment whose side falls on zero: along the depth and across it.
    rows.push_back({{{3, 0, 0}, {3, 0, 100}}, false, 0, 0, 0.0f, 6.0f, 8.0f, true, 6.0f});
    rows.push_back({{{100, 0, 4}, {0, 0, 4}}, false, kExteriorWallSubtype, 0, 0.0f, 6.0f, 8.0f, true, 8.0f});
    // A closed wall of one point, and of two.
    rows.push_back({{{50, 0, 50}}, true, 0, 0, 0.0f, 6.0f, 8.0f, true});
    rows.push_back({{{10, 0, 10}, {90, 0, 40}}, true, kExteriorWallSubtype, 1, 0.5f, 6.0f, 8.0f, true});
    // Built as read: a point at a negative zero, a trim with a profile.
    rows.push_back({{{-0.0f, 0, 10}, {90, 0, 40}}, false, 0, 0, 0.0f, 6.0f, 8.0f, false});
    rows.push_back({bent, false, 0, 0, 0.0f, 6.0f, 8.0f, false, 8.0f, 0, true});
    // Heights of both zeros: both orders of the ring start at the first
    // point's height, so their boxes agree.
    rows.push_back({{{0, -0.0f, 0}, {100, 0, 0}, {100, 0, 100}}, false, 0, 0, 0.0f, 6.0f, 8.0f, true});
    rows.push_back({{{0, 0, 0}, {100, -0.0f, 0}}, false, 0, 0, 0.0f, 6.0f, 8.0f, true});
    // Built as read: a box that is not finite, by its depth or by a band past
    // the largest float.
    const float inf = std::numeric_limits<float>::infinity();
    rows.push_back({{{0, 0, 0}, {100, 0, 0}}, false, 0, 0, inf, 6.0f, 8.0f, false});
    rows.push_back({{{0, 0, 0}, {100, 0, 0}}, false, 0, 0, -inf, 6.0f, 8.0f, false});
    rows.push_back({{{0, 0, 0}, {0, 0, 100}}, false, 0, 0, 0.0f, 6.0f, 8.0f, false, 3e38f});

    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE("row " + std::to_string(i));
        DeleteLayerObjects(doc->itsCurLayer);
        Objex* wall = CreateObject(kWallObj, row.closed ? 1 : 0, 1, RGBColor{65535, 65535, 65535}, RGBColor{},
                                   row.thickness, 6, 0, FloatRect{}, nullptr, nullptr, nullptr, doc->itsCurLayer,
                                   nullptr);
        for (const Vector3& at : row.points) {
            Poinz* p = CreatePointAt(at.x, at.y, at.z, wall);
            p->leftTrim = reinterpret_cast<intptr_t>(NewWallSideRecord(false));
            p->rightTrim = reinterpret_cast<intptr_t>(NewWallSideRecord(false));
            p->topStyle = row.style;
            p->startHeight = 96.0f;
            p->endHeight = 120.0f;
            p->heightD = 140.0f;
            p->pitchA = row.pitchA;
            p->pitchB = row.pitchB;
            AppendPointToObject(p, wall);
        }
        wall->subtype = row.subtype;
        wall->param3 = row.depth;
        wall->param4 = 16.0f;
        if (row.profiled) {
            auto* trim = reinterpret_cast<TrimRecord*>(wall->firstPoint->leftTrim);
            trim->baseKind = 65536;
            trim->baseProfile = Outline(kOpenPolygonObj, false, {{0, 0}, {1, 2}, {2, 2}});
        }
        if (row.opening)
            Attach(wall, 0, row.opening, 40.0f, 30.0f);
        AppendObjectToLayer(wall, doc->itsCurLayer);
        ASSERT_EQ(KeyFileWrite(path_.c_str(), 1), 1);

        std::string eagerWall, eagerSave;
        uint32_t eagerObjects = 0, eagerPoints = 0;
        {
            ScopedBuilt3DPiecesNow now;
            ASSERT_EQ(KeyFileRead(path_.c_str()), 1);
            eagerObjects = CurrentDocState()->nextObjectID;
            eagerPoints = CurrentDocState()->nextPointID;
            ASSERT_NE(doc->itsCurLayer->firstObject, nullptr);
            eagerWall = DescribeWallPieces(doc->itsCurLayer->firstObject);
            ASSERT_EQ(KeyFileWrite(savedPath_.c_str(), 1), 1);
            eagerSave = FileBytes(savedPath_);
        }
        ASSERT_NE(eagerWall.find("piece id"), std::string::npos) << eagerWall;

        ASSERT_EQ(KeyFileRead(path_.c_str()), 1);
        const Objex* read = doc->itsCurLayer->firstObject;
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->piecesPending, row.owed ? 1 : 0);
        EXPECT_EQ(CurrentDocState()->nextObjectID, eagerObjects);
        EXPECT_EQ(CurrentDocState()->nextPointID, eagerPoints);
        ASSERT_EQ(KeyFileWrite(savedPath_.c_str(), 1), 1);
        EXPECT_EQ(FileBytes(savedPath_), eagerSave);
        EXPECT_EQ(DescribeWallPieces(read), eagerWall);
    }
}

// A read keeps its settings for the pieces it leaves owing, and asks whether
// they changed for every wall, roof and frame, leaving out what no build
// reads. With each of those spans changed, every build of the design (walls
// of all shapes, doors and windows, roofs of every style) and its scene are
// the same; a field the builds do read changes them.
TEST_F(OpenHouseTest, NoBuildReadsTheSettingsTheOwedStateCheckLeavesOut)
{
    MakeOpenings();
    AddWallShapes(doc->itsCurLayer);
    MakeHouses();
    ScopedBuilt3DPiecesNow now;
    ASSERT_EQ(KeyFileRead(path_.c_str()), 1);
    DocState* settings = CurrentDocState();
    const DocState read = *settings;
    auto rebuild = [&] {
        settings->nextObjectID = read.nextObjectID;
        settings->nextPointID = read.nextPointID;
        std::string walls;
        for (Objex* object = doc->itsCurLayer->firstObject; object; object = object->next) {
            if (object->type == kWallObj) {
                Update3DWall(object);
                UpdateAllWallAttachments(object);
                walls += DescribeWallPieces(object);
            }
            if (object->type == kRoofObj)
                Update3DRoof(object);
        }
        return walls + DescribeDesign(doc) + DescribeScene();
    };
    const std::string plain = rebuild();
    ASSERT_NE(plain.find("frame colours"), std::string::npos);
    for (const SettingsSpan& span : kSettingsNoBuildReads) {
        auto* bytes = reinterpret_cast<unsigned char*>(settings) + span.offset;
        for (std::size_t i = 0; i < span.size; ++i)
            bytes[i] = static_cast<unsigned char>('A' + i % 26);
        if (span.size > 8)
            bytes[span.size - 1] = 0;  // a text stays a text
        EXPECT_EQ(rebuild(), plain) << "the span at " << span.offset;
        *settings = read;
    }
    settings->currentPlan ^= 0x40;
    EXPECT_NE(rebuild(), plain);
    *settings = read;
}

// The colour commands paint an owed frame: it is built before it is painted,
// and not built again after.
TEST_F(OpenHouseTest, AColourCommandOnAnOwedFramePaintsTheBuiltFrame)
{
    MakeOpenings();
    ASSERT_EQ(KeyFileRead(path_.c_str()), 1);
    Objex* door = Openings().front();
    ASSERT_EQ(door->piecesPending, 1);
    CurrentDocState()->penColor = RGBColor{1234, 0, 0};
    SetObjectSelectFlags(door->parent, 1);
    SelectedObject(door->parent, 0, kPenColorCommand, reinterpret_cast<intptr_t>(CurrentDocState()));
    EXPECT_EQ(door->piecesPending, 0);
    const Objex* frame = static_cast<const AttachmentRecord*>(door->typeData)->frameList;
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(FirstFramePiece(door), frame);
    for (const Objex* piece = frame; piece; piece = piece->next)
        EXPECT_EQ(piece->penColor.red, 1234);
}

// Attachments of walls read as the program reads them (measured once, by the
// fit that places them) against the plain read that measures each as it is
// read: the same design and the same saved bytes, case by case; every
// attachment left holds the bounds a fresh measure gives.
TEST_F(OpenHouseTest, AttachmentsMeasuredByTheirFitAreThoseMeasuredAsRead)
{
    struct Placed {
        int16_t type;
        int segment;
        float start, width;
        uint8_t flipped;
        int16_t swing;
        int32_t subtype = 0;
    };
    struct Case {
        const char* name;
        std::vector<std::pair<float, float>> points;
        std::vector<Placed> attachments;
        bool curved = false;
        int16_t host = kWallObj;
        bool upkeep = true;  // the program's upkeep of attachments, or none
    };
    const Case cases[] = {
        {"door at the wall's start", {{0, 0}, {120, 0}}, {{kDoorObj, 0, 15.0f, 30.0f, 0, 0}}},
        {"window at the wall's end", {{0, 0}, {120, 0}}, {{kWindowObj, 0, 110.0f, 30.0f, 0, 0}}},
        {"door off the wall", {{0, 0}, {120, 0}}, {{kDoorObj, 0, 300.0f, 30.0f, 0, 0}, {kWindowObj, 0, 60, 20, 0, 0}}},
        {"on a curved wall", {{0, 0}, {120, 40}, {200, 0}}, {{kWindowObj, 0, 50.0f, 30.0f, 0, 0},
                                                             {kDoorObj, 1, 30.0f, 30.0f, 1, 1}}, true},
        {"several on one wall", {{0, 0}, {300, 0}, {300, 200}},
         {{kDoorObj, 0, 40.0f, 30.0f, 0, 0},
          {kWindowObj, 0, 120.0f, 40.0f, 1, 0},
          {kWindowObj, 1, 100.0f, 30.0f, 0, 1},
          {kComponentObj, 0, 200.0f, 2.0f, 0, 0, kWallDimensionComponent},
          {kAccessoryObj, 1, 150.0f, 10.0f, 1, 0}}},
        {"mirrored and flipped", {{120, 90}, {0, 90}, {0, 0}},
         {{kDoorObj, 0, 40.0f, 30.0f, 1, 1}, {kWindowObj, 1, 45.0f, 30.0f, 1, 1}}},
        {"a child that is no attachment", {{0, 0}, {120, 0}},
         {{kLineObj, 0, 50.0f, 30.0f, 0, 0}, {kDoorObj, 0, 90.0f, 20.0f, 0, 0}}},
        {"on a deck", {{0, 0}, {120, 0}, {120, 80}}, {{kDoorObj, 0, 50.0f, 30.0f, 0, 0}}, false, kDeckObj},
        {"without the upkeep", {{0, 0}, {120, 0}}, {{kDoorObj, 0, 50.0f, 30.0f, 0, 0}}, false, kWallObj, false},
    };
    const auto upkeep = gConstructionHooks.UpdateAllWallAttachments;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteLayerObjects(doc->itsCurLayer);
        Objex* host = Outline(c.host, false, c.points);
        host->penWidth = 6.0f;
        for (Poinz* p = host->firstPoint; p; p = p->next) {
            if (c.host == kWallObj) {  // only a wall's points own trim records
                p->leftTrim = reinterpret_cast<intptr_t>(NewWallSideRecord(false));
                p->rightTrim = reinterpret_cast<intptr_t>(NewWallSideRecord(false));
            }
            if (c.curved && p->prev)
                p->inTangent = Vector3{-20.0f, 0.0f, 30.0f};
            if (c.curved && p->next)
                p->outTangent = Vector3{20.0f, 0.0f, 30.0f};
        }
        for (const Placed& a : c.attachments) {
            const bool third = a.type == kComponentObj || a.type == kAccessoryObj;
            Objex* child = Attach(host, a.segment, a.type, a.start, a.width, 70.0f, a.subtype, third);
            if (a.type == kLineObj) {  // a line owns no door or window record
                delete static_cast<AttachmentRecord*>(child->typeData);
                child->typeData = nullptr;
            }
            if (AttachmentRecord* record = Record(child)) {
                record->flipped = a.flipped;
                record->swingCode = a.swing;
            }
        }
        AppendObjectToLayer(host, doc->itsCurLayer);
        ASSERT_EQ(KeyFileWrite(path_.c_str(), 1), 1);
        if (!c.upkeep)
            gConstructionHooks.UpdateAllWallAttachments = [](Objex*) { return 0; };

        std::string plainSave, plainDesign;
        {
            ScopedAttachmentBoundsAtRead plain;
            ASSERT_EQ(KeyFileRead(path_.c_str()), 1);
            ASSERT_EQ(KeyFileWrite(savedPath_.c_str(), 1), 1);
            plainSave = FileBytes(savedPath_);
            plainDesign = DescribeDesign(doc);
        }
        ASSERT_EQ(KeyFileRead(path_.c_str()), 1);
        gConstructionHooks.UpdateAllWallAttachments = upkeep;
        int children = 0;
        for (Objex* object = doc->itsCurLayer->firstObject; object; object = object->next) {
            for (Objex* child = object->firstChild; child; child = child->next, ++children) {
                const FloatRect rect = child->bounds;
                const Float3DRect box = child->bounds3D;
                RecomputeObjectBounds(child);
                EXPECT_EQ(Box(rect), Box(child->bounds)) << "child " << children;
                EXPECT_EQ(Box(box), Box(child->bounds3D)) << "child " << children;
            }
        }
        EXPECT_GT(children, 0);
        EXPECT_EQ(DescribeDesign(doc), plainDesign);
        ASSERT_EQ(KeyFileWrite(savedPath_.c_str(), 1), 1);
        EXPECT_EQ(FileBytes(savedPath_), plainSave);
    }
}

// A read leaves the placement of the wall dimensions that its deferred pass
// measures and fits again to that pass; the design and a save are those of
// the plain read, which places every one at its wall's upkeep too. Walls
// that cross, meet and close, dimensions to a wall's face, on their other
// side, one that no longer fits, walls in a group, on another floor and on a
// layer read last that turns the view.
TEST_F(OpenHouseTest, WallDimensionsLeftToTheDeferredPassAreThoseOfThePlainRead)
{
    struct Dim {
        int segment;
        float start, height;
        uint8_t flipped = 0;
        int16_t method = 0;
    };
    struct Placed {
        int layer;  // 0 and 1 the first two floors, 2 a layer read last
        std::vector<std::pair<float, float>> points;
        std::vector<Dim> dims;
        bool closed = false;
        bool grouped = false;
    };
    struct Case {
        const char* name;
        std::vector<Placed> walls;
    };
    const std::vector<Dim> both = {{0, 60.0f, 40.0f}, {0, 140.0f, 55.0f, 1, 1}};
    const Case cases[] = {
        {"walls that cross",
         {{0, {{0, 0}, {300, 0}}, both}, {0, {{150, -100}, {150, 200}}, {{0, 40.0f, 30.0f, 1}}},
          {0, {{0, 120}, {300, 120}}, {{0, 100.0f, 200.0f, 1}}}}},
        {"walls that meet",
         {{0, {{0, 0}, {200, 0}}, {{0, 100.0f, 90.0f, 0, 1}}},
          {0, {{200, 0}, {200, 150}}, {{0, 75.0f, 30.0f}, {0, 75.0f, 30.0f, 1}}}}},
        {"a closed wall and a dimension that no longer fits",
         {{0, {{0, 0}, {240, 0}, {240, 180}, {0, 180}}, {{0, 120.0f, 50.0f, 1}, {3, 90.0f, 20.0f}, {1, 400.0f, 20.0f}},
           true}}},
        {"in a group and on the second floor",
         {{0, {{0, 0}, {300, 0}}, both},
          {0, {{0, 200}, {300, 200}}, both, false, true},
          {1, {{0, 0}, {300, 0}}, both},
          {1, {{100, -80}, {100, 90}}, {{0, 30.0f, 60.0f, 1}}}}},
        {"on a layer read last",
         {{0, {{0, 0}, {300, 0}}, both},
          {0, {{0, 200}, {300, 200}}, both, false, true},
          {1, {{0, 0}, {300, 0}}, both},
          {2, {{0, 50}, {300, 50}}, both}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (Layer* layer = doc->itsLayers; layer; layer = layer->next)
            DeleteLayerObjects(layer);
        Layer* layers[3] = {GetLayerFromName("First Floor"), GetLayerFromName("Second Floor"),
                            GetLayerFromName("X_FRONT")};
        for (const Placed& w : c.walls) {
            if (w.layer == 2 && !layers[2]) {
                layers[2] = CreateLayer("X_FRONT", 1, 1, nullptr);
                std::memcpy(layers[2]->name, "X_FRONT", sizeof "X_FRONT");
                AppendLayerToDocument(layers[2]);
            }
        }
        ASSERT_NE(layers[0], nullptr);
        ASSERT_NE(layers[1], nullptr);
        ASSERT_EQ(doc->itsLayers, layers[0]);
        doc->itsCurLayer = layers[0];
        for (const Placed& w : c.walls) {
            Layer* layer = layers[w.layer];
            Objex* wall = Outline(kWallObj, w.closed, w.points);
            wall->layer = layer;
            wall->penWidth = 6.0f;
            for (Poinz* p = wall->firstPoint; p; p = p->next) {
                p->leftTrim = reinterpret_cast<intptr_t>(NewWallSideRecord(false));
                p->rightTrim = reinterpret_cast<intptr_t>(NewWallSideRecord(false));
            }
            Attach(wall, 0, kDoorObj, 20.0f, 20.0f);
            for (const Dim& d : w.dims) {
                Objex* dim = Attach(wall, d.segment, kComponentObj, d.start, 2.0f, d.height, kWallDimensionComponent,
                                    true);
                Record(dim)->flipped = d.flipped;
                dim->firstPoint->dimensionMethod = d.method;
            }
            if (w.grouped) {
                Objex* group = Outline(kGroupObj, false, {});
                group->layer = layer;
                AppendChildToObject(wall, group);
                AppendObjectToLayer(group, layer);
            } else {
                AppendObjectToLayer(wall, layer);
            }
        }
        ASSERT_EQ(KeyFileWrite(path_.c_str(), 1), 1);

        std::string plainSave, plainDesign;
        {
            ScopedWallDimensionsPlacedAtUpkeep plain;
            ASSERT_EQ(KeyFileRead(path_.c_str()), 1);
            ASSERT_EQ(KeyFileWrite(savedPath_.c_str(), 1), 1);
            plainSave = FileBytes(savedPath_);
            plainDesign = DescribeDesign(doc);
        }
        ASSERT_EQ(KeyFileRead(path_.c_str()), 1);
        int dims = 0;
        std::vector<const Objex*> walk;
        for (Layer* layer = doc->itsLayers; layer; layer = layer->next)
            for (const Objex* object = layer->firstObject; object; object = object->next)
                walk.push_back(object);
        while (!walk.empty()) {
            const Objex* object = walk.back();
            walk.pop_back();
            for (const Objex* child = object->firstChild; child; child = child->next)
                walk.push_back(child);
            if (object->type == kComponentObj && object->subtype == kWallDimensionComponent) {
                ++dims;
                EXPECT_EQ(static_cast<const AttachmentRecord*>(object->typeData)->placementOwed, 0);
            }
        }
        EXPECT_GT(dims, 0);
        EXPECT_EQ(DescribeDesign(doc), plainDesign);
        ASSERT_EQ(KeyFileWrite(savedPath_.c_str(), 1), 1);
        EXPECT_EQ(FileBytes(savedPath_), plainSave);
    }
}

}  // namespace
