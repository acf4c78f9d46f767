// Templates: numbered as the design is read, found again by their ID, and
// the extents of roofs and roof panels laid flat.

#include "tools/solidane/templates.h"

#include "engine/fileformats/exchange_read_tool.h"
#include "engine/fileformats/exchange_write.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/model/deleting.h"
#include "engine/model/texture_info.h"
#include "tests/engine/fileformats/exchange_test_support.h"

namespace {

using namespace exchange_test;

// Checks template numbering by running NumberTemplates on objects, directly or through the reader
// hook, and then looking at the IDs left on their points. Numbers come from one shared counter
// that starts at 10 after a reset, so the fixed IDs expected below depend on the reset in SetUp
// and on the order in which objects are numbered. Lookups by ID then have to find the objects
// again in the document. The remaining tests need no numbering: they measure roof and panel
// extents and map IDs to texture file names.
class SolidaneTemplatesTest : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        ResetTemplateCounter();
    }
    // The counter and the two plug-in globals outlive a test, so they are put back here, before
    // the base class tears down, or the next test would start from leftover values.
    void TearDown() override
    {
        ResetTemplateCounter();
        gPlugInputVersion = 0;
        gPlugInputPlatform = 0;
        ExchangeTest::TearDown();
    }
    static std::vector<int32_t> IDs(const Objex* object)
    {
        std::vector<int32_t> ids;
        for (const Poinz* p = object->firstPoint; p; p = p->next)
            ids.push_back(TemplateIDOf(p));
        return ids;
    }
    // The roof's style travels in textureID and its pitch in penWidth. The length runs along x and
    // the width along z, which is what the bounds expected below rely on.
    Objex* Roof(Layer* layer, int16_t style, float length, float width, float pitch)
    {
        Objex* roof =
            AddObject(kRoofObj, layer, {{0, 0, 0}, {length, 0, 0}, {length, 0, width}, {0, 0, width}}, true);
        roof->textureID = style;
        roof->penWidth = pitch;
        return roof;
    }
};

TEST_F(SolidaneTemplatesTest, AWallHasATemplatePerSegmentARoofAndAPanelOneEach)
{
    Objex* open = NewObject(kWallObj, Floor(0), {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}});
    Objex* closed = NewObject(kWallObj, Floor(0), {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}}, true);
    Objex* roof = NewObject(kRoofObj, Floor(0), {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true);
    Objex* box = NewObject(kRectangleObj, Floor(0), {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, true);
    // The order of this list decides the numbers: the open wall takes 10 and 11, the closed one 12
    // to 14, and the roof 15.
    for (Objex* o : {open, closed, roof, box})
        NumberTemplates(o);
    // Three points of an open wall make two segments. The last point starts none and keeps 0,
    // while in the closed wall it starts the closing segment and gets 14.
    EXPECT_EQ(IDs(open), (std::vector<int32_t>{10, 11, 0}));
    EXPECT_EQ(IDs(closed), (std::vector<int32_t>{12, 13, 14}));
    // A roof is one template, so its single number is repeated on each of its four points.
    EXPECT_EQ(IDs(roof), (std::vector<int32_t>{15, 15, 15, 15}));
    EXPECT_EQ(IDs(box), (std::vector<int32_t>{0, 0, 0}));
    // These objects came from NewObject rather than AddObject, so the test deletes them itself.
    for (Objex* o : {open, closed, roof, box})
        DeleteObj(o);
}

TEST_F(SolidaneTemplatesTest, ReadingTheHostsDesignNumbersInReadOrder)
{
    AddObject(kWallObj, Floor(0), {{0, 0, 0}, {100, 0, 0}});
    AddObject(kRoofObj, Floor(0), {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true);
    AddObject(kRoofPanelObj, Floor(0), {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, true);
    ASSERT_TRUE(PlugInFileWrite(FilePath().c_str(), 108, 12000, 12000));
    // The replacement is put in after the write and before the read, so the numbers seen below are
    // given while the objects are being read back.
    ScopedReplacement<Objex*(Layer*, bool)> numbered(ReadAPlugInObject, &SolidaneReadAPlugInObject);
    ASSERT_TRUE(PlugInFileRead(FilePath().c_str(), 108));
    std::vector<std::pair<int16_t, int32_t>> numbers;
    for (Layer* layer = document->itsLayers; layer; layer = layer->next) {
        // Subtracting 9 turns an ID into its template number, so ID 10 shows as 1.
        for (Objex* o = layer->firstObject; o; o = o->next)
            numbers.emplace_back(o->type, TemplateIDOf(o->firstPoint) - 9);
    }
    EXPECT_EQ(numbers, (std::vector<std::pair<int16_t, int32_t>>{{kWallObj, 1}, {kRoofObj, 2}, {kRoofPanelObj, 3}}));
    EXPECT_TRUE(TemplateIDExists(12));
    EXPECT_FALSE(TemplateIDExists(13));
}

TEST_F(SolidaneTemplatesTest, MaterialsComeFromTheSidesOrAPanelsOwnMaterials)
{
    Objex* wall = AddObject(kWallObj, Floor(0), {{0, 0, 0}, {100, 0, 0}});
    Objex* panel = AddObject(kRoofPanelObj, Floor(0), {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, true);
    NumberTemplates(wall);
    NumberTemplates(panel);
    wall->firstPoint->leftTextureID = 4;
    wall->firstPoint->rightTextureID = 5;
    wall->firstPoint->rightColor = RGBColor{1, 2, 3};
    // A decoy: a panel's materials must come from textureID2 and textureID3, so this 99 on its
    // point must not turn up in t1.
    panel->firstPoint->leftTextureID = 99;
    panel->textureID2 = 7;
    panel->textureID3 = 8;
    panel->color3 = RGBColor{9, 9, 9};
    int16_t type = -1;
    int32_t t1 = -1, t2 = -1;
    RGBColor c1{}, c2{};
    ASSERT_TRUE(FindObjectTypeAndMaterialsForTemplateID(10, &type, &t1, &c1, &t2, &c2));
    EXPECT_EQ(type, kWallObj);
    EXPECT_EQ(t1, 4);
    EXPECT_EQ(t2, 5);
    EXPECT_EQ(c2.green, 2);
    ASSERT_TRUE(FindObjectTypeAndMaterialsForTemplateID(11, &type, &t1, &c1, &t2, &c2));
    EXPECT_EQ(type, kRoofPanelObj);
    EXPECT_EQ(t1, 7);
    EXPECT_EQ(t2, 8);
    EXPECT_EQ(c2.red, 9);
    // Only 10 and 11 were given out. A failed lookup also sets the type to 0, replacing the panel
    // type left by the call before.
    EXPECT_FALSE(FindObjectTypeAndMaterialsForTemplateID(12, &type, &t1, &c1, &t2, &c2));
    EXPECT_EQ(type, 0);
    // ID 10 exists, so it is the null output pointer that makes this call fail.
    EXPECT_FALSE(FindObjectTypeAndMaterialsForTemplateID(10, &type, nullptr, &c1, &t2, &c2));
}

TEST_F(SolidaneTemplatesTest, RoofsLieFlatByStyleAndPanelsUnfoldAlongTheSlope)
{
    FloatRect bounds{};
    GetRoofTemplateBounds(Floor(0), Roof(Floor(0), 1, 240, 120, 12), &bounds);
    // A pitch of 12 stretches the width by the square root of 2, from 120 to 169.7. The length
    // grows by the same 49.7, from 240 to 289.7.
    EXPECT_NEAR(bounds.floatRight, 289.7f, 0.05f);
    EXPECT_NEAR(bounds.floatBottom, 169.7f, 0.05f);
    EXPECT_EQ(bounds.floatTop, 0.0f);
    for (int16_t style : {0, 7}) {
        SCOPED_TRACE(style);
        FloatRect plain{};
        GetRoofTemplateBounds(Floor(0), Roof(Floor(0), style, 240, 120, 12), &plain);
        EXPECT_FLOAT_EQ(plain.floatBottom, 120.0f);
        EXPECT_FLOAT_EQ(plain.floatRight, 240.0f);
    }
    // A roof with three points gets no bounds, so the caller's rectangle must keep the values it
    // came in with.
    FloatRect untouched{1, 2, 3, 4};
    Objex* triangle = AddObject(kRoofObj, Floor(0), {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, true);
    GetRoofTemplateBounds(Floor(0), triangle, &untouched);
    EXPECT_EQ(untouched.floatRight, 4.0f);

    // The slope factor is the square root of 1 + (6/12)², about 1.118, so 100 becomes 111.8.
    EXPECT_NEAR(UnfoldedPanelLength(100, 6), 111.8f, 0.05f);
    // A length of 0 is measured as 1, which at pitch 12 gives 1.4142 instead of nothing.
    EXPECT_NEAR(UnfoldedPanelLength(0, 12), 1.4142f, 0.001f);
    Objex* panel = AddObject(kRoofPanelObj, Floor(0), {{-5, 0, 20}, {30, 0, 2}, {10, 0, 40}}, true);
    FloatRect panelBounds{};
    GetRoofPanelTemplateBounds(Floor(0), panel, &panelBounds);
    EXPECT_EQ(panelBounds.floatLeft, -5.0f);
    EXPECT_EQ(panelBounds.floatRight, 30.0f);
    EXPECT_EQ(panelBounds.floatTop, 2.0f);
    EXPECT_EQ(panelBounds.floatBottom, 40.0f);
}

TEST(SolidaneTemplateTextures, NumberImagesNameTheFirstTwoHundredTemplates)
{
    // The image number is the ID less 9, so 10 to 209 give T1 to T200. The IDs just outside at
    // either end give an empty name.
    EXPECT_EQ(TemplateTextureFileName(10), "TEMPLATE/T1.QTX");
    EXPECT_EQ(TemplateTextureFileName(209), "TEMPLATE/T200.QTX");
    EXPECT_EQ(TemplateTextureFileName(9), "");
    EXPECT_EQ(TemplateTextureFileName(210), "");
}

}  // namespace

namespace {

TEST(SolidaneTemplateTextures, TheTexturesNamesAddTheNumberImages)
{
    std::string name = "untouched";
    ASSERT_TRUE(SolidaneGetTextureFileNameFromID(10, name));
    EXPECT_EQ(name, "TEMPLATE/T1.QTX");
    ASSERT_TRUE(SolidaneGetTextureFileNameFromID(209, name));
    EXPECT_EQ(name, "TEMPLATE/T200.QTX");
    // Outside the template range the answer must match the host's own. Both strings start as "x",
    // so a name that one function changes and the other leaves alone shows up as a difference.
    for (int32_t id : {9, 210, 3000, 20000}) {
        SCOPED_TRACE(id);
        std::string shared = "x", ours = "x";
        EXPECT_EQ(SolidaneGetTextureFileNameFromID(id, ours), HostGetTextureFileNameFromID(id, shared));
        EXPECT_EQ(ours, shared);
    }
    std::string info;
    ASSERT_TRUE(SolidaneGetTextureInfoFileNameFromID(10, info));
    EXPECT_TRUE(info.ends_with("/TEMPLATE/Template.QTI")) << info;
    // The numbered images share one info file, so the last ID must give the same path as the
    // first.
    std::string info209;
    ASSERT_TRUE(SolidaneGetTextureInfoFileNameFromID(209, info209));
    EXPECT_EQ(info209, info);
}

}  // namespace
