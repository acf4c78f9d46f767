/*
 * Checks how object, point, layer and document records are created, linked, found and unlinked.
 * Each test starts with a new document, because creation draws identifiers and defaults from the
 * current one. Creating a record and linking it into a list are separate steps in most tests, so a
 * record that was not linked is deleted by the test itself. Several tests compare whole records
 * byte for byte with one filled in by hand, after making the fields that may differ equal. The
 * view tests at the end set the view globals and check the command number they lead to.
 */
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/objects.h"
#include "engine/model/view_state.h"
#include "tests/support/engine_fixture.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace {

class ObjectsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        doc = NewDocument();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use doc
        // without checking it.
        ASSERT_NE(doc, nullptr);
    }

    // The object is created with plain values and belongs to no list yet. A test either links it
    // or deletes it itself.
    Objex* NewObject(int16_t type, Layer* layer = nullptr)
    {
        RGBColor black;
        FloatRect bounds;
        return CreateObject(type, 0, 1, black, black, 1.0f, 0, 0, bounds, nullptr, nullptr, nullptr,
                            layer, nullptr);
    }

    // Lookups by identifier start from the layers, so an object has to be linked here before they
    // can find it.
    Objex* NewTopLevel(int16_t type)
    {
        Objex* object = NewObject(type);
        AppendObjectToLayer(object, doc->itsCurLayer);
        return object;
    }

    DocumentModel* doc = nullptr;
};

TEST_F(ObjectsTest, NewDocumentHasThreeFloors)
{
    const char* names[] = {"First Floor", "Second Floor", "Third Floor"};
    Layer* layer = doc->itsLayers;
    for (int i = 0; i < 3; ++i, layer = layer->next) {
        ASSERT_NE(layer, nullptr);
        EXPECT_STREQ(layer->name, names[i]);
        EXPECT_EQ(layer->visible, 1);
        EXPECT_EQ(layer->active, i == 0 ? 1 : 0);
        EXPECT_FLOAT_EQ(layer->height, 96.0f);
    }
    // The loop advanced the pointer three times, so it now holds what follows the third floor.
    // Null means that there is no fourth.
    EXPECT_EQ(layer, nullptr);
    EXPECT_EQ(doc->itsCurLayer, doc->itsLayers);
    EXPECT_GE(doc->itsDocID, 0);
    EXPECT_LT(doc->itsDocID, 1 << 24);

    EXPECT_FLOAT_EQ(GetLayerAbsBaseHeight(doc->itsLayers), 0.0f);
    // The base height is the sum of the floors below: 96 + 96 = 192 for the third.
    EXPECT_FLOAT_EQ(GetLayerAbsBaseHeight(GetLayerFromName("Third Floor")), 192.0f);
    EXPECT_EQ(GetLayerFromName("first floor"), nullptr);  // names compare exactly
}

TEST_F(ObjectsTest, DocumentIdentifiersAreUniqueAmongOpenDocuments)
{
    std::vector<int32_t> ids{doc->itsDocID};
    // All fifty are left open next to the fixture's document, since uniqueness is promised among
    // open documents.
    for (int i = 0; i < 50; ++i)
        ids.push_back(NewDocument()->itsDocID);
    // Sorting brings equal values next to each other, which is what adjacent_find needs to detect
    // a duplicate.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

TEST_F(ObjectsTest, IdentifiersAreConsecutiveAndNeverReused)
{
    Objex* first = NewObject(kWallObj);
    Objex* second = NewObject(kWallObj);
    EXPECT_EQ(first->objectID, 1u);
    EXPECT_EQ(second->objectID, 2u);
    // The deletion comes before the third creation, so a scheme that handed out the lowest free
    // number would return 1 here.
    DeleteObj(first);
    Objex* third = NewObject(kWallObj);
    EXPECT_EQ(third->objectID, 3u);

    Poinz* a = CreatePointAt(0, 0, 0, nullptr);
    Poinz* b = CreatePointAt(0, 0, 0, nullptr);
    // Point identifiers are compared with each other alone, so the test does not rely on where
    // their numbering starts.
    EXPECT_EQ(a->pointID + 1, b->pointID);
    DisposePoint(a);
    DisposePoint(b);
    DeleteObj(second);
    DeleteObj(third);
}

TEST_F(ObjectsTest, NewRecordsCarryTheirCreationDefaults)
{
    // Creation copies these two values into the object, so they have to be set first.
    doc->itsDocState->workingElevation = 7.5f;
    doc->itsDocState->plantAge = 4.0f;
    Objex* object = NewObject(kOvalObj);
    EXPECT_EQ(object->ringCount, 1);
    EXPECT_EQ(object->capped, 1);
    EXPECT_EQ(object->uvPlane, 2);
    EXPECT_EQ(object->needsRender, 1);
    EXPECT_EQ(object->spareLong, -1);
    EXPECT_FLOAT_EQ(object->baseElevation, 7.5f);
    EXPECT_FLOAT_EQ(object->plantAge, 4.0f);
    EXPECT_EQ(object->textureScale1.x, 100);
    EXPECT_EQ(object->textureScale5.y, 100);

    // The twelve numbers fill the incoming tangent, the position, the outgoing tangent and the
    // extra vector in that order, so position.y is the fifth, 5, and extraVector.z the last, 12.
    // As they all differ, an exchanged argument would show.
    Poinz* point = CreatePoint(3, 1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, object);
    EXPECT_EQ(point->kind, 3);
    EXPECT_EQ(point->detectable, 1);
    EXPECT_FLOAT_EQ(point->position.y, 5);
    EXPECT_FLOAT_EQ(point->extraVector.z, 12);
    EXPECT_EQ(point->leftColor.blue, 65535);
    EXPECT_FLOAT_EQ(point->ringLength, 1.0f);
    EXPECT_EQ(point->rightTextureScale.x, 100);
    // Naming an owner does not put the point into the owner's list, so it is disposed separately.
    DisposePoint(point);
    DeleteObj(object);
}

// The records as the plain construction makes them: zeroed, then every
// default and argument set field by field.
Poinz* PlainPoint(void* room, int16_t kind, uint8_t selected, uint8_t locked, const float (&v)[12], Objex* owner,
                  uint32_t id)
{
    // The record is built in the caller's buffer, so there is nothing to free. The identifier
    // comes from the caller because the expected record must carry the one that the real record
    // drew.
    Poinz* p = new (room) Poinz();
    p->kind = kind;
    p->selected = selected;
    p->detectable = 1;
    p->locked = locked;
    p->inTangent = {v[0], v[1], v[2]};
    p->position = {v[3], v[4], v[5]};
    p->outTangent = {v[6], v[7], v[8]};
    p->extraVector = {v[9], v[10], v[11]};
    p->owner = owner;
    p->lengthAlongRing = 1.0f;
    p->ringLength = 1.0f;
    p->leftColor = p->rightColor = RGBColor{65535, 65535, 65535};
    p->leftTextureScale = p->rightTextureScale = ShortPoint{100, 100};
    p->pointID = id;
    return p;
}

TEST_F(ObjectsTest, NewRecordsAreTheFieldByFieldRecordsByteForByteInFreshAndReusedRoom)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct PointCase {
        int16_t kind;
        uint8_t selected, locked;
        float v[12];
    };
    // The rows cover all zeros, distinct values, negative zeros with a negative kind, and NaN,
    // infinities and a subnormal. Stored bits are what counts: with == a NaN would differ from
    // itself and -0.0 would pass for 0.
    const PointCase points[] = {
        {0, 0, 0, {}},
        {3, 1, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {-1, 255, 1, {-0.0f, -0.0f, -0.0f, -0.0f, 0, 0, 0, 0, 0, 0, 0, -0.0f}},
        {32767, 2, 255, {nan, -nan, inf, -inf, 1e30f, -1e-30f, 1e-45f, 3.4e38f, 0.1f, -7.25f, 96, 1}},
    };
    Objex* owner = NewObject(kWallObj);
    // Twice: in fresh pool room, then in the same room after a record full
    // of other bytes was given back there.
    for (int pass = 0; pass < 2; ++pass) {
        for (const PointCase& c : points) {
            const float* v = c.v;
            Poinz* made = CreatePoint(c.kind, c.selected, c.locked, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7],
                                      v[8], v[9], v[10], v[11], pass ? owner : nullptr);
            ASSERT_NE(made, nullptr);
            alignas(Poinz) unsigned char room[sizeof(Poinz)];
            // A byte that the plain construction left unset would keep this pattern and make the
            // comparison below fail.
            std::memset(room, 0xA5, sizeof room);
            const Poinz* plain = PlainPoint(room, c.kind, c.selected, c.locked, c.v, pass ? owner : nullptr,
                                            made->pointID);
            EXPECT_EQ(std::memcmp(made, plain, sizeof(Poinz)), 0) << "kind " << c.kind << ", pass " << pass;
            // The record is dirtied before it is given back, so that leftovers would show in the
            // next record made in that room. The owner is then cleared so that DisposePoint is not
            // handed a pointer made of 0xFF bytes.
            std::memset(static_cast<void*>(made), 0xFF, sizeof(Poinz));
            made->owner = nullptr;
            DisposePoint(made);
        }
    }

    // A point made and linked in one step is the one made with zeros and appended.
    Objex* one = NewObject(kClosedPolygonObj);
    Objex* other = NewObject(kClosedPolygonObj);
    for (int i = 0; i < 3; ++i) {
        // This point is made just to be overwritten and given back, so the next creation has used
        // room to work in.
        Poinz* appended = CreatePoint(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, one);
        std::memset(static_cast<void*>(appended), 0x5A, sizeof(Poinz));
        appended->owner = nullptr;
        DisposePoint(appended);
        appended = CreatePoint(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, one);
        AppendPointToObject(appended, one);
        Poinz* linked = AppendNewPoint(other);
        ASSERT_NE(linked, nullptr);
        EXPECT_EQ(linked->owner, other);
        EXPECT_EQ(linked->next, nullptr);
        EXPECT_EQ(linked->prev == nullptr, appended->prev == nullptr);
        // Owner, links and identifier differ by nature, so a copy takes them from the other point.
        // Whatever still differs is then a real difference between the two ways of making a point.
        Poinz copy = *linked;
        copy.owner = appended->owner;
        copy.prev = appended->prev;
        copy.next = appended->next;
        copy.pointID = appended->pointID;
        EXPECT_EQ(std::memcmp(&copy, appended, sizeof(Poinz)), 0) << "point " << i;
        // The two points were made one right after the other, so a gap of exactly one shows that
        // the combined call draws a single identifier.
        EXPECT_EQ(linked->pointID, appended->pointID + 1);
    }
    EXPECT_EQ(other->pointCount, one->pointCount);
    // The combined call must also keep the tail hint current, as a walk to the end of the list has
    // to reach the same point.
    EXPECT_EQ(LastPoint(other), other->lastPointHint);
    EXPECT_EQ(AppendNewPoint(nullptr), nullptr);

    // Objects: every argument and the document's defaults as the plain construction sets them.
    struct ObjectCase {
        int16_t type;
        uint8_t closed, visible;
        RGBColor fill, pen;
        float penWidth;
        int16_t penStyle, fillPattern;
        FloatRect bounds;
        float plantAge, elevation;
    };
    // The last row uses a negative type, a visible flag of 2, negative zeros and a NaN elevation,
    // to show that creation stores what it is given without adjusting it.
    const ObjectCase objects[] = {
        {0, 0, 0, {}, {}, 0, 0, 0, {}, 0, 0},
        {kWallObj, 1, 1, {1, 2, 3}, {65535, 0, 7}, 2.5f, 3, 4, {1, 2, 3, 4}, 4.0f, 7.5f},
        {-5, 255, 2, {9, 9, 9}, {0, 0, 0}, -0.0f, -1, 32767, {-0.0f, nan, inf, -1e-30f}, -0.0f, nan},
    };
    for (int pass = 0; pass < 2; ++pass) {
        for (const ObjectCase& c : objects) {
            // Plant age and elevation are not arguments of CreateObject. They reach the object
            // through the document state, which is therefore set before each creation.
            doc->itsDocState->plantAge = c.plantAge;
            doc->itsDocState->workingElevation = c.elevation;
            // The second pass names a parent, so the pointer field is compared with a value other
            // than null too.
            Objex* parent = pass ? owner : nullptr;
            Objex* made = CreateObject(c.type, c.closed, c.visible, c.fill, c.pen, c.penWidth, c.penStyle,
                                       c.fillPattern, c.bounds, nullptr, nullptr, parent, doc->itsCurLayer,
                                       nullptr);
            ASSERT_NE(made, nullptr);
            alignas(Objex) unsigned char room[sizeof(Objex)];
            std::memset(room, 0xA5, sizeof room);
            Objex* plain = new (room) Objex();
            plain->type = c.type;
            plain->closed = c.closed;
            plain->visible = c.visible;
            plain->fillColor = c.fill;
            plain->penColor = c.pen;
            plain->penWidth = c.penWidth;
            plain->penStyle = c.penStyle;
            plain->fillPattern = c.fillPattern;
            plain->bounds = c.bounds;
            plain->parent = parent;
            plain->layer = doc->itsCurLayer;
            // From here on the values come from neither the arguments nor a zeroed record: they
            // are the fixed defaults of creation, apart from the plant age and elevation of the
            // document.
            plain->ringCount = 1;
            plain->capped = 1;
            plain->uvPlane = 2;
            plain->needsRender = 1;
            plain->plantAge = c.plantAge;
            plain->baseElevation = c.elevation;
            plain->textureScale1 = plain->textureScale2 = plain->textureScale3 = plain->textureScale4 =
                plain->textureScale5 = ShortPoint{100, 100};
            plain->spareLong = -1;
            plain->objectID = made->objectID;
            EXPECT_EQ(std::memcmp(made, plain, sizeof(Objex)), 0) << "type " << c.type << ", pass " << pass;
            // The next one is made in this room, as the delete left it.
            DeleteObj(made);
        }
    }
    DeleteObj(one);
    DeleteObj(other);
    DeleteObj(owner);
}

// A read's object is CreateObject's with the read's values, in every
// document state and without a document.
TEST_F(ObjectsTest, AnObjectToReadIsTheObjectCreateObjectMakesWithTheReadsValues)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float plantAge, elevation;
        bool document;
    };
    // The last case runs without a current document. Creation then gives a bare object with
    // identifier 0, and the object to read must match that one as well.
    const Case cases[] = {{0, 0, true}, {4.0f, -7.5f, true}, {-0.0f, nan, true}, {1, 2, false}};
    DocumentModel* const document = gCurDocument;
    for (const Case& c : cases) {
        gCurDocument = c.document ? document : nullptr;
        // The state is reached through doc, not gCurDocument, so these writes work in the case
        // without a current document too.
        doc->itsDocState->plantAge = c.plantAge;
        doc->itsDocState->workingElevation = c.elevation;
        const RGBColor white{65535, 65535, 65535};
        const RGBColor black{};
        // These arguments are the values an object to read starts with: closed, visible, white
        // fill, black pen of width 1 and pen style 6.
        Objex* plain = CreateObject(0, 1, 1, white, black, 1.0f, 6, 0, FloatRect{}, nullptr, nullptr, nullptr,
                                    doc->itsCurLayer, nullptr);
        Objex* toRead = CreateObjectToRead(doc->itsCurLayer);
        ASSERT_NE(plain, nullptr);
        ASSERT_NE(toRead, nullptr);
        // With a document the second object draws the next number. Without one no number is drawn
        // and it stays 0.
        EXPECT_EQ(toRead->objectID, c.document ? plain->objectID + 1 : 0u);
        // The identifiers are made equal so that the byte comparison covers everything else.
        toRead->objectID = plain->objectID;
        EXPECT_EQ(std::memcmp(plain, toRead, sizeof(Objex)), 0) << "plant age " << c.plantAge;
        DeleteObj(plain);
        DeleteObj(toRead);
    }
    gCurDocument = document;
}

TEST_F(ObjectsTest, WithoutCurrentDocumentObjectsAreBareAndPointsRefused)
{
    gCurDocument = nullptr;
    RGBColor c{1, 2, 3};
    FloatRect r;
    // A record is still returned, but the requested wall type is not applied and no identifier is
    // drawn, so both read 0. Points are stricter: their creation gives null.
    Objex* object = CreateObject(kWallObj, 1, 1, c, c, 2, 0, 0, r, nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->type, 0);
    EXPECT_EQ(object->objectID, 0u);
    EXPECT_EQ(CreatePointAt(0, 0, 0, nullptr), nullptr);
    EXPECT_EQ(GetCurrentView(), 0);
    DeleteObj(object);
}

TEST_F(ObjectsTest, PointsAppendAndInsertKeepTheListAndCount)
{
    Objex* object = NewTopLevel(kClosedPolygonObj);
    Poinz* a = CreatePointAt(0, 0, 0, nullptr);
    Poinz* b = CreatePointAt(1, 0, 0, nullptr);
    Poinz* c = CreatePointAt(2, 0, 0, nullptr);
    AppendPointToObject(a, object);
    AppendPointToObject(c, object);
    // The new point goes behind the one named last, which fills the gap between x 0 and 2. Naming
    // null, as for the head below, puts the point in front of the list.
    InsertPointInObject(b, object, a);
    Poinz* head = CreatePointAt(-1, 0, 0, nullptr);
    InsertPointInObject(head, object, nullptr);
    Poinz* tail = CreatePointAt(3, 0, 0, nullptr);
    AppendPointToObject(tail, object);

    EXPECT_EQ(object->pointCount, 5);
    EXPECT_EQ(object->firstPoint, head);
    EXPECT_EQ(a->prev, head);
    float expected = -1;
    const Poinz* last = nullptr;
    // The trailing pointer is null at the head and then the point just visited, so each back link
    // is checked against the real predecessor. The x values must run -1, 0, 1, 2, 3.
    for (const Poinz* p = object->firstPoint; p; last = p, p = p->next, expected += 1) {
        EXPECT_FLOAT_EQ(p->position.x, expected);
        // The points were created without an owner, so it is the linking that sets it.
        EXPECT_EQ(p->owner, object);
        EXPECT_EQ(p->prev, last);
    }
    EXPECT_EQ(last, tail);

    // Appending after the tail was removed by hand must not use a stale hint.
    tail->prev->next = nullptr;
    // Cutting the link by hand bypasses the object, so the count has to be lowered here too, while
    // the tail hint still names the removed point.
    object->pointCount--;
    DisposePoint(tail);
    // The new point can take the room just freed, in which case the outdated hint would point at
    // the new point itself.
    Poinz* again = CreatePointAt(9, 0, 0, nullptr);
    AppendPointToObject(again, object);
    EXPECT_EQ(c->next, again);
    EXPECT_EQ(again->prev, c);
}

TEST_F(ObjectsTest, InsertWithPointInfoCopiesFromFollowingPointButRefusesWalls)
{
    Objex* deck = NewTopLevel(kDeckObj);
    Poinz* a = CreatePointAt(0, 10, 0, nullptr);
    a->topStyle = 5;
    a->leftTextureID = 42;
    a->pitchA = 6;
    AppendPointToObject(a, deck);
    Poinz* b = CreatePointAt(5, 0, 0, nullptr);
    // The list is treated as a ring: after the last place comes the first point, so the style,
    // texture and pitch are taken from there. The point keeps its own x of 5, but on a deck y
    // changes from 0 to 10.
    InsertPointInObjectAndUpdatePointInfo(b, deck, a);  // inserted at the end: copies from the first
    EXPECT_EQ(b->topStyle, 5);
    EXPECT_EQ(b->leftTextureID, 42);
    EXPECT_FLOAT_EQ(b->pitchA, 6);
    EXPECT_FLOAT_EQ(b->position.y, 10);  // decks copy the height
    EXPECT_FLOAT_EQ(b->position.x, 5);

    Objex* wall = NewTopLevel(kWallObj);
    Poinz* w = CreatePointAt(0, 0, 0, nullptr);
    // The wall is left unchanged, so the point still belongs to the test and is disposed below.
    InsertPointInObjectAndUpdatePointInfo(w, wall, nullptr);
    EXPECT_EQ(wall->firstPoint, nullptr);
    EXPECT_EQ(wall->pointCount, 0);
    DisposePoint(w);
}

TEST_F(ObjectsTest, LookupsSearchTheDocumentedDepth)
{
    Objex* group = NewTopLevel(kGroupObj);
    Objex* child = NewObject(kClosedPolygonObj);
    // This makes a chain of group, child and grandchild, with a point on the middle one, so each
    // lookup shows how deep it goes.
    AppendChildToObject(child, group);
    Poinz* childPoint = CreatePointAt(0, 0, 0, nullptr);
    AppendPointToObject(childPoint, child);
    Objex* grandchild = NewObject(kLineObj);
    AppendChildToObject(grandchild, child);

    EXPECT_EQ(GetObjectFromObjectID(child->objectID), child);
    EXPECT_EQ(GetObjectFromObjectID(grandchild->objectID), nullptr);  // one level only
    EXPECT_EQ(GetObjectFromPointID(childPoint->pointID), child);
    EXPECT_EQ(GetPointFromPointID(childPoint->pointID), nullptr);  // top level only
    EXPECT_EQ(FindObjectWithID(group->objectID), group);
    // This lookup stops at the top level, while GetObjectFromObjectID above finds the same child
    // one level down.
    EXPECT_EQ(FindObjectWithID(child->objectID), nullptr);
    EXPECT_EQ(GetRootObject(grandchild), group);
    EXPECT_EQ(GetRootObject(nullptr), nullptr);

    // The mark is set on the root and the question is asked of the grandchild, so the answer has
    // to come from climbing the parents.
    group->ownerToolID = 123;
    EXPECT_TRUE(IsObjectSymbolEditorObject(grandchild));
    EXPECT_FALSE(IsObjectSectionDetailObject(grandchild));
}

TEST_F(ObjectsTest, LayerAppendsAndUnlinks)
{
    Layer* extra = CreateLayer("TopoLayer", 1, 0, nullptr);
    // The new layer goes behind the third floor, so its base is 3 * 96 = 288.
    AppendLayerToDocument(extra);
    EXPECT_EQ(GetLayerFromName("TopoLayer"), extra);
    EXPECT_FLOAT_EQ(GetLayerAbsBaseHeight(extra), 288.0f);
    // The neighbour is remembered first, because unlinking clears the layer's own back link.
    Layer* third = extra->prev;
    UnlinkLayer(extra);
    EXPECT_EQ(third->next, nullptr);
    EXPECT_EQ(extra->prev, nullptr);
    // Once unlinked the layer no longer belongs to the document, so the test disposes it.
    DisposeLayer(extra);

    Objex* a = NewTopLevel(kLineObj);
    Objex* b = NewTopLevel(kLineObj);
    EXPECT_EQ(doc->itsCurLayer->firstObject, a);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(b->prev, a);
    EXPECT_EQ(b->layer, doc->itsCurLayer);
}

TEST_F(ObjectsTest, Point2RectNormalises)
{
    FloatRect r;
    // The corners come in mixed order: x 5 and -1 are sorted into left and right, and y 8 and 2
    // into top and bottom, with the smaller y as top.
    Point2Rect(5, 8, -1, 2, &r);
    EXPECT_FLOAT_EQ(r.floatLeft, -1);
    EXPECT_FLOAT_EQ(r.floatRight, 5);
    EXPECT_FLOAT_EQ(r.floatTop, 2);
    EXPECT_FLOAT_EQ(r.floatBottom, 8);
}

struct ViewCase {
    float x, y;
    uint8_t perspective;
    float factor;
    int expected;
};

// Building on the document fixture matters here, because GetCurrentView answers 0 when there is no
// current document.
class CurrentViewTest : public ObjectsTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(CurrentViewTest, AnswersTheViewCommand)
{
    const ViewCase& c = GetParam();
    // The view is held in globals, so each case sets all four and inherits nothing from the case
    // before.
    gXViewAngle = c.x;
    gYViewAngle = c.y;
    gPerspective = c.perspective;
    gViewFactor = c.factor;
    EXPECT_EQ(GetCurrentView(), c.expected);
}

// The first row uses 89.6 and 0.4, so angles close to a named view are accepted. The next four
// share an x angle of 0 and are told apart by the y angle. The last three differ in the factor
// alone: with perspective on, 1 and 6 each have a command, while 2 matches none and gives 0.
INSTANTIATE_TEST_SUITE_P(Views, CurrentViewTest,
                         ::testing::Values(ViewCase{89.6f, 0.4f, 0, 6, 5149}, ViewCase{0, 270, 0, 6, 5151},
                                           ViewCase{0, 90, 0, 6, 5152}, ViewCase{0, 0, 0, 6, 5153},
                                           ViewCase{0, 180, 0, 6, 5154}, ViewCase{30, 45, 0, 6, 5162},
                                           ViewCase{90, 0, 1, 1, 5179}, ViewCase{90, 0, 1, 6, 5155},
                                           ViewCase{90, 0, 1, 2, 0}));

}  // namespace
