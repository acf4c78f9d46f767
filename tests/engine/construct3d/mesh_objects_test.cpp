// Mesh files of the other product: reading them, their plane objects, and the
// facet vertices following the group through the plan operations.

#include "engine/construct3d/mesh_objects.h"

#include "engine/construct3d/construct3d_hooks.h"
#include "engine/construct3d/scene_build.h"
#include "engine/construct3d/scene_list.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/fileformats/exchange_read_result.h"
#include "engine/fileformats/exchange_write.h"
#include "engine/model/bounds.h"
#include "engine/model/deleting.h"
#include "engine/model/groups_floors.h"
#include "engine/model/object_edits.h"
#include "engine/model/plan_transforms.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/transforms.h"
#include "tests/engine/fileformats/exchange_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace exchange_test;

// A triangle in the plan at height -10 and one standing at x = 50.
const std::vector<float> kFlatTriangle = {0, -10, 0, 100, -10, 0, 0, -10, 100};
const std::vector<float> kStandingTriangle = {50, 0, 0, 50, -100, 0, 50, 0, 100};

int CountObjects(const Layer* layer)
{
    int count = 0;
    for (const Objex* o = layer ? layer->firstObject : nullptr; o; o = o->next)
        ++count;
    return count;
}

class MeshObjectTest : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        InstallConstruct3DHooks();
        gShellServices.IsLiveViewVisible = [] { return true; };
    }

    void TearDown() override
    {
        DeleteAllRendererObjects();
        ExchangeTest::TearDown();
    }

    static FacetList* NewList(const std::vector<float>& vertices, int32_t textureID)
    {
        auto* list = new FacetList();
        const std::size_t n = vertices.size() / 3;
        list->vertexCount = static_cast<int32_t>(n);
        list->vertices = new float[n * 3];
        list->texCoords = new float[n * 2]();
        list->normals = new float[n * 3]();
        std::copy(vertices.begin(), vertices.end(), list->vertices);
        for (std::size_t i = 0; i < n * 2; ++i)
            list->texCoords[i] = 0.25f * static_cast<float>(i);
        list->textureID = textureID;
        list->shortValues[0] = 120;
        list->shortValues[1] = 80;
        list->color = RGBColor{1000, 2000, 3000};
        list->floatValue = 1.5f;
        list->longValues[0] = 200;
        list->longValues[1] = 7;
        list->longValues[2] = -3;
        return list;
    }

    // A mesh group on the layer (or none) with the two triangles as two lists
    // and one line as its member.
    Objex* NewMesh(Layer* layer)
    {
        Objex* group = NewObject(kGroupObj, layer, {{0, 0, 0}, {100, 0, 100}});
        group->subtype = kMeshGroup;
        auto* mesh = new MeshData();
        mesh->name = CopyText("Chair");
        mesh->floatValue = 30.0f;
        mesh->flags[1] = 1;
        FacetList* first = NewList(kFlatTriangle, -1);
        FacetList* second = NewList(kStandingTriangle, 0);
        first->next = second;
        second->prev = first;
        mesh->firstFacetList = first;
        group->typeData = mesh;
        AppendChildToObject(NewObject(kLineObj, layer, {{0, 0, 0}, {10, 0, 0}}), group);
        return group;
    }

    static MeshData* Mesh(Objex* group) { return static_cast<MeshData*>(group->typeData); }

    // A mesh file of the given version: header, what body writes, the end tag.
    Bytes FgpFile(int32_t version, const std::function<void()>& body, bool endTags = true)
    {
        sWriteVersion = version;
        SetExchangePeerTool(kToolOtherProductPro);
        BeginStreamWrite();
        DoWritePlugOutHeader(kToolOtherProductPro, version, 2);
        body();
        if (endTags) {
            WriteStdShort(kExTagEnd);
            WriteStdShort(kExTagBlock);
            WriteExchangeText("kept by the other product");
            WriteStdShort(kExTagBlockEnd);
        }
        return Written();
    }

    void WriteMesh()
    {
        Objex* mesh = NewMesh(nullptr);
        mesh->objectID = 4000;
        // As the host sends a selection to the other product: meshes at every version.
        SelectObj(mesh, kSelect, 0);
        gLaunchingFgPro = true;
        WriteAPlugInObject(mesh);
        gLaunchingFgPro = false;
        DeleteObj(mesh);
    }

    int Read(const Bytes& file)
    {
        PutFile(FilePath("chair.fgp"), file);
        return FgProFileRead(FilePath("chair.fgp").c_str());
    }

    Layer* Current() const { return document->itsCurLayer; }
};

TEST(MeshPathTest, OnlyAFileNameEndingInFgpPasses)
{
    const struct {
        const char* path;
        bool fgp;
    } cases[] = {{"a.FGP", true}, {"chair.fgp", true}, {"/x/y.FgP", true}, {".fgp", false},
                 {"a.fgpx", false}, {"afgp", false},   {"a.obj", false},   {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsPathFgPro(c.path), c.fgp) << c.path;
    EXPECT_FALSE(IsPathFgPro(nullptr));
}

TEST_F(MeshObjectTest, AMeshWrittenByTheExchangeWriterReadsBackFieldForField)
{
    for (const int32_t version : {8000, 12000}) {
        SCOPED_TRACE(version);
        const int before = CountObjects(Current());
        ASSERT_EQ(Read(FgpFile(version, [&] { WriteMesh(); })), 1);
        ASSERT_EQ(CountObjects(Current()), before + 1);
        Objex* group = Current()->firstObject;
        while (group->next)
            group = group->next;
        ASSERT_EQ(group->subtype, kMeshGroup);
        EXPECT_TRUE(IsObjectAFgProObject(group));
        ASSERT_NE(group->firstChild, nullptr);
        EXPECT_EQ(group->firstChild->explicitUV, 1);
        EXPECT_EQ(group->firstChild->penWidth, -1.0f);
        const MeshData* mesh = Mesh(group);
        ASSERT_NE(mesh, nullptr);
        EXPECT_STREQ(mesh->name, "Chair");
        EXPECT_EQ(mesh->floatValue, 30.0f);
        EXPECT_EQ(mesh->flags[0], 0);
        EXPECT_EQ(mesh->flags[1], 1);
        const FacetList* list = mesh->firstFacetList;
        for (const auto* expected : {&kFlatTriangle, &kStandingTriangle}) {
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->vertexCount, 3);
            for (int i = 0; i < 9; ++i)
                EXPECT_EQ(list->vertices[i], (*expected)[i]);
            EXPECT_EQ(list->texCoords[5], 1.25f);
            EXPECT_EQ(list->shortValues[0], 120);
            EXPECT_EQ(list->shortValues[1], 80);
            EXPECT_EQ(list->color.blue, 3000);
            EXPECT_EQ(list->floatValue, 1.5f);
            EXPECT_EQ(list->longValues[0], 200);
            EXPECT_EQ(list->longValues[1], 7);
            EXPECT_EQ(list->longValues[2], -3);
            list = list->next;
        }
        EXPECT_EQ(list, nullptr);
    }
    EXPECT_FALSE(gReadingFgProFile);
    EXPECT_FALSE(shell.ShowedAlert("Unable to load the object file."));
}

TEST_F(MeshObjectTest, AFileWithoutItsEndTagsIsStillRead)
{
    ASSERT_EQ(Read(FgpFile(12000, [&] { WriteMesh(); }, false)), 1);
    EXPECT_EQ(CountObjects(Current()), 1);
}

TEST_F(MeshObjectTest, UnknownVersionsAndDamagedFilesAddNothing)
{
    const Bytes good = FgpFile(12000, [&] { WriteMesh(); });
    Bytes longBlock = FgpFile(12000, [&] { WriteMesh(); }, false);
    PutShort(&longBlock, kExTagEnd);
    PutShort(&longBlock, kExTagBlock);
    PutLong(&longBlock, 1000);
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"version 10000", FgpFile(10000, [&] { WriteMesh(); })},
        {"cut inside the facet arrays", Bytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
        {"header only half there", Bytes(good.begin(), good.begin() + 5)},
        {"block longer than the rest", longBlock},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shell.Clear();
        EXPECT_EQ(Read(c.file), 0);
        EXPECT_TRUE(shell.ShowedAlert("Unable to load the object file."));
        EXPECT_EQ(CountObjects(Current()), 0);
        EXPECT_FALSE(gReadingFgProFile);
    }
    EXPECT_EQ(FgProFileRead(FilePath("missing.fgp").c_str()), 0);
}

TEST_F(MeshObjectTest, EmptyGroupsAndStrayClosesLeaveNothingBehind)
{
    ASSERT_EQ(Read(FgpFile(12000, [&] {
                  WriteStdShort(kExTagGroupEnd);  // nothing open
                  Objex* group = NewObject(kGroupObj, nullptr, {{0, 0, 0}});
                  group->objectID = 10;
                  WritePlugInObjectRecord(group);
                  DeleteObj(group);
                  WriteStdShort(kExTagGroupBegin);
                  WriteStdShort(kExTagGroupEnd);
                  WriteStdShort(kExTagLayerName);
                  WriteExchangeText("No such floor");
                  WriteStdShort(kExTagReplace);
                  WriteStdLong(77);
                  WriteMesh();
              })),
              1);
    ASSERT_EQ(CountObjects(Current()), 1);
    EXPECT_EQ(Current()->firstObject->subtype, kMeshGroup);
}

TEST_F(MeshObjectTest, EachFacetListBecomesAPlaneObjectWithItsTrianglesNormals)
{
    AddObject(kLineObj, Current(), {{0, 0, 0}, {5, 0, 0}});
    Objex* group = NewMesh(Current());
    AppendObjectToLayer(group, Current());
    RenderAllLayers();
    std::vector<PlaneObject*> mine;
    for (PlaneObject* p = gGLPlaneObjects.first; p; p = p->next) {
        if (p->baseObject == group)
            mine.push_back(p);
    }
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(mine.back(), gGLPlaneObjects.last);
    FacetList* list = Mesh(group)->firstFacetList;
    for (PlaneObject* p : mine) {
        EXPECT_EQ(p->surfaceCode, kMeshGroup);
        EXPECT_EQ(p->planeKind, kSurfacePlane);
        EXPECT_EQ(p->facetList, list);
        EXPECT_EQ(p->alpha, 200);
        EXPECT_EQ(p->surfaceMaterial.textureIDSource, &list->textureID);
        EXPECT_EQ(p->surfaceMaterial.textureScale.x, 120);
        EXPECT_EQ(p->firstPlane, nullptr);
        list = list->next;
    }
    // The flat triangle's plane is y = -10: a normal along y, scaled below 1.
    const float* n = Mesh(group)->firstFacetList->normals;
    for (int v = 0; v < 3; ++v) {
        EXPECT_FLOAT_EQ(std::fabs(n[3 * v + 1]), 0.99f);
        EXPECT_EQ(n[3 * v], 0.0f);
        EXPECT_EQ(n[3 * v + 2], 0.0f);
    }
    const float* m = Mesh(group)->firstFacetList->next->normals;
    EXPECT_FLOAT_EQ(std::fabs(m[6]), 0.99f);

    // Rebuilding the group replaces its plane objects.
    ReRenderObject(group);
    int count = 0;
    for (PlaneObject* p = gGLPlaneObjects.first; p; p = p->next)
        count += p->baseObject == group ? 1 : 0;
    EXPECT_EQ(count, 2);
}

TEST_F(MeshObjectTest, PartialTrianglesGetNoNormals)
{
    Objex* group = NewMesh(Current());
    AppendObjectToLayer(group, Current());
    FacetList* list = Mesh(group)->firstFacetList;
    list->vertexCount = 2;
    RenderSingleObject(group);
    EXPECT_EQ(list->normals[1], 0.0f);
}

TEST_F(MeshObjectTest, FacetVerticesFollowTheGroupInTheWorkingPlane)
{
    Objex* group = NewMesh(Current());
    AppendObjectToLayer(group, Current());
    document->itsDocState->viewOrientation = 2;
    shell.Clear();

    TransformRecord move{};
    move.offset = {5.0f, 7.0f, 3.0f};
    TranslatePlanObject(group, &move);
    const float* v = Mesh(group)->firstFacetList->vertices;
    EXPECT_EQ(v[3], 105.0f);  // x moves
    EXPECT_EQ(v[4], -10.0f);  // y is not in the plan
    EXPECT_EQ(v[8], 103.0f);  // z moves

    Float3DRect box = EmptyBounds3D();
    GetObject3DBounds(group, false, &box, false);
    EXPECT_LE(box.floatLeft, 5.0f);
    EXPECT_GE(box.floatRight, 105.0f);
    EXPECT_GE(box.floatFront, 103.0f);

    TransformRecord turn{};
    turn.angle = static_cast<float>(3.0 * std::numbers::pi / 2.0);
    RotatePlanObject(group, &turn);
    RotatePlanObject(group, &turn);
    EXPECT_NEAR(Mesh(group)->floatValue, 210.0f, 1e-3f);  // 30 + 180
    EXPECT_NEAR(v[3], -105.0f, 1e-3f);

    Mesh(group)->floatValue = 30.0f;
    gFlipCenterX = 10.0f;
    const float x = v[3];
    FlipObject(group, true);
    EXPECT_NEAR(v[3], 20.0f - x, 1e-3f);
    EXPECT_EQ(Mesh(group)->flags[0], 1);
    EXPECT_NEAR(Mesh(group)->floatValue, 330.0f, 1e-3f);

    Mesh(group)->floatValue = 30.0f;
    const float before = v[3];
    FlipPlanObject(group, kFlipPlanLeftRight);
    EXPECT_EQ(v[3], -before);
    EXPECT_EQ(Mesh(group)->flags[0], 0);
    EXPECT_NEAR(Mesh(group)->floatValue, 150.0f, 1e-3f);

    for (const char* recorded : {"TranslateFacetList", "RotateFacetList", "FlipFacetData", "FlipPlanObjectFacetList",
                                 "DoGetFacet3DBounds"})
        EXPECT_EQ(shell.CountCalls(recorded), 0) << recorded;
}

TEST_F(MeshObjectTest, RotatingThreeQuarterTurnsTwiceLeavesAHalfTurn)
{
    Objex* group = NewMesh(Current());
    AppendObjectToLayer(group, Current());
    document->itsDocState->viewOrientation = 2;
    Mesh(group)->floatValue = 0.0f;
    TransformRecord turn{};
    turn.angle = static_cast<float>(3.0 * std::numbers::pi / 2.0);
    RotateFacetList(group, &turn);
    RotateFacetList(group, &turn);
    EXPECT_NEAR(Mesh(group)->floatValue, 180.0f, 1e-3f);
}

TEST_F(MeshObjectTest, NudgesMoveAlongTheWorkingPlaneAxes)
{
    Objex* group = NewMesh(Current());
    AppendObjectToLayer(group, Current());
    const float* v = Mesh(group)->firstFacetList->vertices;  // first vertex (0, -10, 0)
    const struct {
        int16_t view;
        int direction;
        int axis;
        float value;
    } cases[] = {{2, 0, 2, -4}, {2, 1, 0, -4}, {2, 2, 2, 4}, {2, 3, 0, 4},
                 {1, 0, 1, -14}, {3, 1, 2, -4}, {3, 2, 1, -6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.view << " " << c.direction);
        std::copy(kFlatTriangle.begin(), kFlatTriangle.end(), Mesh(group)->firstFacetList->vertices);
        document->itsDocState->viewOrientation = c.view;
        NudgeFacetData(group, 4.0f, c.direction);
        EXPECT_EQ(v[c.axis], c.value);
    }
    document->itsDocState->viewOrientation = 7;
    std::copy(kFlatTriangle.begin(), kFlatTriangle.end(), Mesh(group)->firstFacetList->vertices);
    NudgeFacetData(group, 4.0f, 0);
    EXPECT_EQ(std::vector<float>(v, v + 9), kFlatTriangle);
}

}  // namespace
