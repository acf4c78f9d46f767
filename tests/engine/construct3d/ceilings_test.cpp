// Ceiling pieces, in plan units (x, z in the plan, y negative upward); the
// fixture's units give 2 plan units per world inch.

#include "engine/construct3d/ceilings.h"
#include "engine/construct3d/vaulted_ceilings.h"
#include "engine/fileformats/document_file.h"
#include "engine/model/construction_hooks.h"
#include "tests/engine/construct3d/build_fixture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

namespace {

constexpr float kDegrees60 = 1.0471976f;

std::vector<Objex*> Pieces(const Objex* ceiling)
{
    std::vector<Objex*> pieces;
    for (Objex* p = static_cast<Objex*>(ceiling->typeData); p; p = p->next)
        pieces.push_back(p);
    return pieces;
}

std::vector<int32_t> Subtypes(const Objex* ceiling)
{
    std::vector<int32_t> subtypes;
    for (const Objex* p : Pieces(ceiling))
        subtypes.push_back(p->subtype);
    return subtypes;
}

std::vector<Vector3> Points(const Objex* piece)
{
    std::vector<Vector3> points;
    for (const Poinz* p = piece->firstPoint; p; p = p->next)
        points.push_back(p->position);
    return points;
}

struct Box {
    Vector3 low{1e30f, 1e30f, 1e30f}, high{-1e30f, -1e30f, -1e30f};
    float X() const { return high.x - low.x; }
    float Y() const { return high.y - low.y; }
    float Z() const { return high.z - low.z; }
};

Box BoxOf(const Objex* piece)
{
    Box box;
    for (const Vector3& p : Points(piece)) {
        box.low = {std::min(box.low.x, p.x), std::min(box.low.y, p.y), std::min(box.low.z, p.z)};
        box.high = {std::max(box.high.x, p.x), std::max(box.high.y, p.y), std::max(box.high.z, p.z)};
    }
    return box;
}

// Every point of the piece at the height (plan units).
void ExpectAtHeight(const Objex* piece, float h)
{
    for (const Vector3& p : Points(piece))
        EXPECT_NEAR(p.y, -h, 0.01f);
}

void ExpectSlot(const Objex* piece, int32_t texture, const RGBColor& color, const ShortPoint& scale)
{
    for (const Poinz* p = piece->firstPoint; p; p = p->next) {
        EXPECT_EQ(p->leftTextureID, texture);
        EXPECT_EQ(p->rightTextureID, texture);
        EXPECT_EQ(p->leftColor, color);
        EXPECT_EQ(p->rightColor, color);
        EXPECT_EQ(p->leftTextureScale.x, scale.x);
        EXPECT_EQ(p->rightTextureScale.y, scale.y);
    }
}

// Whether (x, z) lies inside the closed plan polygon.
bool Inside(const std::vector<Vector3>& polygon, float x, float z)
{
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Vector3 &a = polygon[i], &b = polygon[j];
        if ((a.z > z) != (b.z > z) && x < a.x + (z - a.z) * (b.x - a.x) / (b.z - a.z))
            inside = !inside;
    }
    return inside;
}

}  // namespace

class CeilingsTest : public BuildTest {
protected:
    void SetUp() override
    {
        BuildTest::SetUp();
        settings->penWidth = 3;
        settings->penStyle = 4;
        settings->currentPlan = 2;
        settings->splineSteps = 10;
        settings->viewOrientation = 2;
    }

    // A ceiling of the style over the outline, with a distinct material in
    // every slot.
    static Objex* Ceiling(int32_t style, const Ring& outline = Square(0.0f, 120.0f))
    {
        Objex* ceiling = OnLayer(kCeilingObj, {outline});
        ceiling->subtype = style;
        ceiling->baseElevation = 96.0f;
        ceiling->textureID2 = 2;
        ceiling->textureID3 = 3;
        ceiling->textureID4 = 4;
        ceiling->textureID5 = 5;
        ceiling->color2 = {2, 2, 2};
        ceiling->color3 = {3, 3, 3};
        ceiling->color4 = {4, 4, 4};
        ceiling->color5 = {5, 5, 5};
        ceiling->textureScale2 = {20, 20};
        ceiling->textureScale3 = {30, 30};
        ceiling->textureScale4 = {40, 40};
        ceiling->textureScale5 = {50, 50};
        return ceiling;
    }

    static Objex* Tray(float height, float sloped = 0.0f, float width = 0.0f, const Ring& outline = Square(0, 120))
    {
        Objex* tray = Ceiling(kTrayCeiling, outline);
        tray->param1 = height;
        tray->plantAge = sloped;
        tray->param3 = width;
        return tray;
    }

    static void ExpectSlotN(const Objex* piece, int slot)
    {
        const auto s = static_cast<uint16_t>(slot);
        ExpectSlot(piece, slot, RGBColor{s, s, s}, ShortPoint{int16_t(slot * 10), int16_t(slot * 10)});
    }
};

// ---- tray ceilings ----

TEST_F(CeilingsTest, ATrayOfNoHeightIsOneSurfaceAtItsBase)
{
    for (auto [sloped, width] : {std::pair{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 10.0f}, {1.0f, 10.0f}}) {
        SCOPED_TRACE(testing::Message() << sloped << " " << width);
        Objex* tray = Tray(0.0f, sloped, width);
        Update3DCeiling(tray);
        ASSERT_EQ(Subtypes(tray), std::vector<int32_t>{kCeilingSurfaceSubtype});
        const Objex* top = Pieces(tray)[0];
        ExpectAtHeight(top, 0.0f);
        EXPECT_EQ(top->baseElevation, 96.0f);
        EXPECT_TRUE(top->capped);
        EXPECT_TRUE(top->closed);
        EXPECT_EQ(top->type, kSolidObj);
        EXPECT_EQ(top->sourceObject, tray);
        EXPECT_EQ(top->layer, nullptr);
        EXPECT_EQ(top->penWidth, 3.0f);
        EXPECT_EQ(top->penStyle, 6);
        EXPECT_EQ(top->planBits, 2);
        EXPECT_EQ(top->fillColor, (RGBColor{65535, 65535, 65535}));
        ExpectSlotN(top, 2);
    }
}

TEST_F(CeilingsTest, AStepTrayIsRimCutoutAndTopInThatOrder)
{
    Objex* tray = Tray(6.0f);  // 12 plan units
    tray->altColor.red = 1;
    Update3DCeiling(tray);
    ASSERT_EQ(Subtypes(tray), (std::vector<int32_t>{kTrayRimSubtype, kCeilingMaskSubtype, kCeilingSurfaceSubtype}));
    const std::vector<Objex*> pieces = Pieces(tray);
    const Objex* rim = pieces[0];
    EXPECT_EQ(rim->ringCount, 2);
    EXPECT_FALSE(rim->capped);
    EXPECT_EQ(rim->baseElevation, 0.0f);
    // The ceiling's interior flag.
    EXPECT_EQ(rim->altColor.red, 1);
    const std::vector<Vector3> rings = Points(rim);
    ASSERT_EQ(rings.size(), 8u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(rings[i].y, 0.0f, 0.01f);
        EXPECT_NEAR(rings[i + 4].y, -12.0f, 0.01f);
    }
    ExpectSlotN(rim, 3);

    const Objex* mask = pieces[1];
    ExpectAtHeight(mask, 0.0f);
    EXPECT_EQ(mask->baseElevation, 96.0f);
    EXPECT_TRUE(mask->capped);

    const Objex* top = pieces[2];
    ExpectAtHeight(top, 12.0f);
    EXPECT_EQ(top->baseElevation, 102.0f);
    ExpectSlotN(top, 2);
}

TEST_F(CeilingsTest, AnOpenTopOnlyMasks)
{
    for (float sloped : {0.0f, 1.0f}) {
        Objex* tray = Tray(6.0f, sloped, 5.0f);
        tray->param2 = 1.0f;
        Update3DCeiling(tray);
        const std::vector<int32_t> subtypes = Subtypes(tray);
        EXPECT_EQ(std::count(subtypes.begin(), subtypes.end(), kCeilingSurfaceSubtype), 0);
        EXPECT_EQ(std::count(subtypes.begin(), subtypes.end(), kCeilingMaskSubtype), 2);
    }
}

// The inset lies inside whichever way round the outline runs.
TEST_F(CeilingsTest, ASlantedTrayRisesToItsInsetTop)
{
    Ring outline = Square(0, 120);
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        if (reversed)
            std::reverse(outline.begin(), outline.end());
        Objex* tray = Tray(6.0f, 1.0f, 10.0f, outline);  // inset 20 plan units
        Update3DCeiling(tray);
        ASSERT_EQ(Subtypes(tray),
                  (std::vector<int32_t>{kCeilingMaskSubtype, kCeilingSurfaceSubtype, kCeilingSlopeSubtype}));
        const Objex* top = Pieces(tray)[1];
        ExpectAtHeight(top, 12.0f);
        EXPECT_EQ(top->baseElevation, 102.0f);
        const Box box = BoxOf(top);
        EXPECT_NEAR(box.low.x, 20.0f, 0.01f);
        EXPECT_NEAR(box.high.x, 100.0f, 0.01f);
        EXPECT_NEAR(box.low.z, 20.0f, 0.01f);
        EXPECT_NEAR(box.high.z, 100.0f, 0.01f);

        const Objex* band = Pieces(tray)[2];
        EXPECT_EQ(band->ringCount, 2);
        EXPECT_EQ(band->baseElevation, 96.0f);
        const std::vector<Vector3> rings = Points(band);
        ASSERT_EQ(rings.size(), 8u);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(rings[i].x, outline[i].x, 0.01f);
            EXPECT_NEAR(rings[i].z, outline[i].z, 0.01f);
            EXPECT_NEAR(rings[i].y, 0.0f, 0.01f);
            EXPECT_TRUE(Inside(outline, rings[i + 4].x, rings[i + 4].z));
            EXPECT_NEAR(rings[i + 4].y, -12.0f, 0.01f);
        }
        ExpectSlotN(band, 3);
    }
}

// An inset of 30 across a 40-wide room turns its short edges back on
// themselves: no band can join the two outlines.
TEST_F(CeilingsTest, ASlantedTrayWhoseInsetLosesACornerGetsOnlyItsCutout)
{
    Objex* tray = Tray(6.0f, 1.0f, 15.0f, {{0, 0, 0}, {200, 0, 0}, {200, 0, 40}, {0, 0, 40}});
    Update3DCeiling(tray);
    EXPECT_EQ(Subtypes(tray), std::vector<int32_t>{kCeilingMaskSubtype});
}

// A curved edge is split into eight straight pieces for the pieces, the
// curve split marks the copy, and the document keeps its own curve steps.
TEST_F(CeilingsTest, ACurvedTrayOutlineIsSplitIntoEightPiecesPerCurve)
{
    Objex* tray = Tray(6.0f);
    tray->firstPoint->outTangent = {60, 0, -60};
    tray->firstPoint->next->inTangent = {60, 0, 60};
    Update3DCeiling(tray);
    ASSERT_EQ(Pieces(tray).size(), 3u);
    const Objex* rim = Pieces(tray)[0];
    EXPECT_EQ(Points(rim).size(), 2u * (4 + 7));
    EXPECT_EQ(rim->altColor.red, 1);
    EXPECT_EQ(Points(Pieces(tray)[2]).size(), 11u);
    EXPECT_EQ(settings->splineSteps, 10);
    EXPECT_EQ(Points(tray).size(), 4u);
}

// ---- gable and hip ceilings ----

TEST_F(CeilingsTest, AGableOfPitch12OverASpanOf20RisesBy10)
{
    // p0-p3 spans 20, p0-p1 runs 100 along x.
    Objex* gable = Ceiling(kGableCeiling, {{0, 0, 0}, {100, 0, 0}, {100, 0, 20}, {0, 0, 20}});
    gable->penWidth = 12.0f;
    Update3DCeiling(gable);
    const std::vector<Objex*> pieces = Pieces(gable);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0]->subtype, kCeilingMaskSubtype);
    EXPECT_EQ(pieces[0]->baseElevation, 96.0f);
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(pieces[i]->subtype, kCeilingSlopeSubtype);
        EXPECT_EQ(pieces[i]->param5, 12.0f);
        EXPECT_TRUE(pieces[i]->capped);
        EXPECT_NEAR(BoxOf(pieces[i]).low.y, -10.0f, 0.01f);
    }
    EXPECT_EQ(pieces[1]->optionValue, 2);
    EXPECT_EQ(pieces[2]->optionValue, 4);
    ExpectSlotN(pieces[1], 3);
    ExpectSlotN(pieces[2], 5);
    const std::vector<Vector3> slope = Points(pieces[1]);
    ASSERT_EQ(slope.size(), 4u);
    EXPECT_NEAR(slope[2].x, 0.0f, 0.01f);
    EXPECT_NEAR(slope[2].z, 10.0f, 0.01f);
    EXPECT_NEAR(slope[3].x, 100.0f, 0.01f);
}

TEST_F(CeilingsTest, GableEndsAddTheTwoVerticalTriangles)
{
    Objex* gable = Ceiling(kGableCeiling, {{0, 0, 0}, {100, 0, 0}, {100, 0, 20}, {0, 0, 20}});
    gable->penWidth = 12.0f;
    gable->param4 = 1.0f;
    Update3DCeiling(gable);
    const std::vector<Objex*> pieces = Pieces(gable);
    ASSERT_EQ(pieces.size(), 5u);
    const intptr_t slots[] = {1, 2, 3, 4};
    const float tilts[] = {90.0f, 12.0f, 90.0f, 12.0f};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(pieces[i + 1]->optionValue, slots[i]);
        EXPECT_EQ(pieces[i + 1]->param5, tilts[i]);
        ExpectSlotN(pieces[i + 1], static_cast<int>(i) + 2);
    }
    EXPECT_EQ(Points(pieces[1]).size(), 3u);
    EXPECT_NEAR(Points(pieces[3])[2].x, 100.0f, 0.01f);
}

TEST_F(CeilingsTest, AHipOverASquareMeetsAtTheCentre)
{
    Objex* hip = Ceiling(kHipCeiling, Square(0, 120));
    hip->penWidth = 6.0f;  // rise 30 over the half span of 60
    Update3DCeiling(hip);
    const std::vector<Objex*> pieces = Pieces(hip);
    ASSERT_EQ(pieces.size(), 5u);
    for (size_t i = 1; i < 5; ++i) {
        EXPECT_EQ(pieces[i]->subtype, kHipCeilingFaceSubtype);
        EXPECT_EQ(pieces[i]->optionValue, static_cast<intptr_t>(i));
        EXPECT_EQ(pieces[i]->param5, 6.0f);
        for (const Vector3& p : Points(pieces[i])) {
            if (p.y < -0.01f) {
                EXPECT_NEAR(p.x, 60.0f, 0.01f);
                EXPECT_NEAR(p.z, 60.0f, 0.01f);
                EXPECT_NEAR(p.y, -30.0f, 0.01f);
            }
        }
    }
}

TEST_F(CeilingsTest, AGableOfThreePointsGetsOnlyItsCutout)
{
    Objex* gable = Ceiling(kGableCeiling, {{0, 0, 0}, {100, 0, 0}, {100, 0, 20}});
    Update3DCeiling(gable);
    EXPECT_EQ(Subtypes(gable), std::vector<int32_t>{kCeilingMaskSubtype});
}

// ---- barrels and domes ----

TEST_F(CeilingsTest, ADomeFillsItsSquareToItsRise)
{
    Objex* dome = Ceiling(kDomeCeiling, Square(0, 120));
    dome->param3 = 20.0f;  // 40 plan units
    Update3DCeiling(dome);
    ASSERT_EQ(Subtypes(dome), (std::vector<int32_t>{kDomeSubtype, kCeilingMaskSubtype}));
    const Objex* shell = Pieces(dome)[0];
    EXPECT_EQ(shell->ringCount, 17);
    const Box box = BoxOf(shell);
    EXPECT_NEAR(box.low.y, -40.0f, 0.01f);
    EXPECT_NEAR(box.high.y, 0.0f, 0.01f);
    EXPECT_NEAR(box.low.x, 0.0f, 0.01f);
    EXPECT_NEAR(box.X(), 120.0f, 0.01f);
    EXPECT_NEAR(box.low.z, 0.0f, 0.01f);
    EXPECT_NEAR(box.Z(), 120.0f, 0.01f);
    ExpectSlotN(shell, 2);
    for (const Poinz* p = shell->firstPoint; p; p = p->next)
        EXPECT_FALSE(p->selected);

    const Objex* base = Pieces(dome)[1];
    EXPECT_EQ(Points(base).size(), 17u);
    ExpectAtHeight(base, 0.0f);
    EXPECT_EQ(base->baseElevation, 96.0f);
    EXPECT_TRUE(base->capped);
    for (const Vector3& p : Points(base))
        EXPECT_NEAR(std::hypot(p.x - 60.0f, p.z - 60.0f), 60.0f, 0.01f);
}

// The barrel over 200 along x by 100 along z: which edge its curve spans.
TEST_F(CeilingsTest, ABarrelSpansTheEdgeItIsAskedTo)
{
    const Ring outline{{0, 0, 0}, {200, 0, 0}, {200, 0, 100}, {0, 0, 100}};
    for (float acrossFirst : {0.0f, 1.0f}) {
        SCOPED_TRACE(acrossFirst);
        Objex* barrel = Ceiling(kBarrelCeiling, outline);
        barrel->param3 = 15.0f;  // 30 plan units
        barrel->param5 = acrossFirst;
        Update3DCeiling(barrel);
        ASSERT_EQ(Subtypes(barrel), (std::vector<int32_t>{kCeilingMaskSubtype, kBarrelBodySubtype}));
        const Objex* body = Pieces(barrel)[1];
        EXPECT_EQ(body->optionValue, 1);
        EXPECT_EQ(body->ringCount, 2);
        const Box box = BoxOf(body);
        EXPECT_NEAR(box.X(), 200.0f, 0.01f);
        EXPECT_NEAR(box.Z(), 100.0f, 0.01f);
        EXPECT_NEAR(box.low.y, -30.0f, 0.01f);
        // Each ring is one cross-section: it spans the curve's edge and
        // stands at one place along the axis.
        const std::vector<Vector3> all = Points(body);
        const std::vector<Vector3> ring(all.begin(), all.begin() + 5);
        const Box section = [&] {
            Box b;
            for (const Vector3& p : ring) {
                b.low = {std::min(b.low.x, p.x), 0, std::min(b.low.z, p.z)};
                b.high = {std::max(b.high.x, p.x), 0, std::max(b.high.z, p.z)};
            }
            return b;
        }();
        if (acrossFirst == 0.0f) {
            EXPECT_NEAR(section.X(), 0.0f, 0.01f);
            EXPECT_NEAR(section.Z(), 100.0f, 0.01f);
        } else {
            EXPECT_NEAR(section.X(), 200.0f, 0.01f);
            EXPECT_NEAR(section.Z(), 0.0f, 0.01f);
        }
    }
}

TEST_F(CeilingsTest, EndCapsCloseTheBarrel)
{
    Objex* barrel = Ceiling(kBarrelCeiling, {{0, 0, 0}, {200, 0, 0}, {200, 0, 100}, {0, 0, 100}});
    barrel->param3 = 15.0f;
    barrel->param4 = 1.0f;
    Update3DCeiling(barrel);
    ASSERT_EQ(Subtypes(barrel), (std::vector<int32_t>{kCeilingMaskSubtype, kBarrelBodySubtype,
                                                      kBarrelEndCapSubtype, kBarrelEndCapSubtype}));
    const std::vector<Objex*> pieces = Pieces(barrel);
    const std::vector<Vector3> body = Points(pieces[1]);
    for (int cap = 0; cap < 2; ++cap) {
        SCOPED_TRACE(cap);
        const Objex* piece = pieces[2 + cap];
        EXPECT_EQ(piece->optionValue, 2 + cap);
        EXPECT_EQ(piece->param5, 90.0f);
        EXPECT_TRUE(piece->capped);
        EXPECT_EQ(piece->penStyle, 4);
        ExpectSlotN(piece, 3 + cap);
        const std::vector<Vector3> outline = Points(piece);
        // Four curved pieces of eight, starting at the curve's end.
        ASSERT_EQ(outline.size(), 33u);
        const Vector3& end = body[static_cast<size_t>(cap * 5 + 4)];
        EXPECT_NEAR(outline[0].x, end.x, 0.01f);
        EXPECT_NEAR(outline[0].z, end.z, 0.01f);
        for (const Vector3& p : outline)
            EXPECT_NEAR(p.x, end.x, 0.01f);
        EXPECT_NEAR(BoxOf(piece).low.y, -30.0f, 0.5f);
    }
    EXPECT_EQ(settings->splineSteps, 10);
}

// Over a rectangle whose first edge lies at 60 degrees, the dome's x axis
// follows the second edge: its first ring stands on that edge's line.
TEST_F(CeilingsTest, ADomeAt60DegreesTakesTheSecondEdgeAsItsXAxis)
{
    const float c = std::cos(kDegrees60), s = std::sin(kDegrees60);
    // First edge 200 long at 60 degrees (z decreases as the angle grows),
    // second edge 100 long at -30 degrees.
    const Vector3 p0{0, 0, 0}, p1{200 * c, 0, -200 * s};
    const Vector3 p2{p1.x + 100 * s, 0, p1.z + 100 * c}, p3{100 * s, 0, 100 * c};
    Objex* dome = Ceiling(kDomeCeiling, {p0, p1, p2, p3});
    dome->param3 = 20.0f;
    float width = 0.0f, depth = 0.0f;
    EXPECT_NEAR(GetRectObjectWidthDepthAngle(dome, &width, &depth), 330.0f, 0.01f);
    EXPECT_NEAR(width, 50.0f, 0.01f);
    EXPECT_NEAR(depth, 100.0f, 0.01f);

    Update3DCeiling(dome);
    const Objex* base = Pieces(dome)[1];
    const std::vector<Vector3> circle = Points(base);
    ASSERT_EQ(circle.size(), 17u);
    const float cx = (p0.x + p2.x) / 2.0f, cz = (p0.z + p2.z) / 2.0f;
    // The first ring's base lies half the width back along the second edge.
    EXPECT_NEAR(circle[0].x, cx - 50.0f * s, 0.05f);
    EXPECT_NEAR(circle[0].z, cz - 50.0f * c, 0.05f);
    // A quarter turn on, half the depth along the first edge.
    EXPECT_NEAR(std::hypot(circle[4].x - cx, circle[4].z - cz), 100.0f, 0.05f);
}

// Building leaves the document's working plane and curve steps as they were,
// and the dome comes out the same whatever plane the document works in.
TEST_F(CeilingsTest, VaultsLeaveTheWorkingPlaneAsItWas)
{
    std::vector<std::vector<Vector3>> shells;
    for (int16_t plane : {int16_t{2}, int16_t{1}, int16_t{3}}) {
        settings->viewOrientation = plane;
        Objex* dome = Ceiling(kDomeCeiling);
        dome->param3 = 20.0f;
        Update3DCeiling(dome);
        Objex* barrel = Ceiling(kBarrelCeiling);
        barrel->param3 = 20.0f;
        barrel->param4 = 1.0f;
        Update3DCeiling(barrel);
        EXPECT_EQ(settings->viewOrientation, plane);
        EXPECT_EQ(settings->splineSteps, 10);
        shells.push_back(Points(Pieces(dome)[0]));
    }
    for (const auto& shell : shells) {
        ASSERT_EQ(shell.size(), shells[0].size());
        for (size_t i = 0; i < shell.size(); ++i) {
            EXPECT_NEAR(shell[i].x, shells[0][i].x, 0.01f);
            EXPECT_NEAR(shell[i].y, shells[0][i].y, 0.01f);
            EXPECT_NEAR(shell[i].z, shells[0][i].z, 0.01f);
        }
    }
}

// ---- beams ----

TEST_F(CeilingsTest, ABeamRisesByItsPitch)
{
    struct Case {
        float pitch, farElevation;
    };
    // The beam runs 100 plan units (50 world): pitch 12 raises its far end
    // by its plan length.
    for (const Case& c : {Case{0.0f, 0.0f}, Case{12.0f, 50.0f}, Case{6.0f, 25.0f}}) {
        SCOPED_TRACE(c.pitch);
        Objex* beam = Ceiling(kBeamCeiling, {{0, 0, 0}, {60, 0, 80}});
        beam->param1 = c.pitch;
        beam->param3 = 5.0f;  // depth 10
        beam->param4 = 4.0f;  // width 8
        Update3DCeiling(beam);
        ASSERT_EQ(Subtypes(beam), std::vector<int32_t>{kCeilingBeamSubtype});
        EXPECT_EQ(beam->firstPoint->segmentBaseElevation, 0.0f);
        EXPECT_NEAR(beam->firstPoint->next->segmentBaseElevation, c.farElevation, 0.01f);

        const Objex* piece = Pieces(beam)[0];
        EXPECT_EQ(piece->ringCount, 2);
        EXPECT_EQ(piece->penStyle, 13);
        EXPECT_TRUE(piece->capped);
        ExpectSlotN(piece, 2);
        const std::vector<Vector3> p = Points(piece);
        ASSERT_EQ(p.size(), 8u);
        const float rise = 2.0f * c.farElevation;
        const float ys[] = {0, 0, -10, -10, -rise, -rise, -rise - 10, -rise - 10};
        for (size_t i = 0; i < 8; ++i)
            EXPECT_NEAR(p[i].y, ys[i], 0.01f);
        // Half the width either side of the line, across it.
        EXPECT_NEAR(std::hypot(p[0].x - p[1].x, p[0].z - p[1].z), 8.0f, 0.01f);
        EXPECT_NEAR((p[0].x - p[1].x) * 60.0f + (p[0].z - p[1].z) * 80.0f, 0.0f, 0.01f);
        EXPECT_NEAR(p[4].x + p[5].x, 120.0f, 0.01f);
    }
}

TEST_F(CeilingsTest, ABeamOfOnePointHasNoPiece)
{
    Objex* beam = Ceiling(kBeamCeiling, {{0, 0, 0}});
    Update3DCeiling(beam);
    EXPECT_EQ(beam->typeData, nullptr);
}

// ---- rebuilding ----

TEST_F(CeilingsTest, RebuildingReplacesThePiecesAndIgnoresOtherKinds)
{
    Objex* tray = Tray(6.0f);
    Update3DCeiling(tray);
    Update3DCeiling(tray);
    EXPECT_EQ(Pieces(tray).size(), 3u);
    tray->subtype = 99;
    Update3DCeiling(tray);
    EXPECT_EQ(tray->typeData, nullptr);

    Objex* other = OnLayer(kClosedPolygonObj, {Square()});
    other->subtype = kTrayCeiling;
    Update3DCeiling(other);
    EXPECT_EQ(other->typeData, nullptr);
}

TEST_F(CeilingsTest, ATrayReadFromASavedDocumentIsBuiltAndRendered)
{
    Tray(6.0f);
    const std::string path = ::testing::TempDir() + "ceilings_read.dsp";
    ASSERT_EQ(KeyFileWrite(path.c_str(), 1), 1);
    ASSERT_EQ(KeyFileRead(path.c_str()), 1);
    std::filesystem::remove(path);

    Objex* read = GetLayerFromName("First Floor")->firstObject;
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->type, kCeilingObj);
    EXPECT_EQ(Subtypes(read), (std::vector<int32_t>{kTrayRimSubtype, kCeilingMaskSubtype, kCeilingSurfaceSubtype}));
    EXPECT_EQ(shell.CountCalls("Update3DCeiling"), 0);

    RenderAllLayers();
    std::vector<int32_t> planeSubtypes;
    for (const PlaneObject* p = gGLPlaneObjects.first; p; p = p->next)
        if (p->baseObject == read)
            planeSubtypes.push_back(static_cast<const Objex*>(p->actualObject)->subtype);
    EXPECT_EQ(std::count(planeSubtypes.begin(), planeSubtypes.end(), kCeilingSurfaceSubtype), 1);
    EXPECT_EQ(std::count(planeSubtypes.begin(), planeSubtypes.end(), kCeilingMaskSubtype), 1);
    EXPECT_EQ(std::count(planeSubtypes.begin(), planeSubtypes.end(), kTrayRimSubtype), 4);
}
