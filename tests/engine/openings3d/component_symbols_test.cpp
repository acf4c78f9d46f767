#include "engine/fileformats/symbol_files.h"
#include "engine/model/bounds.h"
#include "engine/model/deleting.h"
#include "engine/openings3d/attachment_frame.h"
#include "engine/openings3d/component_symbols.h"
#include "tests/engine/openings3d/openings_fixture.h"

#include <cmath>

namespace {

class ComponentSymbolsTest : public OpeningsTest {
protected:
    // A built-in 3D symbol drawn about its own origin: a box 60 wide (x -30..30)
    // and 30 deep (z 0..30), and unless flat a second piece with a child.
    Objex* AddSymbol(int16_t code, float width = 60.0f, float depth = 30.0f, bool flat = false)
    {
        Objex* entry = CreateObject(code, 0, 0, RGBColor{}, RGBColor{}, 0.0f, 0, 0, FloatRect{}, nullptr, nullptr,
                                    nullptr, nullptr, nullptr);
        entry->next = gSymbol3DList;
        if (gSymbol3DList)
            gSymbol3DList->prev = entry;
        gSymbol3DList = entry;
        const float half = width * 0.5f;
        Objex* box = Piece(entry, {{-half, 0, 0}, {half, 0, 0}, {half, 0, depth}, {-half, 0, depth}});
        box->ringCount = 1;
        if (flat)
            return entry;
        Objex* knob = Piece(entry, {{10, -20, 5}, {12, -20, 5}});
        Objex* child = Piece(nullptr, {{11, -22, 6}});
        AppendChildToObject(child, knob);
        return entry;
    }

    Objex* Piece(Objex* entry, std::initializer_list<Vector3> points)
    {
        Objex* piece = CreateObject(kClosedPolygonObj, 1, 1, RGBColor{}, RGBColor{}, 1.0f, 6, 0, FloatRect{}, nullptr,
                                    nullptr, nullptr, nullptr, nullptr);
        for (const Vector3& p : points)
            AppendPointToObject(CreatePoint(0, 1, 0, 0, 0, 0, p.x, p.y, p.z, 0, 0, 0, 0, 0, 0, piece), piece);
        RecomputeObjectBounds(piece);
        if (entry)
            AppendChildToObject(piece, entry);
        return piece;
    }

    Objex* Component(Objex* host, int32_t code, float distance, float width, float depth)
    {
        Objex* component = MakeOpening(host, kComponentObj, 0, distance, width, depth, 5);
        component->subtype = code;
        return component;
    }

    static Float3DRect Box(Objex* component)
    {
        Float3DRect box = EmptyBounds3D();
        for (Objex* piece = component->firstCompanion; piece; piece = piece->next)
            GetObject3DBounds(piece, false, &box, false);
        return box;
    }
};

TEST_F(ComponentSymbolsTest, AttachCopiesPiecesAndTheirChildrenMovedAndDeselected)
{
    Objex* entry = AddSymbol(90);
    Objex* holder = CreateObject(kComponentObj, 0, 1, RGBColor{}, RGBColor{}, 1.0f, 6, 0, FloatRect{}, nullptr,
                                 nullptr, nullptr, nullptr, nullptr);
    const FloatPoint offset{100.0f, 7.0f};
    Attach3DSymbol(holder, 90, &offset);
    Attach3DSymbol(holder, 91, &offset);    // no such symbol
    Attach3DSymbol(holder, 90, nullptr);    // no offset
    const auto copies = List(holder->firstCompanion);
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(copies[0]->pointCount, 4);
    EXPECT_EQ(copies[1]->pointCount, 2);
    EXPECT_EQ(copies[2]->pointCount, 1);
    EXPECT_FLOAT_EQ(copies[2]->firstPoint->position.x, 111.0f);
    EXPECT_FLOAT_EQ(copies[2]->firstPoint->position.z, 13.0f);
    for (const Objex* copy : copies) {
        EXPECT_EQ(copy->type, kComponentSymbolPieceObj);
        EXPECT_EQ(copy->firstChild, nullptr);
        for (const Poinz* p = copy->firstPoint; p; p = p->next)
            EXPECT_EQ(p->selected, 0);
    }
    EXPECT_EQ(List(entry->firstChild).size(), 2u) << "the symbol itself stays";
    DeleteObj(holder);
}

TEST_F(ComponentSymbolsTest, ComponentStandsOnTheWallFaceTurnedWithTheWall)
{
    AddSymbol(90);
    struct Case {
        bool onWall;
        uint8_t flipped;
        float faceZ;  // the symbol's back edge
    };
    // Wall 6.0 thick: 3.1 off the line; other parents 4.0 x 0.5 + 0.1.
    for (const Case c : {Case{true, 0, 3.1f}, Case{false, 0, 2.1f}, Case{true, 1, -3.1f}}) {
        Objex* host = MakeWall({0, 0, 0}, {200, 0, 0}, 6.0f, 4.0f);
        if (!c.onWall)
            host->type = kDeckObj;
        Objex* component = Component(host, 90, 50, 10, 10);
        Record(component)->flipped = c.flipped;
        ASSERT_EQ(BuildAttachmentFrame(component), 1);
        const Float3DRect box = Box(component);
        // The pivot (middle of x, smallest z) goes to the face point; turned by pi when flipped.
        EXPECT_NEAR((box.floatLeft + box.floatRight) * 0.5f, 50.0f, 1e-3f);
        if (c.flipped) {
            EXPECT_NEAR(box.floatFront, c.faceZ, 1e-3f);
            EXPECT_NEAR(box.floatBack, c.faceZ - 30.0f, 1e-3f);
        } else {
            EXPECT_NEAR(box.floatBack, c.faceZ, 1e-3f);
            EXPECT_NEAR(box.floatFront, c.faceZ + 30.0f, 1e-3f);
        }
        // Lifted by the floor depth and the elevation.
        EXPECT_NEAR(box.floatBottom, -9.0f, 1e-4f);
        EXPECT_NEAR(box.floatTop, -31.0f, 1e-4f);
    }
}

TEST_F(ComponentSymbolsTest, TubsScaleToTheRecordAndAFlatSymbolNeverGetsInfinity)
{
    AddSymbol(kBathtubComponent);
    AddSymbol(kShowerComponent, 0.0f, 0.0f, true);
    AddSymbol(90);
    Objex* host = MakeWall({0, 0, 0}, {200, 0, 0});
    struct Case {
        int32_t code;
        float width;
        float depth;
        float expectedWidth;
        float expectedDepth;
    };
    for (const Case c : {Case{kBathtubComponent, 60, 40, 60, 40}, Case{kBathtubComponent, 30, 15, 30, 15},
                         Case{90, 30, 15, 60, 30}, Case{kShowerComponent, 30, 15, 0, 0}}) {
        Objex* component = Component(host, c.code, 100, c.width, c.depth);
        BuildAttachmentFrame(component);
        const Float3DRect box = Box(component);
        ASSERT_TRUE(std::isfinite(box.floatLeft) && std::isfinite(box.floatFront)) << c.code;
        if (c.code == kShowerComponent) {
            // Unscaled: the flat symbol lands on the face point.
            for (const Vector3& p : Points(component->firstCompanion)) {
                EXPECT_FLOAT_EQ(p.x, 100.0f);
                EXPECT_NEAR(p.z, 3.1f, 1e-5f);
            }
            continue;
        }
        const Objex* tub = component->firstCompanion;
        const Range x = RangeOf(Points(tub), &Vector3::x);
        const Range z = RangeOf(Points(tub), &Vector3::z);
        EXPECT_NEAR(x.high - x.low, c.expectedWidth, 1e-3f) << c.code << " " << c.width;
        EXPECT_NEAR(z.high - z.low, c.expectedDepth, 1e-3f) << c.code << " " << c.width;
    }
}

TEST_F(ComponentSymbolsTest, ReplacingKeepsEveryMaterialOfEveryPieceAndPoint)
{
    AddSymbol(90);
    Objex* host = MakeWall({0, 0, 0}, {200, 0, 0});
    Objex* component = Component(host, 90, 50, 60, 30);
    BuildAttachmentFrame(component);
    int n = 0;
    for (Objex* piece = component->firstCompanion; piece; piece = piece->next, ++n) {
        piece->textureID = 100 + n;
        piece->textureID5 = 200 + n;
        piece->fillColor = RGBColor{1, 2, static_cast<uint16_t>(n)};
        piece->color4 = RGBColor{3, 4, static_cast<uint16_t>(n)};
        piece->textureScale3 = ShortPoint{static_cast<int16_t>(n), 33};
        int k = 0;
        for (Poinz* p = piece->firstPoint; p; p = p->next, ++k) {
            p->leftTextureID = 1000 * n + k;
            p->rightTextureID = 2000 * n + k;
            p->leftColor = RGBColor{5, static_cast<uint16_t>(k), 6};
            p->rightTextureScale = ShortPoint{static_cast<int16_t>(k), 44};
        }
    }
    const uint32_t firstBuildID = component->firstCompanion->objectID;
    Record(component)->startDistance = 120;  // the component moved along its wall
    BuildAttachmentFrame(component);

    n = 0;
    for (Objex* piece = component->firstCompanion; piece; piece = piece->next, ++n) {
        EXPECT_NE(piece->objectID, firstBuildID);
        EXPECT_EQ(piece->textureID, 100 + n);
        EXPECT_EQ(piece->textureID5, 200 + n);
        EXPECT_EQ(piece->fillColor.blue, n);
        EXPECT_EQ(piece->color4.blue, n);
        EXPECT_EQ(piece->textureScale3.x, n);
        int k = 0;
        for (Poinz* p = piece->firstPoint; p; p = p->next, ++k) {
            EXPECT_EQ(p->leftTextureID, 1000 * n + k);
            EXPECT_EQ(p->rightTextureID, 2000 * n + k);
            EXPECT_EQ(p->leftColor.green, k);
            EXPECT_EQ(p->rightTextureScale.x, k);
        }
    }
    EXPECT_EQ(n, 3);
    EXPECT_NEAR(Box(component).floatLeft, 90.0f, 1e-3f);
}

TEST_F(ComponentSymbolsTest, WallDimensionKeepsItsListAndAMissingSymbolEmptiesIt)
{
    AddSymbol(kWallDimensionComponent);
    Objex* host = MakeWall({0, 0, 0}, {200, 0, 0});
    Objex* dimension = Component(host, kWallDimensionComponent, 50, 10, 10);
    Objex* kept = CreateObject(kOpenPolygonObj, 0, 1, RGBColor{}, RGBColor{}, 1.0f, 6, 0, FloatRect{}, nullptr,
                               nullptr, nullptr, nullptr, nullptr);
    dimension->firstCompanion = kept;
    EXPECT_EQ(BuildAttachmentFrame(dimension), 0);
    EXPECT_EQ(dimension->firstCompanion, kept);

    Objex* orphan = Component(host, 77, 50, 10, 10);
    orphan->firstCompanion = CreateObject(kOpenPolygonObj, 0, 1, RGBColor{}, RGBColor{}, 1.0f, 6, 0, FloatRect{},
                                          nullptr, nullptr, nullptr, nullptr, nullptr);
    BuildAttachmentFrame(orphan);
    EXPECT_EQ(orphan->firstCompanion, nullptr);
}

}  // namespace
