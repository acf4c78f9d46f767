// The walls a large read keeps for its wall-dimension pass: the pass takes
// them (their segments and wall dimensions) in place of a walk of the layer
// only while they are what that walk finds, whatever the read or anything
// after it did to the design, and measures from them what the walk measures.

#include "engine/construct3d/construct3d_hooks.h"
#include "engine/fileformats/object_section.h"
#include "engine/model/bounds.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/deleting.h"
#include "engine/openings3d/wall_faces.h"
#include "engine/tracking/install_hooks.h"
#include "tests/engine/fileformats/stream_test_support.h"
#include "tests/engine/tracking/wall_fixture.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A layer's walls, their segments and wall dimensions, by place: "wall 3"
// is the layer's fourth object, "3: 0-1 ..." its segment from its first point
// to its second, "3 child 2" its third child, a wall dimension.
struct WallsByPlace {
    std::vector<std::string> walls;
    std::vector<std::string> segments;
    std::vector<std::string> dimensions;
    bool operator==(const WallsByPlace&) const = default;
};

void PrintTo(const WallsByPlace& found, std::ostream* out)
{
    for (const auto* lines : {&found.walls, &found.segments, &found.dimensions}) {
        for (const std::string& line : *lines)
            *out << "\n" << line;
    }
}

// Where `sought` stands in the list that starts at `first`; -1 when it is not there.
template <class Node>
int PlaceInList(const Node* first, const Node* sought)
{
    int place = 0;
    for (const Node* node = first; node; node = node->next, ++place) {
        if (node == sought)
            return place;
    }
    return -1;
}

int PlaceOf(const Layer* layer, const Objex* object) { return PlaceInList(layer->firstObject, object); }

int PlaceOf(const Objex* wall, const Poinz* point) { return PlaceInList(wall->firstPoint, point); }

std::string Child(int wall, int child) { return std::to_string(wall) + " child " + std::to_string(child); }

std::string Segment(int wall, int from, int to, float x1, float z1, float x2, float z2)
{
    char text[160];
    std::snprintf(text, sizeof text, "%d: %d-%d %a %a %a %a", wall, from, to, static_cast<double>(x1),
                  static_cast<double>(z1), static_cast<double>(x2), static_cast<double>(z2));
    return text;
}

// What a walk of the layer finds: every top-level wall, and each of its
// points with the one after it (a closed wall's last with its first).
WallsByPlace Walked(const Layer* layer)
{
    WallsByPlace found;
    int place = 0;
    for (const Objex* o = layer->firstObject; o; o = o->next, ++place) {
        if (o->type != kWallObj)
            continue;
        found.walls.push_back("wall " + std::to_string(place));
        int from = 0;
        for (const Poinz* u = o->firstPoint; u; u = u->next, ++from) {
            const Poinz* v = u->next ? u->next : (o->closed ? o->firstPoint : nullptr);
            if (!v || v == u)
                break;
            found.segments.push_back(Segment(place, from, u->next ? from + 1 : 0, u->position.x, u->position.z,
                                             v->position.x, v->position.z));
        }
        int child = 0;
        for (const Objex* c = o->firstChild; c; c = c->next, ++child) {
            if (c->type == kComponentObj && c->subtype == kWallDimensionComponent)
                found.dimensions.push_back(Child(place, child));
        }
    }
    return found;
}

WallsByPlace Kept(const Layer* layer, const DeferredWallDimensions::KeptWalls& kept)
{
    WallsByPlace found;
    for (const DeferredWallDimensions::Appended& entry : kept.objects) {
        if (entry.first)
            found.walls.push_back("wall " + std::to_string(PlaceOf(layer, entry.object)));
    }
    for (const DeferredWallDimensions::KeptSegment& s : kept.segments)
        found.segments.push_back(Segment(PlaceOf(layer, s.wall), PlaceOf(s.wall, s.first), PlaceOf(s.wall, s.second),
                                         s.x1, s.z1, s.x2, s.z2));
    for (const DeferredWallDimensions::KeptDimension& d : kept.dimensions)
        found.dimensions.push_back(Child(PlaceOf(layer, d.wall), PlaceInList(d.wall->firstChild, d.dimension)));
    return found;
}

// The pass as the program runs it, watched: what the kept walls say of the
// current layer as it begins, against what a walk finds there.
int (*sProgramPass)(Objex*) = nullptr;
int sPasses = 0;
int sKeptTaken = 0;

int WatchedPass(Objex* wall)
{
    if (!wall && gCurDocument && gCurDocument->itsCurLayer) {
        ++sPasses;
        const Layer* layer = gCurDocument->itsCurLayer;
        if (const auto kept = DeferredWallDimensions::KeptWallsOf(layer)) {
            ++sKeptTaken;
            EXPECT_EQ(Kept(layer, *kept), Walked(layer));
        }
    }
    return sProgramPass(wall);
}

// What runs after each object is read onto a layer's top level (`index` in
// file order; null for one dropped), before the reader goes on.
std::function<void(Objex* read, int index)> sAfterRead;
int sRead = 0;

Objex* WatchedRead(Layer* layer, bool append)
{
    Objex* object = HostReadAnObject(layer, append);
    if (append && sAfterRead)
        sAfterRead(object, sRead++);
    return object;
}

class KeptWallsTest : public WallTest {
protected:
    ScopedReplacement<Objex*(Layer*, bool)> read_{ReadAnObject, &WatchedRead};

    void SetUp() override
    {
        WallTest::SetUp();
        InstallConstruct3DHooks();
        InstallOpenings3DHooks();
        InstallTrackingHooks();
        sProgramPass = gConstructionHooks.UpdateAllWallAttachments;
        gConstructionHooks.UpdateAllWallAttachments = &WatchedPass;
        sPasses = sKeptTaken = sRead = 0;
        sAfterRead = nullptr;
    }
    void TearDown() override
    {
        sAfterRead = nullptr;
        gOpenSymbol = 0;
        WallTest::TearDown();
    }

public:
    Layer* Current() const { return doc->itsCurLayer; }
    Layer* FirstLayer() const { return doc->itsLayers; }

    Objex* On(Layer* layer, Objex* object)
    {
        object->layer = layer;
        AppendObjectToLayer(object, layer);
        return object;
    }
    Objex* WallOn(Layer* layer, std::initializer_list<FloatPoint> points, bool closed = false)
    {
        Objex* wall = On(layer, Loose(kWallObj, points, closed));
        wall->penWidth = 6.0f;
        for (Poinz* p = wall->firstPoint; p; p = p->next) {
            p->leftTrim = reinterpret_cast<intptr_t>(NewWallSideRecord(false));
            p->rightTrim = reinterpret_cast<intptr_t>(NewWallSideRecord(false));
        }
        return wall;
    }

protected:
    // Open, bent and closed walls among other objects, one with a door and
    // two wall dimensions, two with one each (the bent one's to a wall's
    // face, the closed one's on its last segment), one in a group, one the read drops for a
    // point out of range, a closed one of two points and one of a single
    // point; a wall on the second floor.
    void MakeDesign()
    {
        Layer* first = doc->itsLayers;
        Layer* second = first->next;
        ASSERT_NE(second, nullptr);
        Objex* measured = WallOn(first, {{0, 0}, {300, 0}});
        Attach(measured, 0, kDoorObj, 60.0f, 30.0f);
        Attach(measured, 0, kComponentObj, 100.0f, 2.0f, 80.0f, kWallDimensionComponent, true);
        Record(Attach(measured, 0, kComponentObj, 250.0f, 2.0f, 80.0f, kWallDimensionComponent, true))->flipped = 1;
        On(first, Loose(kRectangleObj, {{20, 20}, {60, 20}, {60, 60}, {20, 60}}, true));
        Objex* bent = WallOn(first, {{0, 200}, {150, 200}, {150, 320}});
        Objex* toFace = Attach(bent, 0, kComponentObj, 100.0f, 2.0f, 80.0f, kWallDimensionComponent, true);
        Record(toFace)->flipped = 1;
        toFace->firstPoint->dimensionMethod = 1;
        Objex* closed = WallOn(first, {{400, 0}, {600, 0}, {600, 180}, {400, 180}}, true);
        Attach(closed, 2, kWindowObj, 100.0f, 30.0f);
        Attach(closed, 3, kComponentObj, 90.0f, 2.0f, 80.0f, kWallDimensionComponent, true);
        WallOn(first, {{0, 400}, {2.0e6f, 400}});
        Objex* group = On(first, Loose(kGroupObj, {}));
        AppendChildToObject(WallOn(nullptr, {{0, 500}, {100, 500}}), group);
        WallOn(first, {{700, 0}, {700, 90}}, true);
        On(first, Loose(kRectangleObj, {{720, 20}, {760, 20}, {760, 60}, {720, 60}}, true));
        WallOn(first, {{800, 50}});
        WallOn(first, {{150, -100}, {150, 240}});
        WallOn(second, {{0, 0}, {300, 0}});
    }

    // The design made again on two fresh floors, in place of all there was.
    void RemakeDesign()
    {
        for (Layer* layer = doc->itsLayers; layer; layer = layer->next)
            DeleteLayerObjects(layer);
        ClearDocumentLayers();
        for (const char* name : {"First Floor", "Second Floor"}) {
            Layer* layer = CreateLayer(name, 1, 1, nullptr);
            AppendLayerToDocument(layer);
        }
        MakeDesign();
    }

    // The design written as a section and read back into the document, with
    // what a read of a large design notes unless `plain`; `between` runs once
    // the read is done, before its pass.
    void ReadBack(const std::function<void()>& between = [] {}, bool plain = false)
    {
        const Bytes bytes = WriteWith(sWriteVersion, [] { DoWriteObjects(); });
        for (Layer* layer = doc->itsLayers; layer; layer = layer->next)
            DeleteLayerObjects(layer);
        ClearDocumentLayers();
        SetInput(bytes, sWriteVersion);
        DeferredWallDimensions noting(!plain);
        ASSERT_TRUE(DoReadObjects());
        ASSERT_NE(doc->itsCurLayer, nullptr);
        between();
    }

public:
    Objex* WallNumber(int n) const
    {
        for (Objex* o = doc->itsCurLayer->firstObject; o; o = o->next) {
            if (o->type == kWallObj && n-- == 0)
                return o;
        }
        return nullptr;
    }
};

// Links `object` after `after` (before the first with null) by hand, as a
// writer that goes round the model's functions would.
void LinkByHand(Layer* layer, Objex* object, Objex* after)
{
    Objex* before = after ? after->next : layer->firstObject;
    object->prev = after;
    object->next = before;
    (after ? after->next : layer->firstObject) = object;
    if (before)
        before->prev = object;
}

void UnlinkByHand(Layer* layer, Objex* object)
{
    (object->prev ? object->prev->next : layer->firstObject) = object->next;
    if (object->next)
        object->next->prev = object->prev;
    object->prev = object->next = nullptr;
}

TEST_F(KeptWallsTest, TheWallsAReadKeptAreThoseOfTheLayerWhenTheDesignIsAsItWasRead)
{
    MakeDesign();
    ReadBack();
    EXPECT_EQ(sPasses, 1);
    EXPECT_EQ(sKeptTaken, 1);
    // The dropped wall and the grouped one are not on the layer.
    EXPECT_EQ(Walked(doc->itsCurLayer).walls.size(), 6u);
}

// Each wall dimension of the current layer as the pass left it: its wall's
// place, its height and points, bit for bit.
std::vector<std::string> PlacedDimensions(const Layer* layer)
{
    std::vector<std::string> placed;
    int place = 0;
    for (const Objex* wall = layer->firstObject; wall; wall = wall->next, ++place) {
        for (const Objex* c = wall->firstChild; c; c = c->next) {
            if (c->type != kComponentObj || c->subtype != kWallDimensionComponent)
                continue;
            char text[64];
            std::snprintf(text, sizeof text, "%d: %a", place,
                          static_cast<double>(static_cast<const AttachmentRecord*>(c->typeData)->height));
            std::string line = text;
            for (const Poinz* p = c->firstPoint; p; p = p->next) {
                std::snprintf(text, sizeof text, " (%a %a)", static_cast<double>(p->position.x),
                              static_cast<double>(p->position.z));
                line += text;
            }
            placed.push_back(line);
        }
    }
    return placed;
}

// The pass measures the dimensions the read kept, not those of a walk of
// the walls' children: each ends where the pass of a read that kept nothing
// leaves it. (Each read reads the design as made, before any measure.)
TEST_F(KeptWallsTest, ThePassOverTheKeptDimensionsMeasuresWhatThePassOverTheWalkMeasures)
{
    MakeDesign();
    ReadBack([] {}, true);
    ASSERT_EQ(sKeptTaken, 0);
    const std::vector<std::string> walked = PlacedDimensions(doc->itsCurLayer);
    RemakeDesign();
    ReadBack();
    ASSERT_EQ(sKeptTaken, 1);
    EXPECT_EQ(PlacedDimensions(doc->itsCurLayer), walked);
    // Three reach a wall, one finds none.
    ASSERT_EQ(walked.size(), 4u);
    const int unchanged = static_cast<int>(
        std::count_if(walked.begin(), walked.end(), [](const std::string& line) { return line.find(": 0x1.4p+6 ") != std::string::npos; }));
    EXPECT_EQ(unchanged, 1);
}

// Whatever changed the design since a wall was read, the pass walks the
// layer instead: the kept walls are never what it takes.
TEST_F(KeptWallsTest, AnyChangeOfTheLayerOrItsWallsSinceTheReadLeavesTheKeptWallsUntaken)
{
    struct Case {
        const char* name;
        std::function<void(KeptWallsTest&)> after;  // once the read is done
        std::function<void(Objex* read, int index, KeptWallsTest&)> during;
    };
    const Case cases[] = {
        {"a wall's point moved",
         [](KeptWallsTest& t) {
             Objex* wall = t.WallNumber(1);
             wall->firstPoint->next->position.x += 25.0f;
             RecomputeObjectBounds(wall);
         },
         nullptr},
        {"a wall closed",
         [](KeptWallsTest& t) {
             Objex* wall = t.WallNumber(1);
             wall->closed = 1;
             gConstructionHooks.Update3DWall(wall);
         },
         nullptr},
        {"a wall deleted", [](KeptWallsTest& t) { DeleteObj(t.WallNumber(2)); }, nullptr},
        {"a wall dimension deleted",
         [](KeptWallsTest& t) {
             Objex* wall = t.WallNumber(0);
             DeleteObj(wall->firstChild->next);
         },
         nullptr},
        {"a wall dimension added",
         [](KeptWallsTest& t) {
             Attach(t.WallNumber(3), 0, kComponentObj, 40.0f, 2.0f, 80.0f, kWallDimensionComponent, true);
         },
         nullptr},
        {"a wall appended", [](KeptWallsTest& t) { t.WallOn(t.Current(), {{0, 900}, {100, 900}}); }, nullptr},
        {"two walls swapped by hand",
         [](KeptWallsTest& t) {
             Objex* wall = t.WallNumber(0);
             UnlinkByHand(t.Current(), wall);
             LinkByHand(t.Current(), wall, t.WallNumber(0));
         },
         nullptr},
        {"a wall taken out by hand",
         [](KeptWallsTest& t) {
             Objex* wall = t.WallNumber(3);
             UnlinkByHand(t.Current(), wall);
             DeleteObj(wall);
         },
         nullptr},
        {"a wall linked at the end by hand",
         [](KeptWallsTest& t) {
             Layer* layer = t.Current();
             Objex* wall = Loose(kWallObj, {{0, 950}, {100, 950}});
             wall->layer = layer;
             LinkByHand(layer, wall, LastObjectInList(layer->firstObject));
         },
         nullptr},
        {"an earlier wall deleted while the read went on", nullptr,
         [](Objex*, int index, KeptWallsTest& t) {
             if (index == 4)
                 DeleteObj(t.WallNumber(0));
         }},
        {"a wall linked by another reader", nullptr,
         [](Objex* read, int index, KeptWallsTest& t) {
             if (index == 3)
                 t.WallOn(read->layer, {{0, 950}, {100, 950}});
         }},
        {"an object of the first floor read after one of the second", nullptr,
         [](Objex* read, int, KeptWallsTest& t) {
             Layer* first = t.FirstLayer();
             if (read && read->layer != first) {
                 UnlinkObject(read);
                 AppendObjectToLayer(read, first);
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sPasses = sKeptTaken = sRead = 0;
        RemakeDesign();
        sAfterRead = c.during ? [&](Objex* read, int index) { c.during(read, index, *this); }
                              : std::function<void(Objex*, int)>();
        ReadBack([&] {
            if (c.after)
                c.after(*this);
        });
        sAfterRead = nullptr;
        EXPECT_EQ(sPasses, 1);
        EXPECT_EQ(sKeptTaken, 0);
    }
}

// A read that does not begin the layer it reads into, or whose first layer
// holds nothing, keeps no walls for the pass.
TEST_F(KeptWallsTest, AReadIntoALayerItDidNotBeginKeepsNoWalls)
{
    MakeDesign();
    const Bytes bytes = WriteWith(sWriteVersion, [] { DoWriteObjects(); });
    for (Layer* layer = doc->itsLayers; layer; layer = layer->next)
        DeleteLayerObjects(layer);
    WallOn(doc->itsCurLayer, {{0, -300}, {300, -300}});
    gOpenSymbol = 1;
    SetInput(bytes, sWriteVersion);
    {
        DeferredWallDimensions noting(true);
        ASSERT_TRUE(DoReadObjects());
    }
    EXPECT_EQ(sPasses, 1);
    EXPECT_EQ(sKeptTaken, 0);
    gOpenSymbol = 0;

    for (Layer* layer = doc->itsLayers; layer; layer = layer->next)
        DeleteLayerObjects(layer);
    sPasses = 0;
    WallOn(doc->itsLayers->next, {{0, 0}, {300, 0}});
    ReadBack();
    EXPECT_EQ(sPasses, 1);
    EXPECT_EQ(sKeptTaken, 0);
}

}  // namespace
