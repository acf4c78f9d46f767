/*
 * Checks how drawing objects become the plane objects of the 3D scene: which surfaces a kind adds,
 * in what order, and with which owner, transparency and position. A test prepares objects on
 * layers, hangs pieces on them, calls a render entry point and then walks the list
 * gGLPlaneObjects. That list is shared, and new builds add to it, so loops over cases empty it
 * between rows. Calls to the rest of the program are recorded by shell, which lets tests check the
 * hooks as well. sPanelShown decides whether a build runs at once or is only noted in
 * gRenderOnShow.
 */
#include "engine/construct3d/scene_build.h"

#include "engine/construct3d/construct3d_hooks.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/conversion.h"
#include "engine/model/library_hooks.h"
#include "engine/model/render_hooks.h"
#include "engine/model/type_data.h"
#include "tests/engine/construct3d/build_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SceneBuildTest : public BuildTest {
protected:
    static Layer* Floor(const char* name) { return GetLayerFromName(name); }

    // A floor of the given thickness on a layer: its underside (47) and top (13).
    static Objex* FloorOn(const char* layer, float thickness = 6.0f)
    {
        // param3 is the thickness of a floor. With 0 the two surfaces remain, but hanging skirting
        // pieces are left out, as the table of kinds below shows.
        Objex* floor = OnLayer(kFloorObj, {Square()}, layer);
        floor->param3 = thickness;
        return floor;
    }

    // Gives one entry per plane in scene order, so a floor appears twice, once for each of its
    // surfaces.
    static std::vector<const Objex*> SceneBases()
    {
        std::vector<const Objex*> bases;
        for (const PlaneObject* p = gGLPlaneObjects.first; p; p = p->next)
            bases.push_back(p->baseObject);
        return bases;
    }

    // A closed polygon piece (one ring) with its surface flag.
    static Objex* FlatPiece(int16_t type = kClosedPolygonObj) { return Make(type, {Square()}); }
};

// Hiding the panel must not lose a change: every entry point leaves the scene as it is and raises
// gRenderOnShow, so that the rebuild can follow later.
TEST_F(SceneBuildTest, WithThePanelHiddenEveryEntryPointOnlyAsksForTheRebuild)
{
    Layer* first = Floor("First Floor");
    Objex* floor = FloorOn("First Floor");
    // A scene is built first while the panel still shows. The checks need existing planes that
    // could wrongly be replaced.
    RenderAllLayers();
    const std::vector<PlaneObject*> built = SceneOrder();
    ASSERT_EQ(built.size(), 2u);

    sPanelShown = false;
    floor->param3 = 20.0f;  // a change that would rebuild differently
    // The lambdas give the entry points one signature, so that a single loop can call them all;
    // each ignores the argument it doesn't need.
    const std::vector<std::pair<const char*, void (*)(Objex*, Layer*)>> entries = {
        {"ReRenderObject", [](Objex* o, Layer*) { ReRenderObject(o); }},
        {"RenderLayer", [](Objex*, Layer* l) { RenderLayer(l); }},
        {"RenderEntireObject", [](Objex* o, Layer*) { RenderEntireObject(o); }},
        {"RenderSingleObject", [](Objex* o, Layer*) { RenderSingleObject(o); }},
        {"RenderObject", [](Objex* o, Layer*) { RenderObject(o); }},
    };
    for (const auto& [name, entry] : entries) {
        // Cleared before each call, since a flag left by the previous entry would make the next
        // one pass without doing anything.
        gRenderOnShow = 0;
        entry(floor, first);
        // Compares pointers and not contents: the very same plane objects must still be in the
        // list, so even an identical rebuild would fail.
        EXPECT_EQ(SceneOrder(), built) << name;
        EXPECT_EQ(gRenderOnShow, 1) << name;
    }

    // The whole rebuild waits too, but the old scene goes at once.
    gRenderOnShow = 0;
    RenderAllLayers();
    // This differs from the single entry points above, which keep the old planes. A full rebuild
    // empties the scene even when it can't fill it yet.
    EXPECT_EQ(gGLPlaneObjects.first, nullptr);
    EXPECT_EQ(gRenderOnShow, 1);

    sPanelShown = true;
    RenderAllLayers();
    EXPECT_EQ(SceneSize(), 2);
    // A completed full build settles the debt, so the flag drops back to 0.
    EXPECT_EQ(gRenderOnShow, 0);
}

TEST_F(SceneBuildTest, TheWholeSceneStartsAtFirstFloorAndLeavesHiddenLayersOut)
{
    Layer* before = CreateLayer("Foundation", 1, 0, nullptr);
    // Links a new layer in at the head of the document's list. Both directions and the head
    // pointer have to be set, as the list is doubly linked. Its floor must not appear in the
    // scene, because the build starts at the layer named First Floor and not at the head.
    before->next = doc->itsLayers;
    doc->itsLayers->prev = before;
    doc->itsLayers = before;
    FloorOn("Foundation");
    FloorOn("Second Floor");
    Floor("Second Floor")->visible = 0;
    Objex* shown = FloorOn("Third Floor");
    // Drops the calls recorded during setup, so that the counts below belong to the rendering
    // alone.
    shell.Clear();

    RenderAllLayers();

    // One floor gives two planes. Neither the layer in front of First Floor nor the hidden one
    // adds any.
    EXPECT_EQ(SceneBases(), (std::vector<const Objex*>{shown, shown}));
    // Only a shown layer with objects says so; First Floor is empty.
    EXPECT_EQ(shell.CountCalls("SetLVStatusString"), 1);
    // The names passed in are left out of the sequence. What remains shows the order: the colour
    // caches are reset first, the status is started before the layer's message and reset again
    // after it.
    EXPECT_EQ(shell.CallNames({"DeleteSceneDisplayList", "ObjectChanged3D", "IsLiveViewVisible"}),
              (std::vector<std::string>{"ResetFinalColorCaches", "ResetAnimatedLVStatus", "InitializeAnimatedLVStatus",
                                        "SetLVStatusString", "ResetAnimatedLVStatus"}));
    bool statusText = false;
    // The message text is in the call's detail, so the calls are searched for that name and text
    // together.
    for (const RecordedCall& call : shell.calls())
        statusText = statusText || (call.name == "SetLVStatusString" && call.detail == "Preparing LiveView");
    EXPECT_TRUE(statusText);
}

TEST_F(SceneBuildTest, WithoutTheLayerStatusTheSameSceneIsBuiltSilently)
{
    Objex* shown = FloorOn("Third Floor");
    shell.Clear();
    // Swaps the question whether layers show their status for one that says no, until the end of
    // the scope. The planes must not depend on the answer.
    const ScopedReplacement<bool()> silent(RenderLayerShowsStatus, [] { return false; });
    RenderLayer(Floor("Third Floor"));
    EXPECT_EQ(SceneBases(), (std::vector<const Objex*>{shown, shown}));
    EXPECT_EQ(shell.CountCalls("SetLVStatusString"), 0);
}

TEST_F(SceneBuildTest, APieceWithoutItsSurfaceFlagAddsNothingButItsChildrenDo)
{
    Objex* parent = OnLayer(kClosedPolygonObj, {Square()});
    // capped is the surface flag of a flat piece: at 0 the parent itself gives no plane, but the
    // walk must still go on to its children.
    parent->capped = 0;
    Objex* child = FlatPiece();
    AppendChildToObject(child, parent);
    RenderSingleObject(parent);
    ASSERT_EQ(SceneSize(), 1);
    // The owner is the piece that made the plane, while the base is the object the render call was
    // given. Removing an object's planes depends on the base, so a child must not name itself
    // there.
    EXPECT_EQ(gGLPlaneObjects.first->ownerObject, child);
    EXPECT_EQ(gGLPlaneObjects.first->baseObject, parent);
}

// Two rings of four points are joined by side patches, kind 0, and covered by caps, kind 6. A
// closed band has 3 patches plus the closing one; an open band has 3 patches.
TEST_F(SceneBuildTest, ABandOfRingsHasAPatchPerSegmentAClosingPatchAndTwoCaps)
{
    struct Case {
        bool closed;
        bool capped;
        std::vector<int16_t> kinds;
    };
    // The last case is open but capped: the surface flag alone gives no caps, since an open ring
    // encloses no area.
    for (const Case& c : {Case{true, true, {0, 0, 0, 0, 6, 6}}, Case{true, false, {0, 0, 0, 0}},
                          Case{false, true, {0, 0, 0}}}) {
        Objex* solid = OnLayer(kSolidObj, {Square(0), Square(-50)});
        solid->closed = c.closed;
        solid->capped = c.capped;
        RenderSingleObject(solid);
        std::vector<int16_t> kinds;
        // Every plane keeps the solid's type as its surface code and the solid as its owner, caps
        // as well as sides.
        for (const PlaneObject* p : SceneOrder()) {
            kinds.push_back(p->planeKind);
            EXPECT_EQ(p->surfaceCode, kSolidObj);
            EXPECT_EQ(p->ownerObject, solid);
        }
        EXPECT_EQ(kinds, c.kinds) << c.closed << c.capped;
        DeleteAllRendererObjects();
    }
}

TEST_F(SceneBuildTest, AGridPlaneGathersAllItsPatchesInOnePlaneObject)
{
    Objex* grid = OnLayer(kSolidObj, {Square(0), Square(-50)});
    // The same shape as an ordinary solid; only the subtype changes how its patches are gathered.
    grid->subtype = kGridPlaneSubtype;
    RenderSingleObject(grid);
    // The two caps come first; the grid plane is appended once it is whole.
    EXPECT_EQ(SurfaceCodes(), (std::vector<int16_t>{kGridPlaneSubtype, kGridPlaneSubtype, kGridPlaneSubtype}));
    ASSERT_EQ(SceneSize(), 3);
    // Its four side patches, three segments and the closing one, are polygons of one plane object.
    // With the two caps that makes 3 planes, where a plain solid has 6.
    EXPECT_EQ(CountPolygons(gGLPlaneObjects.last), 4);
    // The shared pointer must be cleared when the grid is finished, or the patches of the next
    // object would be collected into this one.
    EXPECT_EQ(gCurPlaneObject, nullptr);
}

// Window glass has a fixed alpha of 100 and ignores the opacity of 60 set below. Other custom
// pieces and glass pieces of imported solids use their own 60, and an ordinary imported solid
// stays opaque at 255.
TEST_F(SceneBuildTest, GlassTakesItsAlphaFromTheWindowOrItsOwnOpacity)
{
    struct Case {
        int16_t type;
        int32_t subtype;
        int16_t code;
        int16_t alpha;
    };
    for (const Case& c : {Case{kCustomAttachmentPieceObj, kWindowGlassSubtype, 158, 100},
                          Case{kCustomAttachmentPieceObj, 3, 158, 60}, Case{kImportedSolidObj, kGlassPieceSubtype, 15, 60},
                          Case{kImportedSolidObj, 0, 15, 255}}) {
        // One ring is converted as a flat face and two rings as a band. These are different shapes
        // in the scene, and both must arrive at the same code and alpha.
        for (int rings : {1, 2}) {
            Objex* glass = OnLayer(c.type, rings == 1 ? std::vector<Ring>{Square()}
                                                      : std::vector<Ring>{Square(0), Square(-5)});
            glass->subtype = c.subtype;
            glass->optionValue = 60;
            RenderSingleObject(glass);
            // Guards the loop that follows, which would pass without checking anything if the
            // glass had produced no plane.
            ASSERT_GE(SceneSize(), 1);
            for (const PlaneObject* p : SceneOrder()) {
                EXPECT_EQ(p->surfaceCode, c.code) << c.type << " " << c.subtype << " rings " << rings;
                EXPECT_EQ(p->alpha, c.alpha) << c.type << " " << c.subtype << " rings " << rings;
            }
            DeleteAllRendererObjects();
        }
    }
}

TEST_F(SceneBuildTest, AnAccessorysPiecesShowThroughByItsTransparency)
{
    Objex* wall = OnLayer(kWallObj, {{{0, 0, 0}, {100, 0, 0}}});
    Objex* accessory = Make(kAccessoryObj);
    // The fraction is dropped before subtracting: 255 - 55 = 200. Subtracting 55.7 first and then
    // cutting off would give 199.
    accessory->param5 = 55.7f;
    // The opening's pieces hang in a record behind typeData and not among its children, so they
    // are reached only through the parent wall's children.
    auto* record = new AttachmentRecord{};
    record->elevation = 30.0f;
    record->frameList = Make(kOpeningPiece18Obj, {Square(0), Square(-5)});
    accessory->typeData = record;
    AppendChildToObject(accessory, wall);
    RenderSingleObject(wall);
    // The frame is a closed band with three side patches, a closing patch and two caps. The wall
    // has no built pieces here and adds none, so all six belong to the accessory.
    ASSERT_EQ(SceneSize(), 6);
    for (const PlaneObject* p : SceneOrder()) {
        EXPECT_EQ(p->alpha, 200);
        EXPECT_EQ(p->actualObject, accessory);
    }
    // Patches stand at the opening's elevation (the flat ones of a wall's
    // own faces excepted).
    EXPECT_EQ(gGLPlaneObjects.first->baseElevation, 30.0f);
}

// A plant becomes a single billboard, whatever outline it was drawn with; its size comes from the
// library hook.
TEST_F(SceneBuildTest, PlantsAreBillboardsOfTheirGrownSize)
{
    // Stands in for the plant library and answers with fixed sizes. It also checks that the scene
    // build asks for the bounds without rescaling.
    gLibraryHooks.GetPlantBounds = [](Objex*, float* width, float* height, int rescale) {
        EXPECT_EQ(rescale, 0);
        *width = 40.0f;
        *height = 60.0f;
    };
    for (int32_t subtype : {0, int32_t{kOwnPicturePlantSubtype}}) {
        Objex* plant = OnLayer(kPlantObj, {Square()});
        plant->subtype = subtype;
        RenderSingleObject(plant);
        ASSERT_EQ(SceneSize(), 1);
        const PlaneObject* billboard = gGLPlaneObjects.first;
        // A plant with its own picture needs a different plane kind, but its size is worked out in
        // the same way.
        EXPECT_EQ(billboard->planeKind, subtype ? kUserPlantBillboardPlane : kPlantBillboardPlane);
        // Half of the width 40, as the billboard is measured from its middle; the height of 60 is
        // kept whole.
        EXPECT_EQ(billboard->billboardHalfWidth, 20.0f);
        EXPECT_EQ(billboard->billboardHeight, 60.0f);
        DeleteAllRendererObjects();
    }
}

TEST_F(SceneBuildTest, EdgingBlocksStandOnTheTerrainWhateverTheRebuilds)
{
    Objex* edging = OnLayer(kEdgingObj, {Square()});
    // With this flag the build moves the blocks' own points, so a rebuild starts from points that
    // were already moved.
    edging->followsTerrain = 1;
    // The lowest point of the block is at -7 and the others at -9. Settling on ground at 0 lowers
    // it by 7 as a whole, which gives 0 and -2 and keeps its shape.
    Objex* block = Make(kClosedPolygonObj, {{{0, -7, 0}, {10, -9, 0}, {10, -9, 10}}});
    Hang(edging, {block});
    // The second round must find the block in place and not move it by the same amount again.
    for (int rebuild = 0; rebuild < 2; ++rebuild) {
        RenderSingleObject(edging);
        EXPECT_EQ(block->firstPoint->position.y, 0.0f);  // no terrain grid: the ground is at 0
        EXPECT_EQ(LastPoint(block)->position.y, -2.0f);
        DeleteAllRendererObjects();
    }
}

TEST_F(SceneBuildTest, AnInteriorWallHasNoOutlinePlanesAndEveryWallGetsItsStateBack)
{
    struct Case {
        uint16_t interior;
        bool onLayer;
        std::vector<int16_t> codes;
    };
    // A nonzero red in altColor marks an interior wall. The wall on a layer gets both outline
    // surfaces, 36 and 46, the loose one only 36 and the interior one neither.
    for (const Case& c : {Case{0, true, {36, 46}}, Case{0, false, {36}}, Case{1, true, {}}}) {
        Objex* wall = c.onLayer ? OnLayer(kWallObj, {Square()}) : Loose(Make(kWallObj, {Square()}));
        wall->closed = 0;
        wall->capped = 0;
        wall->altColor.red = c.interior;
        // A recognisable value for sourceObject, so the check can tell a pointer that was put back
        // from one that was merely cleared.
        Objex* marker = Loose(Make(kClosedPolygonObj));
        wall->sourceObject = marker;
        RenderSingleObject(wall);
        EXPECT_EQ(SurfaceCodes(), c.codes) << c.interior << c.onLayer;
        // The wall belongs to the drawing, so a scene build may not leave it altered: type, both
        // flags and the source must be as they were, for the interior wall too.
        EXPECT_EQ(wall->type, kWallObj);
        EXPECT_EQ(wall->closed, 0);
        EXPECT_EQ(wall->capped, 0);
        EXPECT_EQ(wall->sourceObject, marker);
        DeleteAllRendererObjects();
        wall->sourceObject = nullptr;
    }
}

// One row per kind with the surface codes in scene order. The order is part of the expectation,
// for instance a deck's skirting, 52, comes before its own surface, 51.
TEST_F(SceneBuildTest, EachKindConvertsItsPiecesInItsOrder)
{
    // Hangs the pieces directly instead of running a builder, so a row tests the conversion alone
    // and not the construction of the pieces.
    auto withPieces = [](int16_t type, std::vector<Objex*> pieces, float thickness = 0.0f) {
        Objex* object = OnLayer(type, {Square()});
        object->param3 = thickness;
        Hang(object, pieces);
        return object;
    };
    // Openings carry their pieces in a record behind typeData, and the wall finds them through its
    // children.
    auto attachment = [](int16_t type, Objex* piece) {
        Objex* opening = Make(type);
        auto* record = new AttachmentRecord{};
        record->frameList = piece;
        opening->typeData = record;
        return opening;
    };

    // The expected codes show the order for walls: the outlines 36 and 46, then the built solid as
    // 10, and the window's frame as 19 last.
    Objex* wall = withPieces(kWallObj, {Make(kSolidObj, {{{0, 0, 0}, {100, 0, 0}}, {{0, -96, 0}, {100, -96, 0}}}, false)});
    AppendChildToObject(attachment(kWindowObj, FlatPiece(kOpeningPiece19Obj)), wall);
    Objex* roof = withPieces(kRoofObj, {FlatPiece(kRoofFace32Obj)});
    Objex* skylight = Make(kSkylightObj);
    auto* skylightRecord = new RoofAttachmentRecord{};
    skylightRecord->symbolList = FlatPiece(kOpeningPiece19Obj);
    // The second symbol, of type 61, is missing from the expected codes of the roof: it adds no
    // plane, though the walk passes over it.
    skylightRecord->symbolList->next = FlatPiece(61);
    skylight->typeData = skylightRecord;
    AppendChildToObject(skylight, roof);
    // Fixtures have their pieces in the companion list and not behind typeData.
    Objex* fixture = OnLayer(68);
    fixture->firstCompanion = FlatPiece(kClosedPolygonObj);
    // The outline subtype is what makes this piece visible, as 171. The same type without it is in
    // the table too and gives nothing.
    Objex* pool = OnLayer(kElevatedPieceObj, {Square()});
    pool->subtype = kPoolOutlineSubtype;
    // Rendering a group alone gives no planes, as its children are built by calls of their own.
    Objex* group = OnLayer(kGroupObj);
    AppendChildToObject(FlatPiece(), group);

    // Some rows differ in one point only. The floor with thickness 6 shows its skirting, 52, and
    // the floor without thickness does not. An excavation turns its plain polygon into 27, where a
    // fence or an edging shows the same polygon as 8.
    const struct {
        Objex* object;
        std::vector<int16_t> codes;
    } rows[] = {
        {wall, {36, 46, 10, 19}},
        {withPieces(kFloorObj, {FlatPiece(kSkirtingObj)}, 6.0f), {47, 13, 52}},
        {withPieces(kFloorObj, {FlatPiece(kSkirtingObj)}), {47, 13}},
        {roof, {32, 19}},
        {withPieces(kRoofPanelObj, {FlatPiece(kRoofPanelPlaneObj)}), {59}},
        {withPieces(kPathwayObj, {FlatPiece(kPathSurfaceObj)}), {23}},
        {withPieces(kFenceObj, {FlatPiece()}), {8}},
        {withPieces(kStaircaseObj, {FlatPiece(kStepPieceObj)}), {43}},
        {withPieces(kRailingObj, {FlatPiece(kBalusterPieceObj)}), {39}},
        {withPieces(kPhotoObj, {FlatPiece(kPhotoPanelObj)}), {131}},
        {withPieces(kCeilingObj, {FlatPiece(kSolidObj)}), {10}},
        {withPieces(kEdgingObj, {FlatPiece()}), {8}},
        {withPieces(kFloorCutoutObj, {FlatPiece(kSkirtingObj)}, 6.0f), {127, 48, 52}},
        {withPieces(kDeckObj, {FlatPiece(kSkirtingObj)}), {52, 51}},
        {fixture, {8}},
        {withPieces(kExcavationObj, {FlatPiece(kGroundFillObj), FlatPiece()}), {135, 27}},
        {withPieces(kCabinetPieceObj, {FlatPiece()}, 6.0f), {136, 136, 8}},
        {pool, {171}},
        {OnLayer(kElevatedPieceObj, {Square()}), {}},
        {OnLayer(kClosedPolygonObj, {Square()}), {8}},
        {OnLayer(kDoorObj, {Square()}), {}},
        {group, {}},
    };
    for (const auto& row : rows) {
        RenderSingleObject(row.object);
        EXPECT_EQ(SurfaceCodes(), row.codes) << row.object->type;
        for (const PlaneObject* p : SceneOrder())
            EXPECT_EQ(p->baseObject, row.object) << row.object->type;
        // Emptied after every row, because SurfaceCodes reads the whole scene and would otherwise
        // return the earlier kinds as well.
        DeleteAllRendererObjects();
    }
}

TEST_F(SceneBuildTest, RetypedSurfacesKeepWhatTheSecondPassWas)
{
    Objex* cabinet = OnLayer(kCabinetPieceObj, {Square()});
    RenderSingleObject(cabinet);
    ASSERT_EQ(SceneSize(), 2);
    // Both planes come from one object that changes its type for one of the passes. The second
    // face is first in the scene, and actualType is how the two can be told apart later, since the
    // cabinet has its own type again afterwards.
    EXPECT_EQ(gGLPlaneObjects.first->actualType, kCabinetSecondFaceObj);
    EXPECT_EQ(gGLPlaneObjects.last->actualType, kCabinetPieceObj);
    EXPECT_EQ(cabinet->type, kCabinetPieceObj);

    Objex* cut = OnLayer(kExcavationObj, {Square()});
    // Opened on purpose, so that the change made by the build can be seen. The type is put back
    // after the conversion, but this flag is not.
    cut->closed = 0;
    RenderSingleObject(cut);
    EXPECT_EQ(cut->type, kExcavationObj);
    EXPECT_EQ(cut->closed, 1);  // stays closed
    EXPECT_EQ(cut->capped, 0);
}

TEST_F(SceneBuildTest, RingCountsThatDoNotFitThePointsConvertNothing)
{
    struct Case {
        int16_t rings;
        int32_t points;
    };
    // The rings must divide the points and the points must exist: 0 and -2 are no ring counts, 9
    // rings are more than 8 points, and 10 or 400000 points are more than the list holds, although
    // both divide by 2.
    for (const Case& c : {Case{0, 8}, Case{-2, 8}, Case{9, 8}, Case{2, 10}, Case{2, 400000}}) {
        Objex* solid = OnLayer(kSolidObj, {Square(0), Square(-50)});
        solid->ringCount = c.rings;
        solid->pointCount = c.points;
        // The child shows that a refused solid ends only its own conversion: its flat surface is
        // still the one plane in the scene.
        AppendChildToObject(FlatPiece(), solid);
        RenderSingleObject(solid);
        EXPECT_EQ(SurfaceCodes(), (std::vector<int16_t>{kClosedPolygonObj})) << c.rings << " " << c.points;
        DeleteAllRendererObjects();
        // Puts back the number of points the list really has before the object is left behind.
        solid->pointCount = 8;
    }
}

TEST_F(SceneBuildTest, AGroupOnTheTerrainIsSettledOnceEvenWithStaleBounds)
{
    Objex* group = OnLayer(kGroupObj);
    group->followsTerrain = 1;
    // The solid reaches from 20, below the ground, up to -30. Settling raises it by 20, so the
    // bottom ring lies at 0 and the top ring at -50.
    Objex* solid = Make(kImportedSolidObj, {Square(20), Square(-30)});
    AppendChildToObject(solid, group);
    // Empty bounds claim that the lowest point is already at 0. A build relying on them would not
    // move the solid, so the points themselves have to be measured.
    group->bounds3D = {};  // stale: says nothing of where the points are

    for (int rebuild = 0; rebuild < 3; ++rebuild) {
        RenderSingleObject(group);
        EXPECT_EQ(solid->firstPoint->position.y, 0.0f) << rebuild;
        EXPECT_EQ(LastPoint(solid)->position.y, -50.0f) << rebuild;
        // Made stale again for the next round: once settled, the group must stay where it is,
        // however often it is rebuilt.
        group->bounds3D = {};
    }
    EXPECT_EQ(gGLPlaneObjects.first, nullptr);  // the group's children are built by their own calls
}

// Carving cuts openings out of a face, so the carver must be told which face it has: the side for
// walls and panels, the subtype and a top or underside flag for roofs.
TEST_F(SceneBuildTest, TheCarversAreAskedWithTheFaceTheyWorkOn)
{
    Objex* wall = OnLayer(kWallObj, {{{0, 0, 0}, {100, 0, 0}}});
    wall->closed = 0;
    wall->firstPoint->startHeight = 48.0f;
    Hang(wall, {Make(kSolidObj, {{{0, 0, 0}, {100, 0, 0}, {100, 0, 10}}, {{0, -96, 0}, {100, -96, 0}, {100, -96, 10}}},
                     false)});
    Objex* roof = OnLayer(kRoofObj);
    Objex* face = FlatPiece(kRoofFace32Obj);
    // Two different subtypes, so that the numbers in the recorded calls show which roof face was
    // passed on.
    face->subtype = 12;
    Objex* underside = FlatPiece(kRoofFace41Obj);
    underside->subtype = 11;
    Hang(roof, {face, underside});
    Objex* panel = OnLayer(kRoofPanelObj);
    Hang(panel, {Make(kRoofPanelPlaneObj, {Square(0), Square(-8)})});

    for (Objex* object : {wall, roof, panel})
        RenderSingleObject(object);

    // Each call's numbers, after the object and the polygons it names.
    std::vector<std::string> carving;
    for (const RecordedCall& call : shell.calls()) {
        // rfind with a start of 0 can match only at the beginning, so this is a prefix test.
        if (call.name.rfind("Carve", 0) != 0)
            continue;
        std::string numbers = call.detail;
        // The first two words of the detail name the object and its polygons, which change from
        // run to run. They are cut off so that the rest can be compared as text. A detail without
        // a space stays whole, because npos + 1 is 0.
        for (int token = 0; token < 2; ++token)
            numbers.erase(0, numbers.find(' ') + 1);
        carving.push_back(call.name + " " + numbers);
    }
    EXPECT_EQ(carving, (std::vector<std::string>{"CarveWindowsAndDoors 0", "CarveWindowsAndDoors 1",
                                                 "CarveAllRoofAttachments 12 1", "CarveAllRoofAttachments 11 0",
                                                 "CarveAllRoofPanelAttachments 0", "CarveAllRoofPanelAttachments 1"}));
    // Both wall calls must concern the built solid behind typeData and not the wall itself.
    EXPECT_EQ(shell.CountCalls("CarveWindowsAndDoors", wall->typeData), 2);
}

// The planes of the rebuilt object are removed and its new ones appended, so the order of the
// scene changes: a, a, b, b becomes b, b, a, a.
TEST_F(SceneBuildTest, RebuildingOneObjectLeavesTheOthersInPlace)
{
    Objex* a = FloorOn("First Floor");
    Objex* b = FloorOn("First Floor");
    RenderAllLayers();
    const std::vector<PlaneObject*> before = SceneOrder();
    ReRenderObject(a);
    const std::vector<PlaneObject*> after = SceneOrder();
    ASSERT_EQ(after.size(), 4u);
    // Pointer equality shows that the planes of b were neither freed nor rebuilt, only moved up to
    // the front.
    EXPECT_EQ(after[0], before[2]);
    EXPECT_EQ(after[1], before[3]);
    EXPECT_EQ(SceneBases(), (std::vector<const Objex*>{b, b, a, a}));
}

TEST_F(SceneBuildTest, TheModelsNotificationsReachTheSceneBuild)
{
    // The recording versions would only note the call. They must have been replaced by the scene
    // build's functions, or changes to the model would never reach the scene.
    EXPECT_NE(gRenderHooks.ObjectChanged3D, kRecordingRenderHooks.ObjectChanged3D);
    EXPECT_NE(gRenderHooks.RenderAllLayers, kRecordingRenderHooks.RenderAllLayers);
    EXPECT_NE(gConstructionHooks.CarveWindowsAndDoors, nullptr);

    Objex* rectangle = OnLayer(kRectangleObj, {Square()});
    // No render function is called here. The two floor surfaces appear because the conversion
    // itself reports the changed object through the hook.
    ConvertObjectType(rectangle, 10054);  // to a floor
    ASSERT_EQ(rectangle->type, kFloorObj);
    EXPECT_EQ(SurfaceCodes(), (std::vector<int16_t>{47, 13}));
    gRenderHooks.RenderAllLayers();
    // Still 2 and not 4, as a full build empties the scene before it fills it.
    EXPECT_EQ(SceneSize(), 2);
    // Zero recorded calls confirm that both notifications went to the real functions and not to
    // the recorder.
    EXPECT_EQ(shell.CountCalls("ObjectChanged3D"), 0);
    EXPECT_EQ(shell.CountCalls("RenderAllLayers"), 0);
}

}  // namespace
