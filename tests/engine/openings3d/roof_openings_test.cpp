// Skylights and dormer cut-outs opened in real roofs converted by the scene
// build: holes under the surfaces they pierce, frames above and linings
// below.

#include "engine/construct3d/construct3d_hooks.h"
#include "engine/construct3d/roofs.h"
#include "engine/construct3d/scene_build.h"
#include "engine/construct3d/scene_list.h"
#include "engine/construct3d/skylights.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/type_data.h"
#include "engine/openings3d/roof_openings.h"
#include "engine/openings3d/slots.h"
#include "tests/engine/openings3d/openings_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <new>
#include <vector>

namespace {

const RGBColor kWhite{65535, 65535, 65535};

// Walks the child list through next and returns the planes in link order, empty when the surface
// has no children. The pointers are borrowed, so the vector is only good until the surface is
// rebuilt or deleted.
std::vector<PlaneObject*> Holes(const PlaneObject* surface)
{
    std::vector<PlaneObject*> out;
    for (PlaneObject* c = surface->childPlanes; c; c = c->next)
        out.push_back(c);
    return out;
}

// Sets up a roof or panel with attachments, has the test render it, then sorts the planes of the
// global list by surface code. Attachments must be added, and their records changed, before
// RenderSingleObject, since the helpers below merely read what that call left behind.
class RoofOpeningsTest : public CarvingTest {
protected:
    Objex* Layered(int16_t type, const std::vector<Vector3>& points)
    {
        // Goes on the document's current layer after its points are in place. An empty list gives
        // an object without points, which is how the panel test makes a host whose shape lives in
        // its typeData.
        Objex* object = CreateObject(type, 1, 1, kWhite, kWhite, 1.0f, 6, 0, FloatRect{}, nullptr, nullptr, nullptr,
                                     doc->itsCurLayer, nullptr);
        for (const Vector3& p : points)
            AppendPointToObject(CreatePointAt(p.x, p.y, p.z, object), object);
        AppendObjectToLayer(object, doc->itsCurLayer);
        return object;
    }

    // A gable roof over x 0..200, z 0..100 at pitch 12: its P0-P1 slope
    // (face kRoofSlopeP0P1) covers z 0..50.
    Objex* Roof()
    {
        Objex* roof = Layered(kRoofObj, {{0, 0, 0}, {200, 0, 0}, {200, 0, 100}, {0, 0, 100}});
        // For a roof, textureID carries the roof kind and penWidth the pitch, so both must be set
        // before Update3DRoof derives the solid from them. Pitch 12 makes the slope rise as fast
        // as it runs, hence y = -z on the P0-P1 face.
        roof->textureID = kGableRoof;
        roof->penWidth = 12.0f;
        Update3DRoof(roof);
        return roof;
    }

    // An attachment of the kind under the host with the outline (put on the
    // host's face plane); a record only when withRecord.
    static Objex* Attachment(Objex* host, int16_t type, int32_t faceNumber, bool withRecord = true,
                             float x0 = 80.0f, float z0 = 10.0f)
    {
        // Created without a layer, because it belongs to its host as a child. The outline is a
        // square of 20 by 20; with the defaults it covers x 80 to 100 and z 10 to 30, well inside
        // the P0-P1 slope.
        Objex* object = CreateObject(type, 1, 1, kWhite, kWhite, 1.0f, 6, 0, FloatRect{}, nullptr, nullptr, nullptr,
                                     nullptr, nullptr);
        // Stays null when no record is wanted. The face number is stored in the record and nowhere
        // else, so it has no effect on an attachment without one.
        RoofAttachmentRecord* record = nullptr;
        if (withRecord) {
            record = new (std::nothrow) RoofAttachmentRecord();
            record->attachType = type;
            record->style = kRectangularSkylight;
            record->extraLong = faceNumber;
            record->trimWidth = 3.0f;
            // The record's host is the attachment itself, not the roof or panel it stands on; that
            // one is reached as the parent through AppendChildToObject.
            record->host = object;
            // Two different textures let a test tell which side of the record a trim plane took
            // its material from.
            record->sideOneTextureID = 11;
            record->sideTwoTextureID = 22;
            object->typeData = record;
        }
        // Comes before the points are made, so that the attachment already hangs under its host
        // when CreateSkylightPoints works out the outline.
        AppendChildToObject(object, host);
        Vector3 outline[4] = {{x0, 0, z0}, {x0 + 20, 0, z0}, {x0 + 20, 0, z0 + 20}, {x0, 0, z0 + 20}};
        if (record) {
            CreateSkylightPoints(object, host, outline, 4, x0 + 10, z0 + 10, 90.0f);
        } else {
            // Without a record the outline is put on the slope by hand: the corner at z 10 gets y
            // -10, as y falls while height rises.
            for (const Vector3& p : outline)
                AppendPointToObject(CreatePointAt(p.x, -p.z, p.z, object), object);
        }
        return object;
    }

    // The roof's plane objects by surface code.
    static std::multimap<int16_t, PlaneObject*> ByCode()
    {
        // Takes a snapshot of the whole scene list, not of a single roof, so call it after
        // rendering and drop it before the planes are deleted. Planes with equal codes keep their
        // list order in the multimap.
        std::multimap<int16_t, PlaneObject*> out;
        for (PlaneObject* p = gGLPlaneObjects.first; p; p = p->next)
            out.emplace(p->surfaceCode, p);
        return out;
    }

    static int Count(const std::multimap<int16_t, PlaneObject*>& planes, int16_t code)
    {
        return static_cast<int>(planes.count(code));
    }

    // The surfaces of one code with their holes, by the face each came from.
    static std::map<int32_t, std::vector<PlaneObject*>> HolesByFace(const std::multimap<int16_t, PlaneObject*>& planes,
                                                                    int16_t code)
    {
        // Keyed by the subtype of the object a surface came from, or -1 when it has none. Indexing
        // the map creates the entry, so a face without holes still appears, with an empty list.
        std::map<int32_t, std::vector<PlaneObject*>> out;
        auto [from, to] = planes.equal_range(code);
        for (auto it = from; it != to; ++it) {
            std::vector<PlaneObject*>& list = out[it->second->actualObject ? it->second->actualObject->subtype : -1];
            for (PlaneObject* h : Holes(it->second))
                list.push_back(h);
        }
        return out;
    }
};

TEST_F(RoofOpeningsTest, ASkylightIsCarvedOnlyIntoItsFaceWithFrameAboveAndLiningBelow)
{
    Objex* roof = Roof();
    Objex* skylight = Attachment(roof, kSkylightObj, kRoofSlopeP0P1);
    RenderSingleObject(roof);
    // The holes checked below must come from the scene build itself; a call counted here would
    // mean the work had been handed to the shell instead.
    EXPECT_EQ(shell.CountCalls("CarveAllRoofAttachments"), 0);

    const auto planes = ByCode();
    int upperHoles = 0, lowerHoles = 0;
    for (int16_t code : {int16_t{kRoofFace32Obj}, int16_t{kRoofFace41Obj}}) {
        auto [from, to] = planes.equal_range(code);
        for (auto it = from; it != to; ++it) {
            const std::vector<PlaneObject*> holes = Holes(it->second);
            // Surfaces without a hole are passed over and not failed, since the other slope shares
            // these codes. The counters after the loop then prove that one surface per code was
            // cut.
            if (holes.empty())
                continue;
            ASSERT_EQ(holes.size(), 1u);
            const PlaneObject* hole = holes[0];
            EXPECT_EQ(hole->surfaceCode, kSkylightHoleCode);
            EXPECT_EQ(hole->baseObject, roof);
            ASSERT_NE(hole->firstPlane, nullptr);
            ASSERT_EQ(hole->firstPlane->vertexCount, 4);
            // Upper surface: 12.0 above the outline; underside: at it.
            const float lift = code == kRoofFace32Obj ? 12.0f : 0.0f;
            // Follows the outline of the attachment, not a fixed table. An outline corner at z 10
            // has y -10, so its match is expected at y -22 in the upper surface and at y -10 in
            // the underside.
            const Poinz* p = skylight->firstPoint;
            for (int i = 0; i < 4; ++i, p = p->next) {
                // The hole may start at another corner or run the other way round, so each outline
                // corner is looked for among the four vertices. The comparison is exact: carving
                // has to copy x and z unchanged.
                bool found = false;
                for (int k = 0; k < 4; ++k) {
                    const PlaneVertex& v = hole->firstPlane->vertices[k];
                    found |= v.x == p->position.x && v.z == p->position.z && v.y == p->position.y - lift;
                }
                EXPECT_TRUE(found) << code << " corner " << i;
            }
            (code == kRoofFace32Obj ? upperHoles : lowerHoles) += 1;
        }
    }
    // Only the face the skylight stands on, once above and once below.
    EXPECT_EQ(upperHoles, 1);
    EXPECT_EQ(lowerHoles, 1);

    // Frame above: four inner and four outer bands (code 4) and four caps
    // (code 1) in the top set; lining below likewise in codes 5 and 2.
    EXPECT_EQ(Count(planes, kSkylightTopBandCode), 8);
    EXPECT_EQ(Count(planes, kSkylightTopCapCode), 4);
    EXPECT_EQ(Count(planes, kSkylightBottomBandCode), 8);
    EXPECT_EQ(Count(planes, kSkylightBottomCapCode), 4);
    // The planes are checked for the address of the record's field as well as for its value. They
    // point into the record, so it has to outlive them.
    RoofAttachmentRecord* record = static_cast<RoofAttachmentRecord*>(skylight->typeData);
    for (const auto& [code, plane] : planes) {
        // The frame shows its texture on the face side of the plane and the lining on the surface
        // side, which is why the two branches read different materials.
        if (code == kSkylightTopBandCode || code == kSkylightTopCapCode) {
            EXPECT_EQ(plane->faceMaterial.textureID, 11);
            EXPECT_EQ(plane->faceMaterial.textureIDSource, &record->sideOneTextureID);
            EXPECT_EQ(plane->actualObject, skylight);
        } else if (code == kSkylightBottomBandCode || code == kSkylightBottomCapCode) {
            EXPECT_EQ(plane->surfaceMaterial.textureID, 22);
            EXPECT_EQ(plane->surfaceMaterial.colorSource, &record->sideTwoColor);
        }
    }
    // The frame stands 12 to 16 above the outline.
    auto [capFrom, capTo] = planes.equal_range(int16_t{kSkylightTopCapCode});
    // For an inner corner at z 10 the outline has y -10 and the cap y -26. The upper surface is at
    // -22 there, so the frame stands 4 clear of the roof.
    for (auto it = capFrom; it != capTo; ++it) {
        const PlaneVertex* v = it->second->firstPlane->vertices;
        // Its inner corners (the last two) lie 16 above the outline, which lies on the slope (y = -z).
        EXPECT_NEAR(v[2].y, -v[2].z - 16.0f, 1e-3f);
        EXPECT_NEAR(v[3].y, -v[3].z - 16.0f, 1e-3f);
    }
}

TEST_F(RoofOpeningsTest, ADormerCutOutGetsOnlyAWhiteBandUnderneath)
{
    Objex* roof = Roof();
    Attachment(roof, kDormerObj, kRoofSlopeP0P1);
    RenderSingleObject(roof);
    const auto planes = ByCode();
    // Counted over the whole scene with no filter by code, so a hole in a wrong surface would show
    // up too. The two expected are one in the upper surface and one in the underside.
    int holes = 0;
    for (const auto& [code, plane] : planes)
        for (const PlaneObject* hole : Holes(plane)) {
            EXPECT_EQ(hole->surfaceCode, kDormerHoleCode);
            ++holes;
        }
    EXPECT_EQ(holes, 2);
    // One band per edge of the four-sided outline, against eight for a skylight's lining, and no
    // caps.
    EXPECT_EQ(Count(planes, kDormerBandCode), 4);
    for (int16_t code : {kSkylightTopBandCode, kSkylightTopCapCode, kSkylightBottomBandCode, kSkylightBottomCapCode})
        EXPECT_EQ(Count(planes, code), 0);
    auto [from, to] = planes.equal_range(int16_t{kDormerBandCode});
    for (auto it = from; it != to; ++it) {
        // The attachment's record carries textures 11 and 22, yet the band must come out white
        // with texture 0: the dormer's trim takes nothing from the record.
        EXPECT_EQ(it->second->faceColor.red, 65535);
        EXPECT_EQ(it->second->surfaceColor.blue, 65535);
        EXPECT_EQ(it->second->faceMaterial.textureID, 0);
    }
}

TEST_F(RoofOpeningsTest, OpeningsWithoutARecordAreCarvedOnlyWhereAPanelTakesThem)
{
    // A four-point roof carves neither.
    Objex* roof = Roof();
    // Both kinds stand on the same spot; that does no harm because neither is expected to leave a
    // hole.
    Attachment(roof, kSkylightObj, kRoofSlopeP0P1, false);
    Attachment(roof, kDormerObj, kRoofSlopeP0P1, false);
    RenderSingleObject(roof);
    for (const auto& [code, plane] : ByCode())
        EXPECT_TRUE(Holes(plane).empty()) << code;
    // Empties the scene list, so that the second half sees the panel's planes alone.
    DeleteAllRendererObjects();

    // A panel carves the dormer into both caps, whatever its record says, and
    // never the skylight without a record.
    Objex* panel = Layered(kRoofPanelObj, {});
    const RGBColor white{65535, 65535, 65535};
    // The panel's solid: eight points in two rings of four, at y 0 and y -8. It belongs to no
    // layer and is reached through the panel's typeData.
    Objex* plane = CreateObject(kRoofPanelPlaneObj, 1, 1, white, white, 1.0f, 6, 0, FloatRect{}, nullptr, nullptr,
                                nullptr, nullptr, nullptr);
    for (float y : {0.0f, -8.0f})
        for (const auto& [x, z] : {std::pair{0.0f, 0.0f}, {200.0f, 0.0f}, {200.0f, 100.0f}, {0.0f, 100.0f}})
            AppendPointToObject(CreatePointAt(x, y, z, plane), plane);
    // Tells the solid that its eight points are two rings, and capped closes both ends. Those two
    // caps are the surfaces the dormer is expected to pierce.
    plane->ringCount = 2;
    plane->capped = 1;
    // The link runs both ways: the solid names the panel as its source and the panel holds the
    // solid.
    plane->sourceObject = panel;
    panel->typeData = plane;
    // The skylight covers x 20 to 40 and the dormer x 120 to 140, so the x of a hole's first
    // vertex tells which opening it came from.
    Attachment(panel, kSkylightObj, 0, false, 20.0f, 20.0f);
    Objex* dormer = Attachment(panel, kDormerObj, 99, false, 120.0f, 20.0f);
    RenderSingleObject(panel);
    EXPECT_EQ(shell.CountCalls("CarveAllRoofPanelAttachments"), 0);
    int caps = 0;
    for (const auto& [code, surface] : ByCode()) {
        const std::vector<PlaneObject*> holes = Holes(surface);
        if (holes.empty())
            continue;
        ++caps;
        EXPECT_EQ(code, kRoofPanelPlaneObj);
        ASSERT_EQ(holes.size(), 1u);
        EXPECT_EQ(holes[0]->surfaceCode, kDormerHoleCode);
        EXPECT_EQ(holes[0]->firstPlane->vertices[0].x, dormer->firstPoint->position.x);
    }
    EXPECT_EQ(caps, 2);
}

TEST_F(RoofOpeningsTest, ACustomSkylightGetsAHoleAndATrimSetPerFramePiece)
{
    Objex* roof = Roof();
    Objex* skylight = Attachment(roof, kSkylightObj, kRoofSlopeP0P1);
    auto* record = static_cast<RoofAttachmentRecord*>(skylight->typeData);
    // Changed after the attachment was built but before rendering. From here on the pieces in
    // symbolList, not the skylight's own outline, decide what is cut.
    record->style = kCustomSkylight;
    // Three frame pieces and a glass piece, already placed on the slope.
    Objex** link = &record->symbolList;
    // The link variable holds the address of the pointer to fill next, first the list head and
    // then the last piece's next, so the pieces keep their order. They start at x 40, 80, 120 and
    // 160 and are 10 wide, so none overlap.
    for (int i = 0; i < 4; ++i) {
        const int16_t type = i < 3 ? static_cast<int16_t>(kSkylightFramePieceObj) : static_cast<int16_t>(kOpeningPiece19Obj);
        Objex* piece = CreateObject(type, 1, 1, kWhite, kWhite, 1.0f, 6, 0, FloatRect{}, nullptr, nullptr, nullptr,
                                    nullptr, nullptr);
        const float x0 = 40.0f + 40.0f * static_cast<float>(i);
        for (const auto& [x, z] : {std::pair{x0, 10.0f}, {x0 + 10.0f, 10.0f}, {x0 + 10.0f, 30.0f}, {x0, 30.0f}})
            AppendPointToObject(CreatePointAt(x, -z, z, piece), piece);
        *link = piece;
        link = &piece->next;
    }
    RenderSingleObject(roof);
    const auto planes = ByCode();
    for (int16_t code : {int16_t{kRoofFace32Obj}, int16_t{kRoofFace41Obj}}) {
        const auto holes = HolesByFace(planes, code);
        // Summed over the faces because the code is shared by both slopes. Three means the glass
        // piece cuts nothing, and neither does the skylight's own outline.
        size_t total = 0;
        for (const auto& [face, list] : holes) {
            total += list.size();
            for (const PlaneObject* hole : list)
                EXPECT_EQ(hole->surfaceCode, kSkylightHoleCode);
        }
        EXPECT_EQ(total, 3u) << code;
    }
    // Four caps for each of the three frame pieces, the same number a plain skylight gets for its
    // single outline.
    EXPECT_EQ(Count(planes, kSkylightTopCapCode), 12);
    EXPECT_EQ(Count(planes, kSkylightBottomCapCode), 12);
}

TEST_F(RoofOpeningsTest, TheScaleModelToolBuildsNoRoofTrim)
{
    // Replaces the trim hook for as long as this object lives, so it must still be in scope when
    // the roof is rendered. The hook owns the vertex array it is given and has to free it even
    // when it builds no plane.
    ScopedReplacement<void(RoofAttachmentRecord*, PlaneVertex*, int32_t, int16_t, int16_t)> none(
        CreateRoofAttachmentTrimPlane, [](RoofAttachmentRecord*, PlaneVertex* v, int32_t, int16_t, int16_t) {
            std::free(v);
        });
    Objex* roof = Roof();
    Attachment(roof, kSkylightObj, kRoofSlopeP0P1);
    RenderSingleObject(roof);
    const auto planes = ByCode();
    EXPECT_EQ(Count(planes, kSkylightTopBandCode) + Count(planes, kSkylightTopCapCode), 0);
    int holes = 0;
    for (const auto& [code, plane] : planes)
        holes += static_cast<int>(Holes(plane).size());
    // The cuts in the upper surface and the underside remain: carving does not depend on the trim
    // hook.
    EXPECT_EQ(holes, 2);
}

}  // namespace
