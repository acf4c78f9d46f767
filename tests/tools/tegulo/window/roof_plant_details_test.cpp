// The plant details in the roof tool: names and temperature in UTF-8, the
// other texts as the shared sheet reads them.

#include "tests/tools/tegulo/window/tegulo_fixture.h"

#include "engine/model/texture_info.h"
#include "engine/openings3d/landscape_plants.h"
#include "shell/core/plant_sheets.h"
#include "shell/core/plan_clicks.h"
#include "shell/core/window_controller.h"
#include "tools/common/library/plant_details.h"

#include <QLineEdit>
#include <QMainWindow>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

constexpr int32_t kShrub = 3000;

class RoofPlantDetailsTest : public TeguloShellTest {};

TEST_F(RoofPlantDetailsTest, NamesAndTemperatureAreReadAsUtf8)
{
    // The variable is set before the texture info file is looked up, so that the file can be
    // written under the scratch folder.
    setenv(kSupportRootVariable, scratchPath(QStringLiteral("support")).toStdString().c_str(), 1);
    QDVDocument* tool = handOver(nullptr);
    ASSERT_NE(tool, nullptr);
    ASSERT_EQ(PlantDetailsText.Current(), &ToolPlantDetailsText);
    DocumentModel* model = tool->documentModel();
    std::string info;
    GetTextureInfoFileNameFromID(kShrub, info);
    std::filesystem::create_directories(std::filesystem::path(info).parent_path());
    // The literal is split before the C because a hex escape takes in every hex digit that
    // follows: \xB0C would be read as one escape. The bytes C3 89 are U+00C9 in UTF-8, and C2 B0
    // are U+00B0.
    std::ofstream(info) << "[Description]\nCommonName=\xC3\x89pine\nTemperature=-5 \xC2\xB0" "C\nUsage=Haie\n"
                           "MaximumGrowthHeight=48\nAnnualGrowthRate=10\n";
    Objex* plant = BuildLandscapePlant(model->itsCurLayer, 1, kShrub);
    ASSERT_NE(plant, nullptr);
    // The details window is given no plant, only a parent window; the plant is named through this
    // global, which is set back to 0 at the end.
    gContextFoundObj = plant->objectID;
    PlantDetailsController* details = PlantDetailsController::newPlantDetailsWindow(tool->windowController()->window());
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->fieldNamed("commonNameText")->text(), QStringLiteral("\u00C9pine"));
    EXPECT_EQ(details->fieldNamed("temperatureText")->text(), QStringLiteral("-5 \u00B0C"));
    EXPECT_EQ(details->fieldNamed("usageText")->text(), QStringLiteral("Haie"));
    details->dismissWindow();
    // Handles the deferred deletions now, so the dismissed window does not live on into the base
    // class's TearDown.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gContextFoundObj = 0;
    unsetenv(kSupportRootVariable);
}

}  // namespace
