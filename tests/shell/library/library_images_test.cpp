/*
 * Writes small pictures under misleading file names and checks that the library reader still
 * recognises them, and that unreadable or absent files give a null image.
 */
#include "shell/library/library_images.h"

#include "tests/engine/model/temp_content.h"

#include <QImageWriter>

#include <gtest/gtest.h>

namespace {

// Pictures are known by their content whatever their name says.
TEST(LibraryImages, AreReadByTheirContentWhateverTheirName)
{
    TempContent folder;
    QImage picture(12, 7, QImage::Format_RGB32);
    picture.fill(qRgb(10, 200, 30));
    const struct {
        const char* name;
        const char* format;
    } cases[] = {{"Oak.QPV", "png"}, {"Oak.qtp", "jpeg"}, {"Oak.jpg", "png"}, {"Oak.png", "bmp"}};
    for (const auto& c : cases) {
        const std::string path = (folder.root() / c.name).string();
        // The format is passed explicitly, otherwise the writer would go by the suffix and Oak.jpg
        // would really hold a JPEG.
        ASSERT_TRUE(QImageWriter(QString::fromStdString(path), c.format).write(picture)) << c.name;
        const QImage read = ReadLibraryImage(path);
        // Only the size is compared, since JPEG does not keep exact colours.
        EXPECT_EQ(read.size(), picture.size()) << c.name;
    }
    folder.Write("Broken.QPV", "not a picture");
    EXPECT_TRUE(ReadLibraryImage((folder.root() / "Broken.QPV").string()).isNull());
    EXPECT_TRUE(ReadLibraryImage((folder.root() / "Missing.QPV").string()).isNull());
}

}  // namespace
