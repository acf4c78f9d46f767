/*
 * Writes small pictures into the fixture's support folders, loads them as OpenGL textures by
 * number, and reads sizes and texels back. Custom textures are looked for in the custom folder,
 * then by file name in the content folder, and at last as the placeholder NA.QTX; the built-in
 * texture 1 comes from SKY1.QTX. Further tests cover how EnsureGLTextureLoaded remembers a miss,
 * the pixel conversions on plain buffers, and the deletion of textures and the scene's display
 * list.
 */
#include "engine/render/texture_loading.h"

#include "engine/model/document_lists.h"
#include "engine/model/support_folders.h"
#include "tests/engine/render/render_fixture.h"

#include "engine/model/render_hooks.h"

#include <QColor>

#include <QBuffer>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>

namespace {

class TextureLoadingTest : public RenderTest {
protected:
    std::filesystem::path CustomFolder() const { return *LocalDomainCustomTexturePath(); }
    std::filesystem::path ContentFolder() const { return *LocalDomainContentPath(); }
};

// Opaque white, so a black or transparent texel read back must have been put there by the loader.
const auto kWhite = [](int, int) { return QColor(255, 255, 255); };

TEST_F(TextureLoadingTest, CustomTexturesAreFramedAndRescaledUnlessAlready512)
{
    WritePicture(CustomFolder() / "small.png", 300, 200, kWhite);
    WritePicture(CustomFolder() / "exact.png", 512, 512, kWhite);
    LoadGLCustomTexture(20000, "small.png");
    LoadGLCustomTexture(20001, "exact.png");
    ASSERT_TRUE(glIsTexture(20000));
    ASSERT_TRUE(glIsTexture(20001));
    EXPECT_EQ(TextureSize(20000), std::make_pair(512, 512));
    EXPECT_EQ(TextureSize(20001), std::make_pair(512, 512));
    // The 300 x 200 picture got a cleared frame on its way to 512 x 512, which shows in the
    // corner. The picture that already had that size keeps its white corner.
    EXPECT_EQ(TexelAt(20000, 0, 0), (Texel{0, 0, 0, 0}));
    EXPECT_EQ(TexelAt(20000, 256, 256), (Texel{255, 255, 255, 255}));
    EXPECT_EQ(TexelAt(20001, 0, 0), (Texel{255, 255, 255, 255}));
}

TEST_F(TextureLoadingTest, InfoFileAlphaMakesOnlyPureBlackTransparent)
{
    WritePicture(CustomFolder() / "stone.png", 512, 512,
                 [](int x, int) { return x < 256 ? QColor(0, 0, 0) : QColor(1, 0, 0); });
    support.Write(CustomFolder() / "stone.QTI", "[Opacity]\nAlpha=1\n");
    AddCustomTextureID(20000, "stone.png");
    LoadGLCustomTexture(20000, "stone.png");
    EXPECT_EQ(TexelAt(20000, 10, 10), (Texel{0, 0, 0, 0}));
    EXPECT_EQ(TexelAt(20000, 300, 10), (Texel{1, 0, 0, 255}));
}

TEST_F(TextureLoadingTest, MissingOrUnsafePathsFallBackToContentThenPlaceholder)
{
    WritePicture(ContentFolder() / "Deck.png", 512, 512, [](int, int) { return QColor(0, 255, 0); });
    WritePicture(CustomFolder() / "NA.QTX", 512, 512, [](int, int) { return QColor(255, 0, 0); });
    // A picture outside the custom folder that an unsafe path would reach.
    WritePicture(support.root() / "outside.png", 512, 512, [](int, int) { return QColor(0, 0, 255); });
    // The colour tells where the picture came from: green is the content folder, red the
    // placeholder, and blue the file outside that must not be reached. The content lookup uses
    // only the last part of the path, ignores case and takes backslashes as separators, so
    // C:\Pictures\DECK.PNG finds Deck.png.
    const struct {
        int32_t id;
        std::string path;
        Texel expected;
    } cases[] = {
        {20000, "gone/deck.png", {0, 255, 0, 255}},
        {20001, "gone/pine.png", {255, 0, 0, 255}},
        {20002, "../../../outside.png", {255, 0, 0, 255}},
        {20003, (support.root() / "outside.png").string(), {255, 0, 0, 255}},
        {20004, "C:\\Pictures\\DECK.PNG", {0, 255, 0, 255}},
    };
    for (const auto& c : cases) {
        LoadGLCustomTexture(c.id, c.path.c_str());
        ASSERT_TRUE(glIsTexture(c.id)) << c.path;
        EXPECT_EQ(TexelAt(c.id, 100, 100), c.expected) << c.path;
    }
}

TEST_F(TextureLoadingTest, NothingLoadsWithoutAPictureOrPlaceholder)
{
    LoadGLCustomTexture(20000, "gone.png");
    LoadGLCustomTexture(20001, "");
    LoadGLCustomTexture(19999, "gone.png");
    support.Write(CustomFolder() / "broken.png", "not a picture");
    LoadGLCustomTexture(20002, "broken.png");
    for (int32_t id : {0, 15000, 327})
        LoadGLTexture(id);
    // glIsTexture is false for a name that was never bound, and for 0 in any case, so this shows
    // that no texture object was created.
    for (GLuint id : {20000u, 20001u, 19999u, 20002u, 0u, 15000u, 327u})
        EXPECT_FALSE(glIsTexture(id)) << id;
}

// Without a picture or placeholder the texture stays unloaded, and its miss
// is kept: a picture that arrives without any change time of the files looked
// at moving is not seen. A changed time (a file added, written in place) or
// another file named for the texture brings a lookup again.
TEST_F(TextureLoadingTest, AMissIsLookedUpAgainOnlyWhenItsFilesOrItsNameChange)
{
    namespace fs = std::filesystem;
    // Adds a picture and then sets the folder's change time back, so that the time gives no sign
    // of the new file. The folder must exist beforehand, since reading the time of a missing one
    // throws.
    const auto slipIn = [](const fs::path& folder, const fs::path& picture) {
        const fs::file_time_type before = fs::last_write_time(folder);
        WritePicture(picture, 512, 512, kWhite);
        fs::last_write_time(folder, before);
    };
    fs::create_directories(CustomFolder());
    // A custom texture in a folder that is not there yet.
    AddCustomTextureID(20000, "sub/wood.png");
    EXPECT_FALSE(EnsureGLTextureLoaded(20000));
    slipIn(CustomFolder(), CustomFolder() / "sub" / "wood.png");
    EXPECT_FALSE(EnsureGLTextureLoaded(20000));
    EXPECT_FALSE(glIsTexture(20000));
    fs::last_write_time(CustomFolder(), fs::file_time_type::clock::now());
    EXPECT_TRUE(EnsureGLTextureLoaded(20000));

    // The texture names another file.
    CustomTextureIDList* record = AddCustomTextureID(20001, "gone.png");
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(EnsureGLTextureLoaded(20001));
    slipIn(CustomFolder(), CustomFolder() / "pine.png");
    EXPECT_FALSE(EnsureGLTextureLoaded(20001));
    // Only the name in the record changes; the folder's time was put back by slipIn. The new name
    // is as long as the old one, so the copy fits in the space already used.
    std::strcpy(record->path, "pine.png");
    EXPECT_TRUE(EnsureGLTextureLoaded(20001));

    // A built-in texture whose file does not decode, then is written in place.
    const fs::path sky = fs::path(*LocalDomainTexturePath()) / "SKY" / "SKY1.QTX";
    support.Write(sky, "not a picture");
    EXPECT_FALSE(EnsureGLTextureLoaded(1));
    EXPECT_FALSE(EnsureGLTextureLoaded(1));
    {
        // The picture is encoded in memory first and then written over the existing file, so no
        // file is added to the folder.
        QImage image(4, 4, QImage::Format_RGB888);
        image.fill(Qt::white);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG"));
        const fs::file_time_type before = fs::last_write_time(sky.parent_path());
        std::ofstream(sky, std::ios::binary | std::ios::trunc).write(bytes.constData(), bytes.size());
        fs::last_write_time(sky.parent_path(), before);
        // The file's own time is now the only sign of the change. It is set a second ahead so that
        // it differs from the earlier one even if both writes fall within one tick of a coarse
        // file clock.
        fs::last_write_time(sky, fs::file_time_type::clock::now() + std::chrono::seconds(1));
    }
    EXPECT_TRUE(EnsureGLTextureLoaded(1));
}

TEST_F(TextureLoadingTest, BuiltInTexturesKeepTheirSizeAndOddWidthsReadStraight)
{
    // Width 3: rows of 9 bytes, which a 4-byte alignment would skew.
    WritePicture(std::filesystem::path(*LocalDomainTexturePath()) / "SKY" / "SKY1.QTX", 3, 2,
                 [](int x, int y) { return QColor(x * 100, y * 100, 7); });
    LoadGLTexture(1);
    ASSERT_TRUE(glIsTexture(1));
    EXPECT_EQ(TextureSize(1), std::make_pair(3, 2));
    // The last texel of the second row: x = 2 gives 200 and y = 1 gives 100. With 4-byte alignment
    // that row would be read from byte 12 instead of byte 9.
    EXPECT_EQ(TexelAt(1, 2, 1), (Texel{200, 100, 7, 255}));
    EXPECT_EQ(TexelAt(1, 0, 1), (Texel{0, 100, 7, 255}));
}

TEST_F(TextureLoadingTest, PixelConversions)
{
    DIBImage plant;
    plant.width = 256;
    plant.height = 256;
    plant.bitsSize = 256 * 256 * 3;
    plant.bits.reset(new uint8_t[plant.bitsSize]());
    // Byte 3 is the first byte of the second pixel and lands at byte 4 once each pixel has four
    // bytes, in the same channel position. The first pixel stays black. Alpha 0.5 x 255 = 127.5 is
    // cut to 127.
    plant.bits[3] = 9;
    std::unique_ptr<uint8_t[]> rgba = ConvertTextureToRGBA(&plant, 0.5f);
    ASSERT_TRUE(rgba);
    EXPECT_EQ(rgba[3], 127);
    EXPECT_EQ(rgba[4], 9);
    SetTextureAlpha(rgba.get(), 0.0f);
    EXPECT_EQ(rgba[3], 0);  // black
    EXPECT_EQ(rgba[7], 127);  // not black

    // A plant picture of another size is rescaled, never read past its end.
    DIBImage odd;
    odd.width = 10;
    odd.height = 7;
    odd.bitsSize = 10 * 7 * 3;
    odd.bits.reset(new uint8_t[odd.bitsSize]);
    std::fill_n(odd.bits.get(), odd.bitsSize, uint8_t(200));
    rgba = ConvertTextureToRGBA(&odd, 1.0f);
    ASSERT_TRUE(rgba);
    // The result has 256 x 256 pixels whatever the input size, so the last one sits at index
    // 65535. An even 200 stays 200 through the rescaling.
    EXPECT_EQ(rgba[(256 * 256 - 1) * 4], 200);
    EXPECT_EQ(rgba[(256 * 256 - 1) * 4 + 3], 255);
    odd.bitsSize = 10;  // a record that claims more pixels than it holds
    EXPECT_FALSE(ConvertTextureToRGBA(&odd, 1.0f));
    EXPECT_FALSE(ConvertTextureToRGBACustom(nullptr, 1.0f, 4, 4));

    std::vector<uint8_t> framed(4 * 3 * 4, 255);
    FrameImage(framed.data(), 4, 3);
    // In a 4 x 3 image the one-pixel frame covers everything except pixels 5 and 6 of the middle
    // row.
    const std::vector<int> cleared = {0, 1, 2, 3, 4, 7, 8, 9, 10, 11};
    for (int pixel = 0; pixel < 12; ++pixel) {
        const bool isFrame = std::find(cleared.begin(), cleared.end(), pixel) != cleared.end();
        EXPECT_EQ(framed[pixel * 4 + 3], isFrame ? 0 : 255) << pixel;
    }
}

TEST_F(TextureLoadingTest, DroppingCustomTexturesDeletesThemInTheViewContext)
{
    WritePicture(CustomFolder() / "a.png", 512, 512, kWhite);
    AddCustomTextureID(20000, "a.png");
    AddCustomTextureID(20001, "a.png");
    LoadGLCustomTexture(20000, "a.png");
    LoadGLCustomTexture(20001, "a.png");
    ASSERT_TRUE(glIsTexture(20000) && glIsTexture(20001));
    DeleteAllCachedCustomTextures();
    EXPECT_FALSE(glIsTexture(20000));
    EXPECT_FALSE(glIsTexture(20001));
    // The textures were deleted directly, without passing the request to the shell service.
    EXPECT_EQ(shell.CountCalls("DeleteTextures"), 0);
}

TEST_F(TextureLoadingTest, DroppingTheCompiledSceneDeletesItsList)
{
    gSceneDisplayList = glGenLists(1);
    glNewList(gSceneDisplayList, GL_COMPILE);
    glEndList();
    // Kept aside because the hook sets the global to 0, and the old number is needed to ask
    // whether the list is gone.
    const GLuint list = gSceneDisplayList;
    ASSERT_TRUE(glIsList(list));
    gRenderHooks.DeleteSceneDisplayList();
    EXPECT_EQ(gSceneDisplayList, 0u);
    EXPECT_FALSE(glIsList(list));
    EXPECT_EQ(shell.CountCalls("DeleteSceneDisplayList"), 0);
}

}  // namespace
