/*
 * Copies small objects built by the edit fixture and compares each copy with its source. Plain
 * values must match, while owned data must sit at a new address and hold the same content. The
 * arguments of the copy call decide the rest: parent and predecessor say where the copy is linked,
 * the offset moves points in x and z, and the command code settles children, selection and
 * mirroring. Linked copies go away with the document, whereas copies made without linking are
 * deleted by the test itself.
 */
#include "engine/model/bounds.h"
#include "engine/model/deleting.h"
#include "engine/model/document_lists.h"
#include "engine/model/duplicating.h"
#include "engine/model/globals.h"
#include "engine/model/selection.h"
#include "tests/engine/model/edit_fixture.h"

#include <cstring>
#include <functional>
#include <set>

namespace {

// Adds a document-wide identifier check to the fixture. It finds objects through the layers, so a
// copy must be linked before the check can cover it.
class DuplicatingTest : public EditTest {
protected:
    // Every object and point identifier in the document, failing on a repeat.
    void ExpectIdentifiersUnique()
    {
        // Objects and points have separate sets, so an object and a point may share a number
        // without failing.
        std::set<uint32_t> objects;
        std::set<uint32_t> points;
        // The lambda is held in a std::function because it calls itself for the children. It walks
        // siblings in a loop and recurses only into firstChild, so objects held by a record, such
        // as door parts, are not visited.
        std::function<void(Objex*)> visit = [&](Objex* object) {
            for (; object; object = object->next) {
                EXPECT_TRUE(objects.insert(object->objectID).second) << object->objectID;
                for (Poinz* p = object->firstPoint; p; p = p->next)
                    EXPECT_TRUE(points.insert(p->pointID).second) << p->pointID;
                visit(object->firstChild);
            }
        };
        for (Layer* layer = doc->itsLayers; layer; layer = layer->next)
            visit(layer->firstObject);
    }
};

TEST_F(DuplicatingTest, CopiesValuesMovesPointsAndDrawsFreshIdentifiers)
{
    // With the offset {100, 50} the points should land on (100, 1, 50) and (110, 2, 55): the
    // second number of the offset goes to z, and y stays.
    Objex* source = Make(kClosedPolygonObj, {{0, 1, 0}, {10, 2, 5}});
    source->param3 = 7.5f;
    source->planBits = 6;
    source->textureID4 = 44;
    source->ownerToolID = 119;
    // Cleared here so that the 1 expected in the copy can only come from the duplication.
    source->needsRender = 0;
    source->sourceObject = source;  // a plain reference, not copied
    SetObjectName(source, "Patio");
    Poinz* p = source->firstPoint;
    p->topStyle = 3;
    p->pointSpareLong = 9;
    // On a wall this integer field holds the address of a TrimRecord. For a polygon, 1234 must
    // come through as a number, since following it as an address would read invalid memory.
    p->leftTrim = 1234;  // not a wall: a plain value
    p->selected = 1;

    // Null parent and predecessor with the link flag set put the copy directly behind its source
    // in the same layer.
    Objex* copy = DuplicateObject(source, nullptr, nullptr, FloatPoint{100, 50}, true, kDuplicateCommand);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(source->next, copy);
    EXPECT_EQ(copy->layer, source->layer);
    EXPECT_NE(copy->objectID, source->objectID);
    EXPECT_EQ(copy->pointCount, 2);
    EXPECT_TRUE(PointListConsistent(copy));
    EXPECT_FLOAT_EQ(copy->param3, 7.5f);
    EXPECT_EQ(copy->planBits, 6);
    EXPECT_EQ(copy->textureID4, 44);
    // Tool ownership, the render flag, the spare long and the point selection start afresh in a
    // copy, unlike the values checked just above.
    EXPECT_EQ(copy->ownerToolID, 0);
    EXPECT_EQ(copy->needsRender, 1);
    EXPECT_EQ(copy->sourceObject, nullptr);
    ASSERT_NE(copy->name, nullptr);
    // Different address but equal text: each object has a name buffer of its own, so renaming or
    // freeing one leaves the other intact.
    EXPECT_NE(copy->name, source->name);
    EXPECT_STREQ(copy->name, "Patio");

    Poinz* q = copy->firstPoint;
    EXPECT_NE(q->pointID, p->pointID);
    EXPECT_FLOAT_EQ(q->position.x, 100);
    EXPECT_FLOAT_EQ(q->position.y, 1);
    EXPECT_FLOAT_EQ(q->position.z, 50);
    EXPECT_EQ(q->topStyle, 3);
    EXPECT_EQ(q->pointSpareLong, 0);
    EXPECT_EQ(q->leftTrim, 1234);
    EXPECT_EQ(q->selected, 0);
    // The bounds follow the moved points: the left edge is 0 + 100, and the front is the largest
    // z, 5 + 50 = 55.
    EXPECT_FLOAT_EQ(copy->bounds3D.floatLeft, 100);
    EXPECT_FLOAT_EQ(copy->bounds3D.floatFront, 55);
    ExpectIdentifiersUnique();
}

TEST_F(DuplicatingTest, AnUnmeasuredCopyIsTheCopyWithTheSourcesBoundsMoved)
{
    Objex* source = Make(kClosedPolygonObj, {{0, 1, 0}, {10, 2, 5}, {4, 0, 9}});
    const FloatPoint offset{100, 50};
    Objex* measured = DuplicateObject(source, nullptr, nullptr, offset, false, kDuplicateCommand);
    // This variant skips measuring and shifts the bounds of the source instead, so it gives the
    // right result only if those were up to date.
    Objex* unmeasured = DuplicateObjectUnmeasured(source, nullptr, nullptr, offset, false, kDuplicateCommand);
    ASSERT_TRUE(measured && unmeasured);
    EXPECT_EQ(unmeasured->pointCount, measured->pointCount);
    // The loop runs while either list has points, so the assertion inside catches a list that ends
    // early. Stopping at the shorter one would hide the difference.
    for (const Poinz *a = measured->firstPoint, *b = unmeasured->firstPoint; a || b; a = a->next, b = b->next) {
        ASSERT_TRUE(a && b);
        // Compared exactly, not within a tolerance, because both variants should do the same
        // arithmetic on the same points.
        EXPECT_TRUE(a->position.x == b->position.x && a->position.y == b->position.y &&
                    a->position.z == b->position.z);
    }
    // In the flat bounds the x offset moves left and right, and the z offset moves top and bottom.
    EXPECT_FLOAT_EQ(unmeasured->bounds.floatLeft, source->bounds.floatLeft + 100);
    EXPECT_FLOAT_EQ(unmeasured->bounds.floatBottom, source->bounds.floatBottom + 50);
    // Measured afterwards, it has the bounds the measured copy has.
    RecomputeObjectBounds(unmeasured);
    EXPECT_EQ(unmeasured->bounds3D.floatLeft, measured->bounds3D.floatLeft);
    EXPECT_EQ(unmeasured->bounds3D.floatFront, measured->bounds3D.floatFront);
    EXPECT_EQ(unmeasured->bounds.floatRight, measured->bounds.floatRight);
    // Both copies were made with the link flag off, so no layer holds them and the document would
    // not free them.
    DeleteObj(measured);
    DeleteObj(unmeasured);
}

TEST_F(DuplicatingTest, MembersOfToolGroupsAreCopiedOnlyWithTheBypass)
{
    Objex* group = Make(kGroupObj, {});
    // A nonzero ownerToolID alone does not prevent copying: the polygon in the first test carries
    // 119 and is copied. Here both the group and its member are refused with null, so callers must
    // check the result.
    group->ownerToolID = 131;
    Objex* member = Child(group, kLineObj, {{0, 0, 0}});
    EXPECT_EQ(DuplicateObject(member, nullptr, nullptr, FloatPoint{}, false, kDuplicateCommand), nullptr);
    EXPECT_EQ(DuplicateObject(group, nullptr, nullptr, FloatPoint{}, false, kDuplicateCommand), nullptr);
    {
        // The braces end the life of the bypass object right after this one copy.
        ScopedGlobal<uint8_t> bypass(gByPassAuxletGroupCheck, 1);
        Objex* copy = DuplicateObject(member, nullptr, nullptr, FloatPoint{}, false, kDuplicateCommand);
        ASSERT_NE(copy, nullptr);
        // The copy is not put into the group, so it has no parent, yet its layer field still
        // matches that of the member.
        EXPECT_EQ(copy->parent, nullptr);
        EXPECT_EQ(copy->layer, member->layer);
        DeleteObj(copy);
    }
}

TEST_F(DuplicatingTest, ACopiedWallCarriesItsDoorsOnTheCopiedPoints)
{
    Objex* wall = Wall({0, 10, 20, 30});
    // The record is stored in the point as an integer. A copied wall needs a new record and also a
    // new baseProfile inside it, because the record refers to that profile by pointer.
    auto* trim = new TrimRecord();
    trim->baseKind = 65536;
    trim->slotTextureID[2] = 77;
    trim->baseProfile = Loose(kOpenPolygonObj, {{0, 0, 0}});
    PointAt(wall, 1)->rightTrim = reinterpret_cast<intptr_t>(trim);

    // Attach anchors the door at point 2 and takes the point after it as the end, here point 3.
    // The copied record must refer to the points with the same indices in the new wall; keeping
    // the old pointers would tie the new door to the old wall.
    Objex* door = Attach(wall, 2, 3.0f);
    AttachmentRecord* record = Record(door);
    record->endPoint = PointAt(wall, 3);
    record->style = 512;
    record->swingAngle = 1.5f;
    record->frameList = Loose(61, {{0, 0, 0}});
    // Each part is pushed at the head, so the one with x = 1 ends up first.
    for (int i = 0; i < 2; ++i) {
        Objex* part = Loose(61, {{static_cast<float>(i), 0, 0}});
        part->parent = door;
        part->next = record->partLists[0];
        record->partLists[0] = part;
    }
    record->sideTwoProfile = Loose(kOpenPolygonObj, {{0, 0, 0}});
    record->sideTwoCustom = 1;

    Objex* copy = DuplicateObject(wall, nullptr, nullptr, FloatPoint{0, 40}, true, kDuplicateCommand);
    ASSERT_NE(copy, nullptr);
    Objex* doorCopy = copy->firstChild;
    ASSERT_NE(doorCopy, nullptr);
    EXPECT_EQ(doorCopy->parent, copy);
    EXPECT_EQ(doorCopy->next, nullptr);
    AttachmentRecord* copied = Record(doorCopy);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, record);
    EXPECT_EQ(copied->startPoint, PointAt(copy, 2));
    EXPECT_EQ(copied->endPoint, PointAt(copy, 3));
    EXPECT_FLOAT_EQ(copied->startDistance, 3.0f);
    EXPECT_FLOAT_EQ(copied->swingAngle, 1.5f);
    // The frame list is left out of the copy although the source has one, while the part lists and
    // the side two profile are duplicated.
    EXPECT_EQ(copied->frameList, nullptr);
    EXPECT_EQ(copied->chainNext, nullptr);
    int parts = 0;
    // Every copied part has a null prev, not just the first, so this list can be walked forwards
    // only. The part lists of a roof record do get back links, as a later test shows.
    for (Objex* part = copied->partLists[0]; part; part = part->next, ++parts) {
        EXPECT_EQ(part->parent, doorCopy);
        EXPECT_EQ(part->prev, nullptr);
        EXPECT_NE(part, record->partLists[0]);
    }
    EXPECT_EQ(parts, 2);
    ASSERT_NE(copied->sideTwoProfile, nullptr);
    EXPECT_NE(copied->sideTwoProfile, record->sideTwoProfile);

    auto* trimCopy = reinterpret_cast<TrimRecord*>(PointAt(copy, 1)->rightTrim);
    ASSERT_NE(trimCopy, nullptr);
    EXPECT_NE(trimCopy, trim);
    EXPECT_EQ(trimCopy->slotTextureID[2], 77);
    ASSERT_NE(trimCopy->baseProfile, nullptr);
    EXPECT_NE(trimCopy->baseProfile, trim->baseProfile);
    ExpectIdentifiersUnique();
    // Both walls are freed with the document: a shared record would be freed twice.
}

TEST_F(DuplicatingTest, CommandCodesDecideChildrenSelectionAndFlips)
{
    Objex* group = Make(kGroupObj, {});
    Child(group, kLineObj, {{0, 0, 0}});
    Child(group, kLineObj, {{1, 0, 0}});
    // The group gets a point of its own, so that selection and mirroring can be seen on the group
    // as well as on its children.
    AppendPointToObject(CreatePointAt(5, 0, 5, group), group);

    Objex* bare = DuplicateObject(group, nullptr, nullptr, FloatPoint{}, false, kDuplicateWithoutChildrenCommand);
    EXPECT_EQ(bare->firstChild, nullptr);
    // Leaving out the children also selects the points of the copy; the ordinary command below
    // leaves them unselected.
    EXPECT_EQ(bare->firstPoint->selected, 1);
    EXPECT_EQ(bare->layer, group->layer);
    EXPECT_EQ(bare->prev, nullptr);  // not linked
    DeleteObj(bare);

    Objex* full = DuplicateObject(group, nullptr, nullptr, FloatPoint{}, false, kDuplicateCommand);
    ASSERT_NE(full->firstChild, nullptr);
    ASSERT_NE(full->firstChild->next, nullptr);
    // The second child is the one at x = 1, which shows that children keep their order.
    EXPECT_FLOAT_EQ(full->firstChild->next->firstPoint->position.x, 1);
    EXPECT_EQ(full->firstChild->next->prev, full->firstChild);
    EXPECT_EQ(full->firstPoint->selected, 0);
    DeleteObj(full);

    // The flipped copies mirror their selected points about the flip lines
    // (both at 0 here) in the plan.
    settings->viewOrientation = 2;
    // In this view the vertical flip negates x: the group's point goes from 5 to -5 and the second
    // child's from 1 to -1. The children must be selected too, or they would stay behind.
    Objex* flipped = DuplicateObject(group, nullptr, nullptr, FloatPoint{}, false, kDuplicateFlipVerticalCommand);
    EXPECT_FLOAT_EQ(flipped->firstPoint->position.x, -5);
    EXPECT_FLOAT_EQ(flipped->firstChild->next->firstPoint->position.x, -1);
    EXPECT_EQ(flipped->firstChild->firstPoint->selected, 1);
    DeleteObj(flipped);
    // The plain flip negates z instead, so (5, 0, 5) becomes (5, 0, -5).
    Objex* flippedZ = DuplicateObject(group, nullptr, nullptr, FloatPoint{}, false, kDuplicateFlipCommand);
    EXPECT_FLOAT_EQ(flippedZ->firstPoint->position.x, 5);
    EXPECT_FLOAT_EQ(flippedZ->firstPoint->position.z, -5);
    DeleteObj(flippedZ);
}

TEST_F(DuplicatingTest, LinkingPutsTheCopyWhereAsked)
{
    Objex* a = Make(kLineObj, {{0, 0, 0}});
    Objex* b = Make(kLineObj, {{0, 0, 0}});
    // A predecessor is enough to link the copy, even with the link flag off. It goes behind a, not
    // behind its source b.
    Objex* afterA = DuplicateObject(b, nullptr, a, FloatPoint{}, false, kDuplicateCommand);
    EXPECT_EQ(a->next, afterA);
    EXPECT_EQ(afterA->next, b);
    EXPECT_EQ(b->prev, afterA);

    Objex* group = Make(kGroupObj, {});
    Objex* existing = Child(group, kLineObj, {{0, 0, 0}});
    // With a parent but no predecessor the copy becomes the first child, ahead of those already
    // there.
    Objex* head = DuplicateObject(a, group, nullptr, FloatPoint{}, true, kDuplicateCommand);
    EXPECT_EQ(group->firstChild, head);
    EXPECT_EQ(head->parent, group);
    EXPECT_EQ(head->next, existing);
    EXPECT_EQ(existing->prev, head);
}

TEST_F(DuplicatingTest, PhotosAndImagePlantsGetTextureIdentifiersOfTheirOwn)
{
    Objex* photo = Make(kPhotoObj, {{0, 0, 0}, {1, 0, 0}});
    SetObjectName(photo, "/pictures/front.jpg");
    // For a photo this pointer holds text, so it is duplicated, whereas the polygon in the first
    // test gets null in its place.
    photo->sourceObject = CopyText("/pictures/front.jpg");
    Objex* first = DuplicateObject(photo, nullptr, nullptr, FloatPoint{}, true, kDuplicateCommand);
    Objex* second = DuplicateObject(photo, nullptr, nullptr, FloatPoint{}, true, kDuplicateCommand);
    // Each copy takes the next number from a shared counter and writes it to its texture fields
    // and its points. The first gets 20000 and the second 20001, which leaves the counter at 20002
    // for the plant below.
    EXPECT_EQ(first->textureID2, 20000);
    EXPECT_EQ(first->textureID4, 20000);
    EXPECT_EQ(first->firstPoint->next->rightTextureID, 20000);
    EXPECT_EQ(second->textureID3, 20001);
    EXPECT_EQ(gCurrentPhotoTextureID, 20002);
    ASSERT_NE(first->sourceObject, nullptr);
    EXPECT_NE(first->sourceObject, photo->sourceObject);
    EXPECT_STREQ(static_cast<char*>(first->sourceObject), "/pictures/front.jpg");

    Objex* plant = Make(kPlantObj, {{0, 0, 0}});
    plant->subtype = 153;
    plant->typeData = CopyText("/plants/maple.png");
    Objex* plantCopy = DuplicateObject(plant, nullptr, nullptr, FloatPoint{}, true, kDuplicateCommand);
    EXPECT_NE(plantCopy->typeData, plant->typeData);
    EXPECT_STREQ(static_cast<char*>(plantCopy->typeData), "/plants/maple.png");
    EXPECT_EQ(plantCopy->firstPoint->leftTextureID, 20002);
}

TEST_F(DuplicatingTest, TypeDataIsCopiedNeverShared)
{
    Objex* text = Make(kStandardTextObj, {{0, 0, 0}});
    text->typeData = CopyText("Garage");
    auto* font = new LOGFONT();
    font->lfHeight = 12;
    // The font record hangs on an integer field, so copying the number alone would leave two text
    // objects pointing at one font.
    text->optionValue = reinterpret_cast<intptr_t>(font);
    Objex* textCopy = DuplicateObject(text, nullptr, nullptr, FloatPoint{}, true, kDuplicateCommand);
    EXPECT_STREQ(static_cast<char*>(textCopy->typeData), "Garage");
    EXPECT_NE(textCopy->typeData, text->typeData);
    ASSERT_NE(textCopy->optionValue, 0);
    EXPECT_NE(textCopy->optionValue, text->optionValue);
    EXPECT_EQ(reinterpret_cast<LOGFONT*>(textCopy->optionValue)->lfHeight, 12);

    Objex* cabinet = Make(kGroupObj, {});
    cabinet->subtype = kCabinetGroup;
    auto* state = new CabinetState();
    state->elevation = 36.0f;
    cabinet->typeData = state;
    Objex* cabinetCopy = DuplicateObject(cabinet, nullptr, nullptr, FloatPoint{}, true, kDuplicateCommand);
    ASSERT_NE(cabinetCopy->typeData, nullptr);
    EXPECT_NE(cabinetCopy->typeData, state);
    EXPECT_FLOAT_EQ(static_cast<CabinetState*>(cabinetCopy->typeData)->elevation, 36.0f);

    Objex* mesh = Make(kGroupObj, {});
    mesh->subtype = kMeshGroup;
    auto* data = new MeshData();
    data->name = new char[10]();
    std::strcpy(data->name, "chair");
    // Facets are pushed at the head, so the first in the list has 1 as its third coordinate and
    // the second has 0. The check for 1.0 on the copy therefore also proves that the order is
    // kept.
    for (int i = 0; i < 2; ++i) {
        auto* facet = new FacetList();
        facet->vertexCount = 1;
        facet->vertices = new float[3]{1, 2, static_cast<float>(i)};
        facet->texCoords = new float[2]{};
        facet->normals = new float[3]{};
        facet->next = data->firstFacetList;
        if (data->firstFacetList)
            data->firstFacetList->prev = facet;
        data->firstFacetList = facet;
    }
    mesh->typeData = data;
    Objex* meshCopy = DuplicateObject(mesh, nullptr, nullptr, FloatPoint{}, true, kDuplicateCommand);
    auto* copied = static_cast<MeshData*>(meshCopy->typeData);
    ASSERT_NE(copied, nullptr);
    EXPECT_STREQ(copied->name, "chair");
    ASSERT_NE(copied->firstFacetList, nullptr);
    ASSERT_NE(copied->firstFacetList->next, nullptr);
    EXPECT_EQ(copied->firstFacetList->next->prev, copied->firstFacetList);
    EXPECT_NE(copied->firstFacetList->vertices, data->firstFacetList->vertices);
    EXPECT_FLOAT_EQ(copied->firstFacetList->vertices[2], 1.0f);

    Objex* skylight = Child(Make(kRoofObj, {{0, 0, 0}}), kSkylightObj, {{0, 0, 0}});
    auto* roofRecord = new RoofAttachmentRecord();
    roofRecord->style = 806;
    // The record points back at the object that holds it, so the copy's record must name the new
    // skylight rather than the old one.
    roofRecord->host = skylight;
    roofRecord->partLists[0] = Loose(61, {{0, 0, 0}});
    roofRecord->partLists[0]->next = Loose(61, {{0, 0, 0}});
    skylight->typeData = roofRecord;
    Objex* skylightCopy = DuplicateObject(skylight, nullptr, nullptr, FloatPoint{}, true, kDuplicateCommand);
    auto* roofCopy = static_cast<RoofAttachmentRecord*>(skylightCopy->typeData);
    EXPECT_EQ(roofCopy->host, skylightCopy);
    EXPECT_EQ(roofCopy->style, 806);
    ASSERT_NE(roofCopy->partLists[0], nullptr);
    EXPECT_EQ(roofCopy->partLists[0]->next->prev, roofCopy->partLists[0]);

    Objex* dimension = Make(kDimensionObj, {{0, 0, 0}});
    dimension->typeData = new DimensionInfo();
    // Dimension data is neither shared nor duplicated: the copy starts with null, so code that
    // reads it must allow for that.
    EXPECT_EQ(DuplicateObject(dimension, nullptr, nullptr, FloatPoint{}, true, kDuplicateCommand)->typeData, nullptr);
}

}  // namespace
