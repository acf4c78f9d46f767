#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/objects.h"
#include "engine/model/view_state.h"
#include "tests/support/engine_fixture.h"

#include <algorithm>
#include <cstring>

namespace {

class ObjectsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        doc = NewDocument();
        ASSERT_NE(doc, nullptr);
    }

    Objex* NewObject(int16_t type, Layer* layer = nullptr)
    {
        RGBColor black;
        FloatRect bounds;
        return CreateObject(type, 0, 1, black, black, 1.0f, 0, 0, bounds, nullptr, nullptr, nullptr,
                            layer, nullptr);
    }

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
    EXPECT_EQ(layer, nullptr);
    EXPECT_EQ(doc->itsCurLayer, doc->itsLayers);
    EXPECT_GE(doc->itsDocID, 0);
    EXPECT_LT(doc->itsDocID, 1 << 24);

    EXPECT_FLOAT_EQ(GetLayerAbsBaseHeight(doc->itsLayers), 0.0f);
    EXPECT_FLOAT_EQ(GetLayerAbsBaseHeight(GetLayerFromName("Third Floor")), 192.0f);
    EXPECT_EQ(GetLayerFromName("first floor"), nullptr);  // names compare exactly
}

TEST_F(ObjectsTest, DocumentIdentifiersAreUniqueAmongOpenDocuments)
{
    std::vector<int32_t> ids{doc->itsDocID};
    for (int i = 0; i < 50; ++i)
        ids.push_back(NewDocument()->itsDocID);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

TEST_F(ObjectsTest, IdentifiersAreConsecutiveAndNeverReused)
{
    Objex* first = NewObject(kWallObj);
    Objex* second = NewObject(kWallObj);
    EXPECT_EQ(first->objectID, 1u);
    EXPECT_EQ(second->objectID, 2u);
    DeleteObj(first);
    Objex* third = NewObject(kWallObj);
    EXPECT_EQ(third->objectID, 3u);

    Poinz* a = CreatePointAt(0, 0, 0, nullptr);
    Poinz* b = CreatePointAt(0, 0, 0, nullptr);
    EXPECT_EQ(a->pointID + 1, b->pointID);
    DisposePoint(a);
    DisposePoint(b);
    DeleteObj(second);
    DeleteObj(third);
}

TEST_F(ObjectsTest, NewRecordsCarryTheirCreationDefaults)
{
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

    Poinz* point = CreatePoint(3, 1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, object);
    EXPECT_EQ(point->kind, 3);
    EXPECT_EQ(point->detectable, 1);
    EXPECT_FLOAT_EQ(point->position.y, 5);
    EXPECT_FLOAT_EQ(point->extraVector.z, 12);
    EXPECT_EQ(point->leftColor.blue, 65535);
    EXPECT_FLOAT_EQ(point->ringLength, 1.0f);
    EXPECT_EQ(point->rightTextureScale.x, 100);
    DisposePoint(point);
    DeleteObj(object);
}

TEST_F(ObjectsTest, WithoutCurrentDocumentObjectsAreBareAndPointsRefused)
{
    gCurDocument = nullptr;
    RGBColor c{1, 2, 3};
    FloatRect r;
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
    for (const Poinz* p = object->firstPoint; p; last = p, p = p->next, expected += 1) {
        EXPECT_FLOAT_EQ(p->position.x, expected);
        EXPECT_EQ(p->owner, object);
        EXPECT_EQ(p->prev, last);
    }
    EXPECT_EQ(last, tail);

    // Appending after the tail was removed by hand must not use a stale hint.
    tail->prev->next = nullptr;
    object->pointCount--;
    DisposePoint(tail);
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
    InsertPointInObjectAndUpdatePointInfo(b, deck, a);  // inserted at the end: copies from the first
    EXPECT_EQ(b->topStyle, 5);
    EXPECT_EQ(b->leftTextureID, 42);
    EXPECT_FLOAT_EQ(b->pitchA, 6);
    EXPECT_FLOAT_EQ(b->position.y, 10);  // decks copy the height
    EXPECT_FLOAT_EQ(b->position.x, 5);

    Objex* wall = NewTopLevel(kWallObj);
    Poinz* w = CreatePointAt(0, 0, 0, nullptr);
    InsertPointInObjectAndUpdatePointInfo(w, wall, nullptr);
    EXPECT_EQ(wall->firstPoint, nullptr);
    EXPECT_EQ(wall->pointCount, 0);
    DisposePoint(w);
}

TEST_F(ObjectsTest, LookupsSearchTheDocumentedDepth)
{
    Objex* group = NewTopLevel(kGroupObj);
    Objex* child = NewObject(kClosedPolygonObj);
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
    EXPECT_EQ(FindObjectWithID(child->objectID), nullptr);
    EXPECT_EQ(GetRootObject(grandchild), group);
    EXPECT_EQ(GetRootObject(nullptr), nullptr);

    group->ownerToolID = 123;
    EXPECT_TRUE(IsObjectSymbolEditorObject(grandchild));
    EXPECT_FALSE(IsObjectSectionDetailObject(grandchild));
}

TEST_F(ObjectsTest, LayerAppendsAndUnlinks)
{
    Layer* extra = CreateLayer("TopoLayer", 1, 0, nullptr);
    AppendLayerToDocument(extra);
    EXPECT_EQ(GetLayerFromName("TopoLayer"), extra);
    EXPECT_FLOAT_EQ(GetLayerAbsBaseHeight(extra), 288.0f);
    Layer* third = extra->prev;
    UnlinkLayer(extra);
    EXPECT_EQ(third->next, nullptr);
    EXPECT_EQ(extra->prev, nullptr);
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

class CurrentViewTest : public ObjectsTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(CurrentViewTest, AnswersTheViewCommand)
{
    const ViewCase& c = GetParam();
    gXViewAngle = c.x;
    gYViewAngle = c.y;
    gPerspective = c.perspective;
    gViewFactor = c.factor;
    EXPECT_EQ(GetCurrentView(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Views, CurrentViewTest,
                         ::testing::Values(ViewCase{89.6f, 0.4f, 0, 6, 5149}, ViewCase{0, 270, 0, 6, 5151},
                                           ViewCase{0, 90, 0, 6, 5152}, ViewCase{0, 0, 0, 6, 5153},
                                           ViewCase{0, 180, 0, 6, 5154}, ViewCase{30, 45, 0, 6, 5162},
                                           ViewCase{90, 0, 1, 1, 5179}, ViewCase{90, 0, 1, 6, 5155},
                                           ViewCase{90, 0, 1, 2, 0}));

}  // namespace
