// A custom texture's real size reaches the scale pair of every door, window
// and skylight side that shows it.

#include "engine/model/attachments.h"
#include "engine/model/document.h"
#include "engine/model/document_lists.h"
#include "engine/model/objects.h"
#include "engine/model/texture_info.h"
#include "engine/model/type_data.h"
#include "tests/engine/model/temp_content.h"
#include "tests/support/engine_fixture.h"

#include <new>

namespace {

class TextureUsersTest : public EngineTest {
protected:
    TempSupportRoot support;

    Objex* OnLayer(int16_t type, void* typeData = nullptr)
    {
        const RGBColor white{65535, 65535, 65535};
        Objex* object = CreateObject(type, 0, 1, white, white, 1.0f, 6, 0, FloatRect{}, nullptr, nullptr, nullptr,
                                     gCurDocument->itsCurLayer, typeData);
        AppendObjectToLayer(object, gCurDocument->itsCurLayer);
        return object;
    }
    static Objex* Child(Objex* parent, int16_t type, void* typeData)
    {
        const RGBColor white{65535, 65535, 65535};
        Objex* child = CreateObject(type, 0, 1, white, white, 1.0f, 6, 0, FloatRect{}, nullptr, nullptr, nullptr,
                                    nullptr, typeData);
        AppendChildToObject(child, parent);
        return child;
    }
};

TEST_F(TextureUsersTest, ACustomTexturesSizeLandsBesideEverySlotThatHoldsIt)
{
    NewDocument();
    support.Write(LocalDomainCustomTexturePath(), "oak.qti", "[Size]\nWidth=24\nHeight=36\n");
    AddCustomTextureID(20000, "oak.jpg");

    Objex* wall = OnLayer(kWallObj);
    auto* casing = new (std::nothrow) AttachmentRecord();
    casing->sideOneTextureID = 20000;
    casing->sideOneScale = {100, 100};
    casing->sideTwoTextureID = 850;
    casing->sideTwoScale = {70, 80};
    Child(wall, kDoorObj, casing);
    Objex* panel = OnLayer(kRoofPanelObj);
    auto* skylight = new (std::nothrow) RoofAttachmentRecord();
    skylight->attachType = kSkylightObj;
    skylight->sideOneTextureID = 20001;
    skylight->sideOneScale = {5, 5};
    skylight->sideTwoTextureID = 20000;
    skylight->sideTwoScale = {100, 100};
    Child(panel, kSkylightObj, skylight);

    UpdateAllAttachmentsCustomTextureWH(20000);
    EXPECT_EQ(casing->sideOneScale.x, 24);
    EXPECT_EQ(casing->sideOneScale.y, 36);
    EXPECT_EQ(casing->sideTwoScale.x, 70);  // another texture keeps its pair
    EXPECT_EQ(casing->sideTwoScale.y, 80);
    EXPECT_EQ(skylight->sideTwoScale.x, 24);
    EXPECT_EQ(skylight->sideTwoScale.y, 36);
    EXPECT_EQ(skylight->sideOneScale.x, 5);

    // Built-in textures carry no size of their own here.
    casing->sideTwoScale = {70, 80};
    UpdateAllAttachmentsCustomTextureWH(850);
    EXPECT_EQ(casing->sideTwoScale.x, 70);
}

TEST_F(TextureUsersTest, SizesBeyondSixteenBitsAreHeldAtTheLimit)
{
    NewDocument();
    support.Write(LocalDomainCustomTexturePath(), "huge.qti", "[Size]\nWidth=70000\nHeight=12\n");
    AddCustomTextureID(20000, "huge.jpg");
    Objex* wall = OnLayer(kWallObj);
    auto* record = new (std::nothrow) AttachmentRecord();
    record->sideOneTextureID = 20000;
    Child(wall, kWindowObj, record);

    UpdateAllAttachmentsCustomTextureWH(20000);
    EXPECT_EQ(record->sideOneScale.x, 32767);
    EXPECT_EQ(record->sideOneScale.y, 12);
}

}  // namespace
