// Painting the design from the 3D view: what each kind of surface passes the
// material on to, sky and ground, colours.

#include "engine/model/document_lists.h"
#include "engine/model/plane_objects.h"
#include "engine/model/type_data.h"
#include "engine/render/apply_material.h"
#include "engine/render/pick_3d.h"
#include "engine/construct3d/scene_list.h"
#include "engine/model/render_hooks.h"
#include "engine/model/support_folders.h"
#include "tests/engine/render/view_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

inline bool operator==(const ShortPoint& a, const ShortPoint& b) { return a.x == b.x && a.y == b.y; }

namespace {

constexpr RGBColor kWhite{65535, 65535, 65535};
constexpr RGBColor kGrey{1000, 1000, 1000};

class ApplyMaterialTest : public RenderTest {
protected:
    Objex* Object(int16_t type, int points = 0, Objex* parent = nullptr)
    {
        Objex* o = CreateObject(type, 1, 1, kGrey, kGrey, 1.0f, 1, 0, FloatRect{}, nullptr, nullptr, nullptr,
                                nullptr, nullptr);
        for (int i = 0; i < points; ++i) {
            Poinz* p = CreatePointAt(float(i), 0.0f, 0.0f, o);
            p->leftColor = p->rightColor = kGrey;
            AppendPointToObject(p, o);
        }
        if (parent)
            AppendChildToObject(o, parent);
        else
            AppendObjectToLayer(o, document->itsLayers);
        return o;
    }
    PlaneObject* Face(Objex* base, Objex* actual, int16_t surfaceCode = 0)
    {
        PlaneObject* p = Quad();
        p->baseObject = base;
        p->actualObject = actual;
        p->surfaceCode = surfaceCode;
        return p;
    }
    static PickResult On(PlaneObject* p) { return {PickOutcome::PlaneObject, p}; }
    static MaterialApply Texture(int32_t id, uint8_t modifiers = 0)
    {
        MaterialApply a;
        a.textureID = id;
        a.modifiers = modifiers;
        return a;
    }
};

TEST_F(ApplyMaterialTest, WallFaceChangesExactlyItsSegmentSide)
{
    Objex* wall = Object(kWallObj, 3);
    Poinz* second = wall->firstPoint->next;
    PlaneObject* face = Face(wall, wall);
    face->faceMaterial.textureIDSource = &second->leftTextureID;
    face->faceMaterial.colorSource = &second->leftColor;
    face->faceMaterial.textureScaleSource = &second->leftTextureScale;
    EXPECT_EQ(ApplyMaterialToPick(On(face), Texture(327)), 1);
    EXPECT_EQ(second->leftTextureID, 327);
    EXPECT_EQ(second->leftColor, kWhite);
    EXPECT_EQ(second->leftTextureScale, (ShortPoint{100, 100}));
    EXPECT_EQ(second->rightTextureID, 0);
    EXPECT_EQ(second->rightColor, kGrey);
    EXPECT_EQ(wall->firstPoint->leftTextureID, 0);
    EXPECT_EQ(wall->firstPoint->next->next->leftTextureID, 0);
}

TEST_F(ApplyMaterialTest, OpeningFacesTakeRealSizeSlotOneOrPenColour)
{
    QTemporaryDir dir;
    const QString picture = dir.filePath("oak.jpg");
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    std::string path = picture.toStdString();
    const int32_t custom = NewCustomTextureID(path);
    ASSERT_GE(custom, kFirstCustomTextureID);

    Objex* wall = Object(kWallObj, 2);
    Objex* window = Object(kWindowObj, 0, wall);
    ShortPoint sideOne{100, 100};
    PlaneObject* glassSide = Face(wall, window, 1);
    glassSide->faceMaterial.textureScaleSource = &sideOne;
    EXPECT_EQ(ApplyMaterialToPick(On(glassSide), Texture(custom)), 1);
    EXPECT_EQ(sideOne, (ShortPoint{12, 12})) << "a custom picture without info file is 12 by 12";
    EXPECT_EQ(window->textureID, 0) << "slot 1 untouched";

    PlaneObject* frame = Face(wall, window, 3);
    EXPECT_EQ(ApplyMaterialToPick(On(frame), Texture(327)), 1);
    EXPECT_EQ(window->textureID, 327);
    EXPECT_EQ(window->fillColor, kWhite);

    Objex* door = Object(kDoorObj, 0, wall);
    door->textureID = 327;
    PlaneObject* doorFace = Face(wall, door, 3);
    EXPECT_EQ(ApplyMaterialToPick(On(doorFace), ColorMaterial(0x800000, false, 0)), 1);
    EXPECT_EQ(door->textureID, 0);
    EXPECT_EQ(door->penColor, (RGBColor{0, 0, 128 * 257}));
    EXPECT_EQ(door->fillColor, kGrey);
}

TEST_F(ApplyMaterialTest, MeshShiftTakesItsGroupCommandTheWholeMesh)
{
    struct Case {
        uint8_t modifiers;
        std::array<bool, 3> changed;
    };
    for (const Case& c : {Case{0, {false, false, false}}, Case{kApplyShift, {true, true, false}},
                          Case{kApplyCommand, {true, true, true}}}) {
        Objex* mesh = Object(kGroupObj);
        mesh->subtype = kMeshGroup;
        MeshData data{};
        std::array<FacetList, 3> lists{};
        for (int i = 0; i < 3; ++i) {
            lists[i].longValues[1] = i < 2 ? 5 : 7;
            lists[i].next = i < 2 ? &lists[i + 1] : nullptr;
        }
        data.firstFacetList = &lists[0];
        mesh->typeData = &data;
        PlaneObject* facet = Face(mesh, mesh);
        facet->planeKind = kSurfacePlane;
        facet->facetList = &lists[1];
        EXPECT_EQ(ApplyMaterialToPick(On(facet), Texture(327, c.modifiers)), 1);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(lists[i].textureID == 327, c.changed[i]) << int(c.modifiers) << " list " << i;
        mesh->typeData = nullptr;
    }
}

TEST_F(ApplyMaterialTest, CabinetPartChangesEveryPartWithItsCode)
{
    Objex* cabinet = Object(kGroupObj);
    cabinet->subtype = kCabinetGroup;
    Objex* doorA = Object(kCabinetPieceObj, 1, cabinet);
    Objex* doorB = Object(kCabinetPieceObj, 1, cabinet);
    Objex* drawer = Object(kCabinetPieceObj, 1, cabinet);
    doorA->subtype = doorB->subtype = 4021;
    drawer->subtype = 4022;
    Objex* piece = Object(kSolidObj);
    piece->subtype = 4021;
    EXPECT_EQ(ApplyMaterialToPick(On(Face(doorA, piece)), Texture(327)), 1);
    EXPECT_EQ(doorA->textureID2, 327);
    EXPECT_EQ(doorB->textureID3, 327);
    EXPECT_EQ(doorB->firstPoint->rightTextureID, 327);
    EXPECT_EQ(drawer->textureID2, 0);
}

TEST_F(ApplyMaterialTest, SkyAndGroundTakeTheMaterialAndAnswerZero)
{
    EXPECT_EQ(ApplyMaterialToPick({PickOutcome::Empty, nullptr}, Texture(327)), 0);
    EXPECT_EQ(settings->backgroundTextureID, 327);
    EXPECT_EQ(settings->backgroundTextureScale, (ShortPoint{100, 100}));

    EXPECT_EQ(ApplyMaterialToPick({PickOutcome::Terrain, nullptr}, Texture(12)), 0);
    EXPECT_EQ(settings->lotTextureID, 12);
    // Stored in 16 bits: a custom identifier that does not fit is not wrapped.
    EXPECT_EQ(ApplyMaterialToPick({PickOutcome::Terrain, nullptr}, ColorMaterial(0xFF, false, 0)), 0);
    EXPECT_EQ(settings->lotColor, (RGBColor{65535, 0, 0}));
    const RGBColor before = settings->lotColor;
    EXPECT_EQ(ApplyMaterialToPick({PickOutcome::Terrain, nullptr}, Texture(40000)), 0);
    EXPECT_EQ(settings->lotTextureID, 0);
    EXPECT_EQ(settings->lotColor, before);

    EXPECT_EQ(ApplyMaterialToPick({PickOutcome::Unnamed, nullptr}, Texture(327)), 0);
}

TEST(ColorMaterial, EightBitComponentsWidenAndTheScaleFlagSetsMinusOne)
{
    const MaterialApply a = ColorMaterial(0x800000u, false, 0);
    EXPECT_EQ(a.textureID, 0);
    EXPECT_EQ(a.color.red, 0);
    EXPECT_EQ(a.color.green, 0);
    EXPECT_EQ(a.color.blue, 128 * 257);
    EXPECT_EQ(a.scale.x, 100);
    const MaterialApply scaled = ColorMaterial(0xFFFFFFu, true, 40);
    EXPECT_EQ(scaled.color.red, 65535);
    EXPECT_EQ(scaled.scale.x, -1);
    EXPECT_EQ(scaled.scale.y, 40);
}

// A custom picture painted through a real pick: the info file names an
// accessory, and a photo takes the picture from the custom texture folder.
class CustomPictureTest : public SceneViewTest {
protected:
    // The surface in the middle of the view, made by the base object for
    // the actual one.
    void Surface(Objex* base, Objex* actual)
    {
        PlaneObject* p = Quad(10.0f);
        p->baseObject = base;
        p->actualObject = actual;
        LinkPlaneObject(gGLPlaneObjects, p);
    }
    Objex* Make(int16_t type)
    {
        Objex* o = CreateObject(type, 1, 1, kGrey, kGrey, 1.0f, 1, 0, FloatRect{}, nullptr, nullptr, nullptr,
                                nullptr, nullptr);
        AppendObjectToLayer(o, document->itsLayers);
        return o;
    }
};

TEST_F(CustomPictureTest, TheInfoFileNamesAnAccessoryAndAPhotoTakesThePicturePath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* what;
        const char* info;  // the info file's text; null: no info file
        const char* expectedName;
    };
    const Case cases[] = {
        {"Name in Description", "[Description]\nName=Oak Shelf\n", "Oak Shelf"},
        {"no Name key", "[Description]\nSize=2\n", "Old"},
        {"Name is the default", "[Description]\nName=Done\n", "Old"},
        {"no info file", nullptr, "Old"},
    };
    for (const Case& c : cases) {
        gGLPlaneObjects = {};
        Objex* wall = Make(kWallObj);
        Objex* accessory = Make(kAccessoryObj);
        SetObjectName(accessory, "Old");
        Surface(wall, accessory);
        std::string info;
        if (c.info) {
            info = dir.filePath("shelf.qti").toStdString();
            QFile file(QString::fromStdString(info));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.info);
        }
        EXPECT_EQ(ApplyCustomTextureImage(QPoint(32, 32), "Shelf.jpg", info, 0), 1) << c.what;
        EXPECT_STREQ(accessory->name, c.expectedName) << c.what;
        EXPECT_STREQ(GetCustomTextureIDPath(accessory->textureID2), "Shelf.jpg") << c.what;
    }

    gGLPlaneObjects = {};
    Objex* photo = Make(kPhotoObj);
    Surface(photo, photo);
    EXPECT_EQ(ApplyCustomTextureImage(QPoint(32, 32), "Beach/Sand.jpg", std::string(), 0), 1);
    const OptionalPath folder = LocalDomainCustomTexturePath();
    ASSERT_TRUE(folder);
    ASSERT_NE(photo->sourceObject, nullptr);
    EXPECT_EQ(QDir::cleanPath(QString::fromUtf8(static_cast<const char*>(photo->sourceObject))),
              QDir::cleanPath(QString::fromStdString(*folder) + "/Beach/Sand.jpg"));
    const int32_t id = photo->textureID2;
    EXPECT_STREQ(GetCustomTextureIDPath(id), "Beach/Sand.jpg");
    EXPECT_EQ(photo->textureID3, id);
    EXPECT_EQ(photo->textureID4, id);

    // A kept name shorter than four characters leaves the photo as it was.
    gGLPlaneObjects = {};
    Objex* other = Make(kPhotoObj);
    Surface(other, other);
    ApplyCustomTextureImage(QPoint(32, 32), "a.j", std::string(), 0);
    EXPECT_EQ(other->sourceObject, nullptr);
    EXPECT_EQ(other->textureID2, 0);
}

}  // namespace
