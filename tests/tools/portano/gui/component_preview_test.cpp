// The component tool in one process with the host: the host writes the
// exchange file, the tool reads it with its own reader and versions
// installed, and its preview then shows no site ground in any render mode.

#include "engine/fileformats/exchange_read_tool.h"
#include "engine/fileformats/exchange_write.h"
#include "engine/render/ground_surface.h"
#include "engine/render/rt_site.h"
#include "tests/engine/render/render_fixture.h"
#include "tests/tools/portano/component_slots.h"
#include "tools/portano/replacements.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ComponentPreviewTest : public RenderTest {
protected:
    void TearDown() override
    {
        RestoreComponentToolSlots();
        RenderTest::TearDown();
    }

    static void SiteSettings(DocState* s)
    {
        s->lotBounds = FloatRect{-2400, -2400, 2400, 2400};
        s->lotColor = RGBColor{65535, 65535, 65535};
        s->setting222 = 16;
        s->lightIntensity = 0;
    }

    // The ground of one render mode, final or real-time.
    Texel Ground(int16_t renderStyle, bool realTime)
    {
        settings->renderStyle = renderStyle;
        DeleteSiteDisplayLists();
        LookDown();
        if (realTime) {
            RTRenderGLLot();
        } else {
            RenderGLLotBase();
            RenderGLLot();
        }
        return CenterPixel();
    }
};

TEST_F(ComponentPreviewTest, TheHandedDesignShowsNoGroundInAnyRenderMode)
{
    SiteSettings(settings);
    QTemporaryDir folder;
    const QByteArray path = QDir(folder.path()).filePath("data.azf").toLocal8Bit();
    ASSERT_TRUE(PlugInFileWrite(path.constData(), 121, 0, 12000));

    const Texel blue{0, 0, 255, 255};
    // The host's reader and ground: the lot shows.
    EXPECT_NE(Ground(5, false), blue);

    InstallPortanoReplacements();
    DocumentModel* tool = NewDocument();
    ASSERT_TRUE(PlugInFileRead(path.constData(), 121));
    settings = tool->itsDocState;
    EXPECT_EQ(settings->lotBounds.floatRight, 2400.0f);  // the host's site came over
    for (int16_t style = 1; style <= 5; ++style) {
        for (bool realTime : {false, true}) {
            EXPECT_EQ(Ground(style, realTime), blue) << style << " " << realTime;
        }
    }
}

}  // namespace
