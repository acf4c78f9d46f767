// The template images on the faces of the 3D scene: every side face of a
// wall segment carries the segment's template ID on both sides.

#include "tools/solidane/templates.h"
#include "tools/solidane/template_construction.h"

#include "engine/construct3d/roofs.h"
#include "engine/construct3d/scene_build.h"
#include "engine/construct3d/surfaces.h"
#include "engine/model/planar_polygons.h"
#include "engine/model/plane_objects.h"
#include "engine/tracking/roof_panel_update.h"
#include "engine/construct3d/scene_list.h"
#include "engine/construct3d/wall_solids.h"
#include "engine/openings3d/wall_faces.h"
#include "tests/engine/openings3d/openings_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <list>
#include <set>
#include <vector>

namespace {

class SolidaneTemplateFacesTest : public CarvingTest {};

// ResetTemplateCounter makes numbering start at 10, so the three segments of this open wall get
// 10, 11 and 12.
TEST_F(SolidaneTemplateFacesTest, AnOpenFourPointWallsFacesCarryTheirSegmentsIDs)
{
    // Only this one slot is replaced; the rest of the wall's construction stays the host's, so the
    // IDs on the faces come from this function alone.
    ScopedReplacement<void(PlaneObject*, const Poinz*)> faces(WallFaceMaterialsTaken, &SolidaneWallFaceMaterialsTaken);
    // MakeWall gives the first two points and the two appended ones follow, which makes a path
    // from 0,0 to 100,0 to 100,100 to 200,100. The wall is not closed, so four points make three
    // segments.
    Objex* wall = MakeWall({0, 0, 0}, {100, 0, 0});
    AppendPointToObject(CreatePointAt(100, 0, 100, wall), wall);
    AppendPointToObject(CreatePointAt(200, 0, 100, wall), wall);
    for (Poinz* p = wall->firstPoint; p; p = p->next) {
        p->startHeight = 96.0f;
        p->leftTextureID = 4;  // the host's materials give way
        p->rightTextureID = 5;
    }
    // The order matters: the segments need their numbers before the wall is built and rendered,
    // since the faces take their IDs from them.
    ResetTemplateCounter();
    NumberTemplates(wall);
    Update3DWall(wall);
    RenderSingleObject(wall);

    // A multiset keeps duplicates, so a side that is missing or carries another segment's ID shows
    // up. A plain set would hold 10, 11 and 12 even if one side of a segment were lost.
    std::multiset<int32_t> ids;
    for (PlaneObject* p = gGLPlaneObjects.first; p; p = p->next) {
        if (p->planeKind != kWallFacePlane)
            continue;
        EXPECT_EQ(p->faceMaterial.textureID, p->surfaceMaterial.textureID);
        ids.insert(p->faceMaterial.textureID);
    }
    // Two sides of each of the three segments.
    EXPECT_EQ(ids, (std::multiset<int32_t>{10, 10, 11, 11, 12, 12}));
    std::string name;
    // The largest ID is 12. IDs start at 10, so 12 is the third template and its image is T3.
    ASSERT_TRUE(SolidaneGetTextureFileNameFromID(*ids.rbegin(), name));
    EXPECT_EQ(name, "TEMPLATE/T3.QTX");
}

// The control for the test above: the wall is numbered in the same way, but with the slot left on
// the host's function the faces show material 4 and not the template ID.
TEST_F(SolidaneTemplateFacesTest, TheHostsFacesKeepTheirMaterials)
{
    Objex* wall = MakeWall({0, 0, 0}, {100, 0, 0});
    wall->firstPoint->startHeight = 96.0f;
    wall->firstPoint->leftTextureID = 4;
    wall->firstPoint->rightTextureID = 4;
    ResetTemplateCounter();
    NumberTemplates(wall);
    Update3DWall(wall);
    RenderSingleObject(wall);
    // Counting the faces keeps the test from passing when the loop finds none. One segment has two
    // sides, hence 2.
    int faces = 0;
    for (PlaneObject* p = gGLPlaneObjects.first; p; p = p->next) {
        if (p->planeKind == kWallFacePlane) {
            ++faces;
            EXPECT_EQ(p->faceMaterial.textureID, 4);
        }
    }
    EXPECT_EQ(faces, 2);
}

// The model's roof and roof-panel construction, all of its slots at once.
class SolidaneRoofFacesTest : public CarvingTest {
protected:
    // Fills the slots from the moment of the call until the fixture is destroyed. A test can
    // therefore build with the host's version first, keep the result, and call this halfway to
    // build the same object again.
    void useModelConstruction()
    {
        pieces.emplace_back(RoofPiecesBuilt, &SolidaneRoofPiecesBuilt);
        materials.emplace_back(PlanarSurfaceMaterialsTaken, &SolidanePlanarSurfaceMaterialsTaken);
        tops.emplace_back(TopSurfaceTextureU, &SolidaneTopSurfaceTextureU);
        hips.emplace_back(BuildLeftHip, &SolidaneBuildLeftHip);
        hips.emplace_back(BuildRightHip, &SolidaneBuildRightHip);
    }
    using Corners = std::array<Vector3, 4>;
    // A rectangle of 200 by 100 with its corners in order around the outline. The order counts,
    // because RoofFrameOf reports a roof as reversed or not depending on it.
    static constexpr Corners kRectangle{Vector3{0, 0, 0}, Vector3{200, 0, 0}, Vector3{200, 0, 100},
                                        Vector3{0, 0, 100}};
    Objex* makeRoof(int32_t style, int32_t templateID, const Corners& corners = kRectangle)
    {
        Objex* roof = CreateObject(kRoofObj, 0, 1, RGBColor{}, RGBColor{}, 12.0f, 1, 0, FloatRect{}, nullptr,
                                   nullptr, nullptr, doc->itsCurLayer, nullptr);
        for (const Vector3& c : corners)
            AppendPointToObject(CreatePointAt(c.x, c.y, c.z, roof), roof);
        // On a roof textureID holds the style, not a texture. The materials are the 4 and 5 set
        // below, chosen to differ from the template IDs the tests pass in.
        roof->textureID = style;
        roof->firstPoint->leftTextureID = 4;
        roof->firstPoint->rightColor = RGBColor{60000, 0, 0};
        roof->textureID2 = 5;
        AppendObjectToLayer(roof, doc->itsCurLayer);
        // Setting the counter directly makes NumberTemplates give this roof exactly the ID the
        // test asked for.
        gTemplateCounter = templateID;
        NumberTemplates(roof);
        return roof;
    }
    // The plane objects of the scene whose surface came from pieces of the kind.
    static std::vector<PlaneObject*> Planes(int16_t kind)
    {
        // The planes still belong to the scene list. The pointers must not be used after
        // DeleteAllRendererObjects.
        std::vector<PlaneObject*> planes;
        for (PlaneObject* p = gGLPlaneObjects.first; p; p = p->next)
            if (p->surfaceCode == kind)
                planes.push_back(p);
        return planes;
    }
    // Puts the u of every vertex of every polygon into one list, in the object's own order, so
    // that two builds of the same shape can be compared index by index.
    static std::vector<float> Us(const PlaneObject* object)
    {
        std::vector<float> us;
        for (const Plane* plane = object->firstPlane; plane; plane = plane->next)
            for (int32_t i = 0; i < plane->vertexCount; ++i)
                us.push_back(plane->vertices[i].u);
        return us;
    }
    // The normal's height part of each hip's upper triangle, in build order.
    static std::vector<float> HipTriangleNormals(const Objex* roof)
    {
        std::vector<float> normals;
        // The built faces hang as a linked list from the roof's typeData, and Update3DRoof renews
        // them, so these values must be taken before the next build.
        for (const Objex* face = static_cast<const Objex*>(roof->typeData); face; face = face->next) {
            if (face->type != kRoofFace32Obj || (face->subtype != kRoofHipP0P3 && face->subtype != kRoofHipP1P2))
                continue;
            const Poinz* a = face->firstPoint;
            const Vector3 u{a->next->position.x - a->position.x, a->next->position.y - a->position.y,
                            a->next->position.z - a->position.z};
            const Vector3 v{a->next->next->position.x - a->position.x, a->next->next->position.y - a->position.y,
                            a->next->next->position.z - a->position.z};
            // The height part of the cross product of two edges from the first point. Going round
            // the same triangle the other way changes only its sign: for x,z corners 0,0 then 1,0
            // then 0,1 it is -1, and for the opposite order it is 1.
            normals.push_back(u.z * v.x - u.x * v.z);
        }
        return normals;
    }

    // Lists are used because they build each replacement in place and never move it. Destroying
    // the lists with the fixture puts the slots back.
    std::list<ScopedReplacement<void(Objex*)>> pieces;
    std::list<ScopedReplacement<void(PlaneObject*, const Objex*, const Poinz*)>> materials;
    std::list<ScopedReplacement<float(float)>> tops;
    std::list<ScopedReplacement<void(Objex*, const RoofFrame&)>> hips;
};

TEST_F(SolidaneRoofFacesTest, ARoofsSlopesShowItsTemplateAndKeepItThroughARebuild)
{
    useModelConstruction();
    Objex* roof = makeRoof(kHipRoof, 15);
    // The second pass builds again over a roof that already has faces, which shows that the ID is
    // given afresh on each build and does not live only in the first set of faces.
    for (int rebuild = 0; rebuild < 2; ++rebuild) {
        Update3DRoof(roof);
        for (const Objex* face = static_cast<const Objex*>(roof->typeData); face; face = face->next)
            for (const Poinz* p = face->firstPoint; p; p = p->next)
                ASSERT_EQ(p->pointSpareLong, 15);
        // Clears the previous pass's planes, so that the checks below see only what this pass
        // rendered.
        DeleteAllRendererObjects();
        RenderSingleObject(roof);
        // Without this check the loop would pass on an empty scene.
        ASSERT_FALSE(Planes(kRoofFace32Obj).empty());
        for (const PlaneObject* slope : Planes(kRoofFace32Obj)) {
            EXPECT_EQ(slope->surfaceMaterial.textureID, 15);
            EXPECT_EQ(slope->faceMaterial.textureID, 15);
        }
        // The fascia and the underside keep the roof's own materials.
        for (int16_t kind : {kRoofFace35Obj, kRoofFace41Obj}) {
            ASSERT_FALSE(Planes(kind).empty());
            for (const PlaneObject* other : Planes(kind))
                EXPECT_NE(other->surfaceMaterial.textureID, 15) << kind;
        }
    }
}

TEST_F(SolidaneRoofFacesTest, TheHostsRoofKeepsItsMaterialsAndTheTopsU)
{
    Objex* roof = makeRoof(kGableRoof, 15);
    Update3DRoof(roof);
    RenderSingleObject(roof);
    // The u values are copied out as numbers, because the plane objects they come from are deleted
    // before the model's version is rendered.
    std::vector<std::vector<float>> host;
    for (const PlaneObject* slope : Planes(kRoofFace32Obj)) {
        EXPECT_EQ(slope->surfaceMaterial.textureID, 4);
        host.push_back(Us(slope));
    }
    // The model mirrors u on the slopes, which are single-ring tops.
    useModelConstruction();
    DeleteAllRendererObjects();
    Update3DRoof(roof);
    RenderSingleObject(roof);
    std::vector<std::vector<float>> model;
    for (const PlaneObject* slope : Planes(kRoofFace32Obj))
        model.push_back(Us(slope));
    ASSERT_EQ(model.size(), host.size());
    // If every u were 0, the mirrored values would equal the host's and the comparison would show
    // nothing, so at least one must differ from 0.
    bool someU = false;
    for (size_t i = 0; i < host.size(); ++i) {
        ASSERT_EQ(model[i].size(), host[i].size());
        for (size_t j = 0; j < host[i].size(); ++j) {
            EXPECT_FLOAT_EQ(model[i][j], -host[i][j]);
            someU = someU || host[i][j] != 0.0f;
        }
    }
    EXPECT_TRUE(someU);
}

TEST_F(SolidaneRoofFacesTest, TheModelWindsEachHipsUpperTriangleTheOtherWay)
{
    // Corners listed one way or the other flip the host's hips; the model
    // turns a right hip's triangle always and a left hip's only when the
    // host does not flip it. Left hip first, then right: turned or not.
    const struct {
        Corners corners;
        bool reversed;
        std::array<bool, 2> turned;
    } cases[] = {
        {kRectangle, true, {false, true}},
        {{Vector3{0, 0, 100}, Vector3{200, 0, 100}, Vector3{200, 0, 0}, Vector3{0, 0, 0}}, false, {true, true}},
    };
    useModelConstruction();
    for (const auto& c : cases) {
        Objex* roof = makeRoof(kHipRoof, 10, c.corners);
        RoofFrame frame;
        // The table's claim about the corner order is checked first; the expected turns mean
        // nothing if the frame is not reversed as the row says.
        ASSERT_TRUE(RoofFrameOf(roof, &frame));
        ASSERT_EQ(frame.reversed, c.reversed);
        std::vector<float> host;
        {
            // These go on top of the replacements the fixture already holds. When the block ends,
            // the slots must return to the model's functions and not to the host's, since the next
            // build depends on it.
            ScopedReplacement<void(Objex*, const RoofFrame&)> left(BuildLeftHip, &HostBuildLeftHip);
            ScopedReplacement<void(Objex*, const RoofFrame&)> right(BuildRightHip, &HostBuildRightHip);
            Update3DRoof(roof);
            host = HipTriangleNormals(roof);
        }
        Update3DRoof(roof);
        const std::vector<float> model = HipTriangleNormals(roof);
        ASSERT_EQ(host.size(), 2u);
        ASSERT_EQ(model.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            // A sign can only be seen to change on a value other than 0.
            EXPECT_NE(host[i], 0.0f);
            // For the reversed case the left hip must equal the host's and the right one must be
            // its negative; for the other case both are negatives.
            EXPECT_FLOAT_EQ(model[i], c.turned[i] ? -host[i] : host[i]) << "hip " << i << " of case " << c.reversed;
        }
    }
}

TEST_F(SolidaneRoofFacesTest, ARoofPanelsTopCapMirrorsUAndItsBottomCapDoesNot)
{
    Objex* panel = CreateObject(kRoofPanelObj, 0, 1, RGBColor{}, RGBColor{}, 6.0f, 1, 0, FloatRect{}, nullptr,
                                nullptr, nullptr, doc->itsCurLayer, nullptr);
    for (const Vector3& c : {Vector3{0, 0, 0}, Vector3{120, 0, 0}, Vector3{120, 0, 80}, Vector3{0, 0, 80}})
        AppendPointToObject(CreatePointAt(c.x, c.y, c.z, panel), panel);
    panel->closed = 1;
    panel->param1 = 90.0f;
    AppendObjectToLayer(panel, doc->itsCurLayer);
    gTemplateCounter = 12;
    NumberTemplates(panel);
    // Clears the scene, builds and renders the panel again, and keeps only its flat surfaces. The
    // bottom cap comes first and the top cap second, an order the indexes below rely on.
    const auto caps = [&] {
        DeleteAllRendererObjects();
        Update3DRoofPanel(panel);
        RenderSingleObject(panel);
        std::vector<PlaneObject*> found;
        for (PlaneObject* p : Planes(kRoofPanelPlaneObj))
            if (p->planeKind == kSurfacePlane)
                found.push_back(p);
        return found;
    };
    std::vector<PlaneObject*> host = caps();
    ASSERT_EQ(host.size(), 2u);
    // Copied now, because the next call of caps deletes the objects that host points to.
    const std::vector<float> hostBottom = Us(host[0]);
    const std::vector<float> hostTop = Us(host[1]);
    useModelConstruction();
    std::vector<PlaneObject*> model = caps();
    ASSERT_EQ(model.size(), 2u);
    for (const PlaneObject* cap : model)
        EXPECT_EQ(cap->surfaceMaterial.textureID, 12);
    const std::vector<float> bottom = Us(model[0]);
    const std::vector<float> top = Us(model[1]);
    ASSERT_EQ(bottom.size(), hostBottom.size());
    ASSERT_EQ(top.size(), hostTop.size());
    bool someU = false;
    for (size_t i = 0; i < top.size(); ++i) {
        EXPECT_FLOAT_EQ(top[i], -hostTop[i]);
        someU = someU || hostTop[i] != 0.0f;
    }
    // The bottom cap goes through the same slots but keeps the host's u unchanged, so mirroring
    // must depend on which cap is being built.
    for (size_t i = 0; i < bottom.size(); ++i)
        EXPECT_FLOAT_EQ(bottom[i], hostBottom[i]);
    EXPECT_TRUE(someU);
}

}  // namespace
