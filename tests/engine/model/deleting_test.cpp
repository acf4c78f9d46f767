/*
 * Deletes walls, attachments, plain objects, layers and whole designs, and checks what is left
 * behind. The main concern is ownership: an object takes its records, profiles, parts and
 * companions with it, each freed once, while neighbours, hints and global pointers must stop
 * naming it. Counts of DeleteRendererObject stand in for the number of objects freed. Whole
 * designs are freed in three ways that must leave the same state, one of them using a walk
 * prepared beforehand.
 */
#include "engine/model/attachments.h"
#include "engine/model/deleting.h"
#include "engine/model/duplicating.h"
#include "engine/model/globals.h"
#include "engine/model/layer_box_index.h"
#include "engine/model/render_flags.h"
#include "tests/engine/model/edit_fixture.h"

#include <QPainterPath>

#include <cstddef>
#include <cstring>
#include <utility>

namespace {

class DeletingTest : public EditTest {
protected:
    // Gives the dimension its label, each naming the other; answers the
    // dimension's record.
    static DimensionInfo* LinkLabel(Objex* dimension, Objex* label)
    {
        // Both records are handed over to their objects and freed with them, so the tests never
        // delete them. The links must run both ways, because deleting either object has to find
        // the other and clear its pointer.
        auto* info = new DimensionInfo();
        info->labelObject = label;
        dimension->typeData = info;
        auto* labelRecord = new DimensionLabelRecord();
        labelRecord->owner = dimension;
        label->typeData = labelRecord;
        return info;
    }
};

// ---- wall segment deletion ----

struct SegmentCase {
    const char* name;
    bool closed;
    // Indices into the wall's points, whose x values are 0, 10, 20 and 30; index 1 is therefore
    // the point at x 10.
    std::vector<int> selected;
    // Resulting walls on the layer: the x of their points and whether closed.
    std::vector<std::vector<float>> walls;
    std::vector<bool> closedAfter;
    // Whether the remaining walls are expected to be rebuilt in 3D. It is false when the selection
    // names no segment and when the whole wall goes.
    bool rebuilt;
};

class WallSegmentTest : public DeletingTest, public ::testing::WithParamInterface<SegmentCase> {};

TEST_P(WallSegmentTest, RemovesTheSelectedSegment)
{
    const SegmentCase& c = GetParam();
    Objex* wall = Wall({0, 10, 20, 30}, c.closed);
    for (int index : c.selected)
        PointAt(wall, index)->selected = 1;
    // Building the wall may already have called the hooks, so counting starts here.
    shell.Clear();

    DeleteObjItem(wall);

    const std::vector<Objex*> walls = Objects(doc->itsCurLayer);
    ASSERT_EQ(walls.size(), c.walls.size());
    for (size_t i = 0; i < walls.size(); ++i) {
        EXPECT_EQ(Xs(walls[i]), c.walls[i]) << "wall " << i;
        EXPECT_EQ(walls[i]->closed != 0, c.closedAfter[i]) << "wall " << i;
        EXPECT_TRUE(PointListConsistent(walls[i]));
        if (c.rebuilt) {
            EXPECT_EQ(shell.CountCalls("Update3DWall", walls[i]), 1);
            EXPECT_EQ(shell.CountCalls("UpdateAllWallAttachments", walls[i]), 1);
        }
        // The change is reported even for a wall that kept all its segments, which is why this
        // check stands outside the rebuilt branch.
        EXPECT_GE(shell.CountCalls("ObjectChanged3D", walls[i]), 1);
    }
    if (!c.rebuilt) {
        EXPECT_EQ(shell.CountCalls("Update3DWall"), 0);
    }
}

// Two neighbouring points name a segment. Removing a middle one splits an open wall, so {1, 2}
// leaves {0, 10} and {20, 30}. A closed wall stays in one piece and is turned to start after the
// gap, so {1, 2} gives {20, 30, 0, 10}. A pair that is not adjacent but includes the last point
// removes the last segment; without the last point it removes nothing. One or three selected
// points change nothing, and selecting all four deletes the wall.
INSTANTIATE_TEST_SUITE_P(
    Table, WallSegmentTest,
    ::testing::Values(
        SegmentCase{"OpenMiddleSplits", false, {1, 2}, {{0, 10}, {20, 30}}, {false, false}, true},
        SegmentCase{"ClosedFirstAndLastOpens", true, {0, 3}, {{0, 10, 20, 30}}, {false}, true},
        SegmentCase{"ClosedFirstPairRotates", true, {0, 1}, {{10, 20, 30, 0}}, {false}, true},
        SegmentCase{"ClosedMiddlePairRotates", true, {1, 2}, {{20, 30, 0, 10}}, {false}, true},
        SegmentCase{"OpenFirstPairDropsFirst", false, {0, 1}, {{10, 20, 30}}, {false}, true},
        SegmentCase{"OpenLastPairDropsLast", false, {2, 3}, {{0, 10, 20}}, {false}, true},
        SegmentCase{"OpenNonAdjacentLastDropsLast", false, {1, 3}, {{0, 10, 20}}, {false}, true},
        SegmentCase{"ClosedNonAdjacentLastOpens", true, {1, 3}, {{0, 10, 20, 30}}, {false}, true},
        SegmentCase{"NonAdjacentNotLastKeeps", false, {0, 2}, {{0, 10, 20, 30}}, {false}, false},
        SegmentCase{"OnePointKeeps", false, {1}, {{0, 10, 20, 30}}, {false}, false},
        SegmentCase{"ThreePointsKeep", false, {0, 1, 2}, {{0, 10, 20, 30}}, {false}, false},
        SegmentCase{"AllPointsDeleteWhole", false, {0, 1, 2, 3}, {}, {}, false}),
    [](const ::testing::TestParamInfo<SegmentCase>& info) { return info.param.name; });

TEST_F(DeletingTest, SplitKeepsEachAttachmentOnTheWallThatStillHasItsSegment)
{
    // The three attachments sit on 0 to 10, 10 to 20 and 20 to 30. Removing the middle segment
    // must leave the first on the original wall, drop the second and carry the third to the new
    // wall.
    Objex* wall = Wall({0, 10, 20, 30});
    Objex* onFirst = Attach(wall, 0);
    Attach(wall, 1);  // on the removed segment
    Objex* onLast = Attach(wall, 2, 4.0f);
    SelectPoints(wall, {1, 2});

    DeleteObjItem(wall);

    const std::vector<Objex*> walls = Objects(doc->itsCurLayer);
    ASSERT_EQ(walls.size(), 2u);
    ASSERT_EQ(walls[0], wall);
    EXPECT_EQ(wall->firstChild, onFirst);
    EXPECT_EQ(onFirst->next, nullptr);
    EXPECT_EQ(Record(onFirst)->endPoint, PointAt(wall, 1));

    Objex* copy = walls[1];
    ASSERT_NE(copy->firstChild, nullptr);
    EXPECT_EQ(copy->firstChild->next, nullptr);
    // The new wall gets its own copy of the attachment; the original object goes with the part cut
    // from the first wall.
    EXPECT_NE(copy->firstChild, onLast);
    // The copied record must name the new wall's points. The points at 20 and 30 have left the
    // original wall, so keeping the old pointers would leave the record without a valid segment.
    EXPECT_EQ(Record(copy->firstChild)->startPoint, copy->firstPoint);
    EXPECT_EQ(Record(copy->firstChild)->endPoint, PointAt(copy, 1));
    // The distance is measured from the start of the segment, which has not moved, so 4 carries
    // over unchanged.
    EXPECT_FLOAT_EQ(Record(copy->firstChild)->startDistance, 4.0f);
}

TEST_F(DeletingTest, APairThatNamesNoSegmentKeepsItsAttachments)
{
    Objex* wall = Wall({0, 10, 20, 30});
    // The door starts at point 2, which is also selected. Removing attachments by selected point
    // before checking that the pair names a segment would lose it.
    Objex* door = Attach(wall, 2);
    SelectPoints(wall, {0, 2});
    DeleteObjItem(wall);
    EXPECT_EQ(wall->firstChild, door);
    EXPECT_EQ(wall->pointCount, 4);
}

TEST_F(DeletingTest, WallSegmentObjectFindsTheFirstTwoSelectedPoints)
{
    Objex* wall = Wall({0, 10, 20});
    Poinz* first = nullptr;
    Poinz* second = nullptr;
    SelectPoints(wall, {1});
    // One selected point is not a segment, yet it is still reported through the first pointer
    // while the second stays null.
    EXPECT_FALSE(DeleteWallSegmentObject(wall, &first, &second));
    EXPECT_EQ(first, PointAt(wall, 1));
    EXPECT_EQ(second, nullptr);

    Attach(wall, 1);
    SelectPoints(wall, {2});
    // Point 1 is still selected from before, so the two points now name the segment that carries
    // the door.
    EXPECT_TRUE(DeleteWallSegmentObject(wall, &first, &second));
    EXPECT_EQ(second, PointAt(wall, 2));
    EXPECT_EQ(wall->firstChild, nullptr);  // the segment's door went

    Objex* floor = Make(kFloorObj, {{0, 0, 0}, {1, 0, 0}});
    SelectAll(floor);
    // A floor with both points selected is refused as a wall segment but accepted by the
    // whole-object check, so that check does not depend on the wall type.
    EXPECT_FALSE(DeleteWallSegmentObject(floor, &first, &second));
    EXPECT_TRUE(DeleteEntireWallObject(floor));
    // Two of the wall's three points are selected, which is not the whole wall.
    EXPECT_FALSE(DeleteEntireWallObject(wall));
    EXPECT_FALSE(DeleteEntireWallObject(nullptr));
}

// ---- what an object owns goes with it ----

// A wall with one of everything an object can own; freeing it must leave no
// leak and touch nothing else (the sanitizer build checks both).
TEST_F(DeletingTest, DeleteObjFreesEverythingTheObjectOwns)
{
    Objex* wall = Wall({0, 10, 20});
    auto* trim = new TrimRecord();
    trim->baseKind = 65536;
    trim->baseProfile = Loose(kOpenPolygonObj, {{0, 0, 0}, {1, 1, 0}});
    PointAt(wall, 0)->leftTrim = reinterpret_cast<intptr_t>(trim);
    // For a wall typeData holds another object, the built 3D wall, which has to be freed as an
    // object and not as a plain record.
    wall->typeData = Loose(kWallObj, {{0, 0, 0}});  // built 3D wall
    wall->firstCompanion = Loose(kWallObj, {{0, 0, 0}});
    wall->firstCompanion->parent = wall;
    SetObjectName(wall, "Kitchen");

    Objex* door = Attach(wall, 0);
    AttachmentRecord* record = Record(door);
    record->frameList = Loose(61, {{0, 0, 0}});
    // Pushes three parts onto the front of the list. They are linked through next alone and name
    // the door as their parent.
    for (int i = 0; i < 3; ++i) {
        Objex* part = Loose(61, {{0, 0, 0}});
        part->parent = door;
        part->next = record->partLists[0];
        record->partLists[0] = part;
    }
    record->sideOneProfile = Loose(kOpenPolygonObj, {{0, 0, 0}});
    record->sideOneCustom = 1;
    Objex* window = Attach(wall, 1, 1.0f, kWindowObj);
    // The two records point at each other. Whichever is freed first must not be reached through
    // the other afterwards.
    Record(window)->chainPrev = record;
    record->chainNext = Record(window);

    Objex* shape = Child(wall, kDetailShapeObj, {{0, 0, 0}});
    shape->pathObject = new QPainterPath();

    shell.Clear();
    DeleteObj(wall);
    EXPECT_EQ(doc->itsCurLayer->firstObject, nullptr);
    // The wall, its built piece and companion, its trim profile, both attachments
    // with the door's frame, parts and profile, and the shape.
    EXPECT_EQ(shell.CountCalls("DeleteRendererObject"), 12);
}

// Whichever one of its lists a door's record owns, alone, goes with the door.
TEST_F(DeletingTest, EachListADoorsRecordOwnsAloneIsFreedWithIt)
{
    // Each entry picks one list pointer out of the record by reference, so the loop can fill it
    // without knowing which one it is. All the other lists stay empty, so no list may depend on
    // another being filled in order to be freed.
    const std::pair<const char*, Objex*& (*)(AttachmentRecord&)> lists[] = {
        {"frames", [](AttachmentRecord& r) -> Objex*& { return r.frameList; }},
        {"parts 0", [](AttachmentRecord& r) -> Objex*& { return r.partLists[0]; }},
        {"parts 3", [](AttachmentRecord& r) -> Objex*& { return r.partLists[3]; }},
        {"parts 6", [](AttachmentRecord& r) -> Objex*& { return r.partLists[6]; }},
        {"side one", [](AttachmentRecord& r) -> Objex*& { return r.sideOneProfile; }},
        {"side two", [](AttachmentRecord& r) -> Objex*& { return r.sideTwoProfile; }},
    };
    Objex* wall = Wall({0, 10});
    for (const auto& [name, list] : lists) {
        SCOPED_TRACE(name);
        Objex* door = Attach(wall, 0);
        Objex* piece = Loose(61, {{0, 0, 0}});
        piece->parent = door;
        list(*Record(door)) = piece;
        shell.Clear();
        DeleteObj(door);
        // Exactly one call means that the piece was neither left behind nor freed twice.
        EXPECT_EQ(shell.CountCalls("DeleteRendererObject", piece), 1);
        EXPECT_EQ(wall->firstChild, nullptr);
    }
    DeleteObj(wall);
}

TEST_F(DeletingTest, TypeDataOfEveryKindIsFreed)
{
    Objex* text = Make(kStandardTextObj, {{0, 0, 0}});
    text->typeData = CopyText("hello");
    // A text object keeps its font as a pointer stored in an integer field, so the field has to be
    // cast back and freed with the object.
    text->optionValue = reinterpret_cast<intptr_t>(new LOGFONT());

    Objex* photo = Make(kPhotoObj, {{0, 0, 0}});
    SetObjectName(photo, "/tmp/a.png");
    photo->sourceObject = CopyText("/tmp/a.png");

    Objex* plant = Make(kPlantObj, {{0, 0, 0}});
    plant->subtype = 153;
    plant->typeData = CopyText("/plants/oak.png");
    // An address inside the plant serves as a unique value. It is handed to the recording hook,
    // which lets the last check find it.
    PlantInfo* info = reinterpret_cast<PlantInfo*>(&plant->spareLong);  // never dereferenced
    plant->plantInfo = info;

    Objex* skylight = Child(Make(kRoofObj, {{0, 0, 0}}), kSkylightObj, {{0, 0, 0}});
    auto* roofRecord = new RoofAttachmentRecord();
    roofRecord->symbolList = Loose(kClosedPolygonObj, {{0, 0, 0}});
    roofRecord->partLists[1] = Loose(19, {{0, 0, 0}});
    // A list of two linked both ways, so freeing has to fetch the next part before the current one
    // goes.
    roofRecord->partLists[1]->next = Loose(19, {{0, 0, 0}});
    roofRecord->partLists[1]->next->prev = roofRecord->partLists[1];
    roofRecord->host = skylight;
    skylight->typeData = roofRecord;

    Objex* dormer = Child(Make(kRoofPanelObj, {{0, 0, 0}}), kDormerObj, {{0, 0, 0}});
    // A record with nothing in its lists must be freed as well.
    dormer->typeData = new RoofAttachmentRecord();

    Objex* cabinet = Make(kGroupObj, {});
    cabinet->subtype = kCabinetGroup;
    cabinet->typeData = new CabinetState();

    Objex* mesh = Make(kGroupObj, {});
    mesh->subtype = kMeshGroup;
    auto* meshData = new MeshData();
    meshData->name = new char[12]();
    meshData->firstFacetList = new FacetList();
    // The array sizes follow from two vertices: three floats each for position and normal make 6,
    // and two each for the texture make 4.
    meshData->firstFacetList->vertexCount = 2;
    meshData->firstFacetList->vertices = new float[6]();
    meshData->firstFacetList->texCoords = new float[4]();
    meshData->firstFacetList->normals = new float[6]();
    mesh->typeData = meshData;

    // Deck steps use the same kind of record as doors and windows, though their host is a deck.
    Objex* steps = Attach(Make(kDeckObj, {{0, 0, 0}, {10, 0, 0}}), 0, 1.0f, kDeckStepsObj);
    Record(steps)->partLists[2] = Loose(128, {{0, 0, 0}});

    for (Objex* object : {text, photo, plant, skylight, dormer, cabinet, mesh, steps})
        DeleteObj(object);
    EXPECT_EQ(shell.CountCalls("DeletePlantInfo", info), 1);
}

TEST_F(DeletingTest, DeletingADimensionOrItsLabelClearsTheOthersReference)
{
    Objex* dimension = Make(kDimensionObj, {{0, 0, 0}, {10, 0, 0}});
    Objex* label = Make(kDimensionLabelObj, {{0, 0, 0}});
    DimensionInfo* info = LinkLabel(dimension, label);

    // The dimension lives on, so its record can still be read to see that the pointer was cleared.
    DeleteObj(label);
    EXPECT_EQ(info->labelObject, nullptr);

    Objex* label2 = Make(kDimensionLabelObj, {{0, 0, 0}});
    auto* record2 = new DimensionLabelRecord();
    record2->owner = dimension;
    label2->typeData = record2;
    info->labelObject = label2;
    // The other direction: the label outlives the dimension. A stale owner would be followed when
    // the label itself is deleted later.
    DeleteObj(dimension);
    EXPECT_EQ(record2->owner, nullptr);
}

TEST_F(DeletingTest, FreeingADoorsPartsLeavesItsChildListAlone)
{
    Objex* wall = Wall({0, 10});
    Objex* door = Attach(wall, 0);
    Objex* child = Child(door, 61, {{0, 0, 0}});
    for (int i = 0; i < 2; ++i) {
        Objex* part = Loose(61, {{0, 0, 0}});
        part->parent = door;  // held in the record's list, not in the child list
        part->next = Record(door)->partLists[0];
        Record(door)->partLists[0] = part;
    }
    // Frees the record and its parts but not the door. A part names the door as its parent and has
    // no previous object, so it looks like a first child. Unlinking it as one would overwrite the
    // door's firstChild, which is what the next checks rule out.
    DeleteObjectData(door);
    EXPECT_EQ(door->typeData, nullptr);
    EXPECT_EQ(door->firstChild, child);
    EXPECT_EQ(child->parent, door);
}

// ---- unlinking and the list hints ----

TEST_F(DeletingTest, UnlinkObjectJoinsTheNeighbours)
{
    Objex* a = Make(kLineObj, {{0, 0, 0}});
    Objex* b = Make(kLineObj, {{0, 0, 0}});
    Objex* c = Make(kLineObj, {{0, 0, 0}});
    Objex* first = Child(b, kLineObj);
    Objex* second = Child(b, kLineObj);

    // The unlinked object comes back to the caller, who now owns it. It has no layer and no
    // previous object, but its children stay with it.
    EXPECT_EQ(UnlinkObject(b), b);
    EXPECT_EQ(a->next, c);
    EXPECT_EQ(c->prev, a);
    EXPECT_EQ(b->layer, nullptr);
    EXPECT_EQ(b->prev, nullptr);
    // Removing the first object has to move the start of the layer's list on to the next one.
    UnlinkObject(a);
    EXPECT_EQ(doc->itsCurLayer->firstObject, c);
    UnlinkObject(first);
    EXPECT_EQ(b->firstChild, second);
    EXPECT_EQ(first->parent, b);  // the parent link stays
    EXPECT_EQ(UnlinkObject(nullptr), nullptr);
    // The parent link survived the unlinking, so it is cleared by hand before the object is freed
    // on its own.
    first->parent = nullptr;
    DeleteObj(first);
    DeleteObj(a);
    DeleteObj(b);
}

TEST_F(DeletingTest, AppendingAfterTheLastObjectWasDeletedUsesNoFreedHint)
{
    Objex* a = Make(kLineObj, {{0, 0, 0}});
    Objex* b = Make(kLineObj, {{0, 0, 0}});
    DeleteObj(b);
    // The layer remembers its last object to make appending quick. That was b, so the new object
    // must be attached to a and not to freed memory.
    Objex* c = Make(kLineObj, {{0, 0, 0}});
    EXPECT_EQ(a->next, c);
    EXPECT_EQ(c->prev, a);

    // A last object that was unlinked first and then freed.
    UnlinkObject(c);
    // By now c is out of the list, so the hint cannot be put right by looking at its neighbours,
    // and it still must not name c.
    DeleteObj(c);
    Objex* d = Make(kLineObj, {{0, 0, 0}});
    EXPECT_EQ(a->next, d);
}

TEST_F(DeletingTest, WorkbenchObjectIsForgottenWithItsObject)
{
    Objex* a = Make(kLineObj, {{0, 0, 0}});
    gWorkbenchObject = a;
    DeleteObj(a);
    EXPECT_EQ(gWorkbenchObject, nullptr);
}

TEST_F(DeletingTest, DeleteObjItemDeletesAGroupsWallWhole)
{
    Objex* group = Make(kGroupObj, {});
    Objex* wall = Child(group, kWallObj, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    // Two of the three points are selected, which would cut a segment from a wall deleted by
    // itself. Inside a deleted group the selection is ignored and the wall goes whole.
    SelectPoints(wall, {0, 1});
    DeleteObjItem(group);
    EXPECT_EQ(doc->itsCurLayer->firstObject, nullptr);
}

// ---- layers ----

TEST_F(DeletingTest, DeleteLayerMovesTheFirstAndCurrentLayer)
{
    Layer* first = Floor(0);
    Layer* second = Floor(1);
    Make(kLineObj, {{0, 0, 0}}, false, first);
    // The 2D layer is handled differently from the current one: it is cleared, while the current
    // layer moves on to the next.
    doc->itsCur2DLayer = first;
    gRefreshRender = 0;
    DeleteLayer(first);
    EXPECT_EQ(doc->itsLayers, second);
    EXPECT_EQ(doc->itsCurLayer, second);
    EXPECT_EQ(second->prev, nullptr);
    EXPECT_EQ(doc->itsCur2DLayer, nullptr);
    EXPECT_EQ(gRefreshRender, 1);

    // Layers are counted again after the deletion, so index 1 now names the layer behind second.
    Layer* third = Floor(1);
    doc->itsCurLayer = third;
    DeleteLayer(third);
    // There is no next layer to move to, so the previous one becomes current.
    EXPECT_EQ(doc->itsCurLayer, second);
    EXPECT_EQ(second->next, nullptr);
}

TEST_F(DeletingTest, DeleteLayerObjectsEmptiesTheLayer)
{
    Make(kLineObj, {{0, 0, 0}});
    Make(kLineObj, {{0, 0, 0}});
    DeleteLayerObjects(doc->itsCurLayer);
    EXPECT_EQ(doc->itsCurLayer->firstObject, nullptr);
    // Adding an object to the emptied layer shows that the hint no longer names a freed one.
    Objex* again = Make(kLineObj, {{0, 0, 0}});
    EXPECT_EQ(doc->itsCurLayer->firstObject, again);
}

// ---- a design freed whole ----

// A design in another document, freed layer by layer as before, freed
// whole, and freed whole from its walk: the renderer hears of every object
// the same, and what outlives the design (the workbench object, the change
// count, the list hints, the next deletes) is left as a delete of each
// object leaves it. The walked dispose frees plain objects from its steps
// and the others (a trim's profile, a door's frame and part, a path, a
// dimension and its label) as the whole dispose does, in the same order.
TEST_F(DeletingTest, ADesignFreedWholeLeavesWhatOutlivesItAsObjectDeletesDo)
{
    // The three ways of freeing also serve as indices into the two result arrays.
    enum Freed { kByLayer, kWhole, kWalked };
    int rendererCalls[3] = {};
    uint64_t stampSteps[3] = {};
    for (const Freed freed : {kByLayer, kWhole, kWalked}) {
        SCOPED_TRACE(freed);
        DocumentModel* other = NewDocument();
        // The design being freed must not be the open document, so the test's own document is made
        // current again.
        gCurDocument = doc;
        Layer* first = other->itsLayers;
        Layer* second = first->next;
        Objex* wall = Wall({0, 10, 20}, false, first);
        auto* trim = new TrimRecord();
        trim->baseProfile = Loose(kOpenPolygonObj, {{0, 0, 0}, {1, 1, 0}});
        PointAt(wall, 1)->rightTrim = reinterpret_cast<intptr_t>(trim);
        Objex* door = Attach(wall, 0);
        Record(door)->frameList = Loose(61, {{0, 0, 0}});
        Objex* part = Loose(61, {{0, 0, 0}});
        part->parent = door;
        Record(door)->partLists[1] = part;
        Objex* dimension = Make(kDimensionObj, {{0, 0, 0}, {10, 0, 0}}, false, second);
        // The label lies on the first layer and its dimension on the second. Freeing layer by
        // layer therefore has to clear the link before the second layer is reached.
        LinkLabel(dimension, Make(kDimensionLabelObj, {{0, 0, 0}}, false, first));
        Objex* group = Make(kGroupObj, {}, false, second);
        Child(group, kLineObj, {{0, 0, 0}, {1, 0, 0}});
        // Freed from the steps: a trimmed wall with a door and a window on
        // one chain, a named text with its font, an outline with a path.
        Objex* plainWall = Wall({0, 5, 10}, false, second);
        for (Poinz* p = plainWall->firstPoint; p; p = p->next) {
            p->leftTrim = reinterpret_cast<intptr_t>(new TrimRecord());
            p->rightTrim = reinterpret_cast<intptr_t>(new TrimRecord());
        }
        Objex* plainDoor = Attach(plainWall, 0);
        Objex* window = Attach(plainWall, 1, 1.0f, kWindowObj);
        Record(plainDoor)->chainNext = Record(window);
        Record(window)->chainPrev = Record(plainDoor);
        Objex* text = Make(kStandardTextObj, {{0, 0, 0}}, false, second);
        text->typeData = std::strcpy(new char[5], "Hall");
        text->optionValue = reinterpret_cast<intptr_t>(new LOGFONT());
        SetObjectName(text, "Hall");
        Objex* outline = Make(kClosedPolygonObj, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}, true, first);
        outline->pathObject = new QPainterPath();
        // The outline names itself as its source, so this pointer must not be taken for something
        // the object owns.
        outline->sourceObject = outline;
        Objex* kept = Make(kLineObj, {{0, 0, 0}});  // the open document's own
        // The workbench object is inside the design being freed, so it has to be forgotten in all
        // three runs.
        gWorkbenchObject = door;
        shell.Clear();
        // Building the design may change the stamp too, so it is read just before freeing.
        const uint64_t stamp = gModelChangeStamp;

        if (freed == kWhole) {
            DeleteDesignObjects(other);
        } else if (freed == kWalked) {
            // With the threshold at 0 even this small design starts a walk. The old value returns
            // at the end of the block.
            ScopedGlobal<std::size_t> from(gDisposeWalkFromBlocks, 0);
            DesignDisposeWalk walk(*other);
            ASSERT_TRUE(walk.Started());
            DesignDisposeWalk another(*doc);  // one walk at a time
            EXPECT_FALSE(another.Started());
            // True means that the steps of the walk were used.
            EXPECT_TRUE(DeleteDesignObjects(other, walk));
        } else {
            // Deleting object by object runs with the design as the current document, and the
            // scope puts the test's document back afterwards.
            ScopedGlobal<DocumentModel*> current(gCurDocument, other);
            for (Layer* layer = other->itsLayers; layer; layer = layer->next)
                DeleteLayerObjects(layer);
        }

        // Taken before kept and after are deleted, so the count covers the design alone.
        rendererCalls[freed] = shell.CountCalls("DeleteRendererObject");
        stampSteps[freed] = gModelChangeStamp - stamp;
        EXPECT_EQ(gCurDocument, doc);
        EXPECT_EQ(gWorkbenchObject, nullptr);
        EXPECT_NE(gModelChangeStamp, stamp);
        for (Layer* layer = other->itsLayers; layer; layer = layer->next) {
            EXPECT_EQ(layer->firstObject, nullptr);
            EXPECT_EQ(layer->lastObjectHint, nullptr);
        }
        // Deletes after it take their objects out of their lists again.
        Objex* after = Make(kLineObj, {{0, 0, 0}});
        DeleteObj(kept);
        // The object kept was first in the list, so its neighbour must now lead. This would fail
        // if freeing a design left the unlinking of objects switched off.
        EXPECT_EQ(doc->itsCurLayer->firstObject, after);
        EXPECT_EQ(after->prev, nullptr);
        DeleteObj(after);
        EXPECT_EQ(doc->itsCurLayer->firstObject, nullptr);
        EXPECT_EQ(doc->itsCurLayer->lastObjectHint, nullptr);
    }
    // The wall with its trim profile, the door with its frame and part, the
    // dimension, its label, the group and its child; the plain wall, its
    // door and window, the text and the outline.
    EXPECT_EQ(rendererCalls[kByLayer], 14);
    EXPECT_EQ(rendererCalls[kWhole], rendererCalls[kByLayer]);
    EXPECT_EQ(rendererCalls[kWalked], rendererCalls[kByLayer]);
    // The walked dispose must advance the stamp exactly as far as the whole one. Deleting by layer
    // has to change it, but its number of steps is not compared.
    EXPECT_EQ(stampSteps[kWalked], stampSteps[kWhole]);
}

// A walk's steps are for the layers and objects it saw: a document that no
// longer holds them (here one never walked) is freed without them, whole.
TEST_F(DeletingTest, ADesignOtherThanTheOneWalkedIsFreedWithoutTheWalk)
{
    ScopedGlobal<std::size_t> from(gDisposeWalkFromBlocks, 0);
    DocumentModel* walked = NewDocument();
    DocumentModel* other = NewDocument();
    Make(kLineObj, {{0, 0, 0}, {1, 0, 0}}, false, walked->itsLayers);
    Objex* wall = Wall({0, 10, 20}, false, other->itsLayers);
    Attach(wall, 0);
    gCurDocument = doc;
    DesignDisposeWalk walk(*walked);
    ASSERT_TRUE(walk.Started());
    // False reports that the walk did not fit and was not used; the design is freed all the same.
    EXPECT_FALSE(DeleteDesignObjects(other, walk));
    EXPECT_EQ(other->itsLayers->firstObject, nullptr);
    // The document that was walked keeps its objects, since the call was for the other one.
    EXPECT_NE(walked->itsLayers->firstObject, nullptr);
}

// ---- attachments ----

TEST_F(DeletingTest, SegmentAttachmentsAreFoundByTheSegmentsStartPoint)
{
    Objex* wall = Wall({0, 10, 20}, true);
    // An attachment belongs to the point where its segment starts. The closing side runs from the
    // third point back to the first, so it counts for p2.
    Attach(wall, 2);  // on the closing segment
    Poinz* p0 = PointAt(wall, 0);
    Poinz* p1 = PointAt(wall, 1);
    Poinz* p2 = PointAt(wall, 2);
    // The closing segment is named from the first point to the last.
    EXPECT_TRUE(SegmentContainsAttachments(wall, p0, p2));
    EXPECT_FALSE(SegmentContainsAttachments(wall, p0, p1));
    EXPECT_TRUE(DoesPointContainAttachments(wall, p2));
    Objex* line = Make(kLineObj, {{0, 0, 0}, {1, 0, 0}});
    // A plain line is not a host for attachments, so the answer is false.
    EXPECT_FALSE(SegmentContainsAttachments(line, line->firstPoint, line->firstPoint->next));

    // The first segment carries nothing, and the door on the closing side must not be taken with
    // it.
    DeleteSegmentAttachments(wall, p0, p1);
    EXPECT_NE(wall->firstChild, nullptr);
    // Names the segment by its start point alone, which is enough to find the door.
    DeleteWallSegmentAttachments(wall, p2);
    EXPECT_EQ(wall->firstChild, nullptr);
}

TEST_F(DeletingTest, VerifyDropsAttachmentsWithoutASegment)
{
    Objex* wall = Wall({0, 10, 20});
    Objex* keep = Attach(wall, 0);
    Attach(wall, 2);  // on the last point of an open wall
    Objex* stray = Attach(wall, 1);
    // This point belongs to no wall, so a record that starts there has no segment.
    Poinz* foreign = CreatePointAt(0, 0, 0, nullptr);
    Record(stray)->startPoint = foreign;
    // A missing end point is no reason to drop an attachment. It can be worked out from the start
    // point, so it is filled in again.
    Record(keep)->endPoint = nullptr;

    VerifyObjectAttachments(wall);
    EXPECT_EQ(wall->firstChild, keep);
    EXPECT_EQ(keep->next, nullptr);
    EXPECT_EQ(Record(keep)->endPoint, PointAt(wall, 1));
    // The wall never owned this point, so the test frees it once the check no longer needs it.
    DisposePoint(foreign);

    wall->closed = 1;
    // On the closed wall the last point does start a segment, and its end wraps round to the first
    // point.
    Objex* closing = Attach(wall, 2);
    VerifyObjectAttachments(wall);
    EXPECT_EQ(Record(closing)->endPoint, wall->firstPoint);
}

TEST_F(DeletingTest, PointAttachmentsGoWithTheirPoint)
{
    Objex* deck = Make(kDeckObj, {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
    Attach(deck, 1, 1.0f, kDeckStepsObj);
    Objex* other = Attach(deck, 0, 1.0f, kDeckStepsObj);
    // The other steps lie on the segment that ends at this point but start at point 0, so they
    // must stay.
    DeletePointAttachments(deck, PointAt(deck, 1));
    EXPECT_EQ(deck->firstChild, other);
    EXPECT_EQ(other->next, nullptr);
}

}  // namespace
