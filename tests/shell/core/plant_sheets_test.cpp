// The plant fill sheet and the plant details window on a document in its
// window, with a built-in plant of the test's own support folder.

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/bounds.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/texture_info.h"
#include "engine/model/typed_input.h"
#include "engine/model/units.h"
#include "engine/openings3d/landscape_plants.h"
#include "shell/core/document.h"
#include "shell/core/event_handler.h"
#include "shell/core/plan_clicks.h"
#include "shell/core/plant_sheets.h"
#include "shell/core/window_controller.h"
#include "shell/library/plant_info.h"
#include "shell/library/sym_entry.h"
#include "tests/shell/core/host_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Opens the plant fill sheet and the plant details window on a real document, works their controls
// and checks the plants, selection and texts that follow. SetUp writes an information file for one
// shrub into a scratch support folder and makes the shell report that shrub as the selected
// library entry. The fill sheet reads the object under the context menu from gContextFoundObj,
// which openFill sets before it opens the sheet. Confirming then fills the selected outlines, so a
// test selects its shapes first.
constexpr int32_t kShrub = 3000;

class PlantSheetsTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        // Set before the information file's name is asked for below, so that the name lies in the
        // scratch folder and not in a real support folder.
        setenv("DOMISTO_SUPPORT_ROOT", scratchPath(QStringLiteral("support")).toStdString().c_str(), 1);
        document = documents->newDocument();
        ASSERT_NE(document, nullptr);
        document->windowController()->windowDidBecomeMain();
        model = document->documentModel();
        model->itsDocState->unitSystem = 3;
        window = document->windowController()->window();
        std::string info;
        GetTextureInfoFileNameFromID(kShrub, info);
        // The stream does not create folders, so without this the file would silently not be
        // written.
        std::filesystem::create_directories(std::filesystem::path(info).parent_path());
        // The unnamed stream closes at the end of this statement, so the file is complete before a
        // window reads it. Water=9 is outside the known words on purpose, and there is no line for
        // the fruit type.
        std::ofstream(info) << "[Description]\nCommonName=Box\nMaximumGrowthHeight=48\nAnnualGrowthRate=10\n"
                               "Zone3=1\nZone4=1\nZone5=1\nSoilType=2\nWater=9\n";
        gShellServices.SelectedSymEntryType = [] { return std::optional<int32_t>(kBuiltInPlantEntry); };
        gShellServices.SelectedSymEntryTextureID = [] { return std::optional<int32_t>(kShrub); };
    }
    void TearDown() override
    {
        // The context object is a global that would otherwise carry this document's object ID into
        // the next test.
        gContextFoundObj = 0;
        unsetenv("DOMISTO_SUPPORT_ROOT");
        HostTest::TearDown();
    }
    // An object of null stands for a menu opened over nothing and is passed on as ID 0. The result
    // is null when the sheet was refused.
    PlantFillController* openFill(Objex* underMenu)
    {
        gContextFoundObj = underMenu ? underMenu->objectID : 0;
        Win32EventHandler::sharedEventHandler()->fillObjectWithPlantsUsingWindow(window);
        return LastSheetOn<PlantFillController>(window);
    }
    static void Confirm(SheetController* sheet)
    {
        sheet->dismissSheet(SheetController::kOKTag);
        // Runs the deletions that closing the sheet put off, so the next search for a sheet cannot
        // find this one. The caller's pointer must not be used after this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    int CountPlants() const
    {
        int count = 0;
        for (Objex* o = model->itsCurLayer->firstObject; o; o = o->next)
            count += o->type == kPlantObj;
        return count;
    }
    // Stores the bounds worked out from the object's present points. The box starts out empty, so
    // no older extent is mixed in.
    static void Box3D(Objex* o)
    {
        Float3DRect box = EmptyBounds3D();
        GetObject3DBounds(o, false, &box, false);
        o->bounds3D = box;
    }

    QDVDocument* document = nullptr;
    DocumentModel* model = nullptr;
    QWidget* window = nullptr;
};

TEST_F(PlantSheetsTest, TheSpacingIsHeldBetween1And3000)
{
    for (auto [typed, used] : {std::pair{"0.5", 1.0f}, {"5000", 3000.0f}, {"24", 24.0f}}) {
        PlantFillController* sheet = openFill(nullptr);
        ASSERT_NE(sheet, nullptr);
        // 0.5 is raised to 1 and 5000 lowered to 3000, while 24 passes unchanged. The limits apply
        // to the typed length, before it is converted to plan units.
        sheet->spacingText->setText(QString::fromLatin1(typed));
        Confirm(sheet);
        // A length in inches, kept in plan units for the fill.
        const DocState* settings = model->itsDocState;
        EXPECT_FLOAT_EQ(gPlantSpacing, ConvertWorldToScreen(GetWorldFromInches(used, settings), settings, false))
            << typed;
    }
}

TEST_F(PlantSheetsTest, AnOpenOutlineTakesNoAreaFillAndAClosedOneDoes)
{
    Objex* line = CreateObject(kLineObj, 0, 1, RGBColor{}, RGBColor{}, 1.0f, 1, 0, FloatRect{}, nullptr, nullptr,
                               nullptr, model->itsCurLayer, nullptr);
    AppendPointToObject(CreatePointAt(0, 0, 0, line), line);
    AppendPointToObject(CreatePointAt(100, 0, 0, line), line);
    AppendObjectToLayer(line, model->itsCurLayer);
    PlantFillController* open = openFill(line);
    ASSERT_NE(open, nullptr);
    EXPECT_FALSE(open->fillAreaButton->isEnabled());
    EXPECT_FALSE(open->fillAreaButton->isChecked());
    // With the area fill already off, switching off the perimeter too leaves neither fill chosen.
    // Setting a box from code sends no clicked signal, so the handler is called by hand.
    open->fillPerimeterButton->setChecked(false);
    open->fillButtonsChanged();
    EXPECT_FALSE(open->okButton()->isEnabled()) << "nothing to fill with";
    open->dismissSheet(SheetController::kCancelTag);

    Objex* square = AddRectangle(model->itsCurLayer, 300, 0, 100);
    PlantFillController* closed = openFill(square);
    ASSERT_NE(closed, nullptr);
    EXPECT_TRUE(closed->fillAreaButton->isEnabled());
    closed->dismissSheet(SheetController::kCancelTag);
}

TEST_F(PlantSheetsTest, ConfirmingFillsEverySelectedOutlineAndLeavesTheLastPlantSelected)
{
    gFillArea = 0;
    Objex* squares[3];
    // The squares are 100 wide and start at 0, 200 and 400, so they do not touch and their plants
    // can be counted per square.
    for (int i = 0; i < 3; ++i) {
        squares[i] = AddRectangle(model->itsCurLayer, 200.0f * i, 0, 100, true);
        Box3D(squares[i]);
    }
    PlantFillController* sheet = openFill(squares[0]);
    ASSERT_NE(sheet, nullptr);
    // Without the area fill, the count below is that of the perimeters alone.
    sheet->fillAreaButton->setChecked(false);
    // The length of 50 plan units.
    const DocState* settings = model->itsDocState;
    LineEditField spacing(sheet->spacingText);
    // The field takes inches, so 50 plan units are converted back to a length first. The check
    // after confirming allows 0.01 for the rounding of the text.
    SetFloatItem(&spacing, GetInchesFromWorld(ConvertScreenToWorld(50.0f, settings, false), settings));
    Confirm(sheet);
    ASSERT_NEAR(gPlantSpacing, 50.0f, 0.01f);
    // The first side at 0, 50 and 100; the spacing runs on round the corners,
    // so each later side gets 50 and 100.
    EXPECT_EQ(CountPlants(), 3 * 9);
    EXPECT_EQ(UndoActionName(), "Fill Object with Plants");
    Objex* last = nullptr;
    int selected = 0;
    for (Objex* o = model->itsCurLayer->firstObject; o; o = o->next) {
        if (o->type == kPlantObj)
            last = o;
        selected += IsObjectSelected(o);
    }
    // The count runs over outlines as well as plants, so 1 also proves that the three squares were
    // deselected.
    EXPECT_EQ(selected, 1);
    EXPECT_TRUE(IsObjectSelected(last));
}

TEST_F(PlantSheetsTest, OnlyClosedSelectedOutlinesAreFilledOverTheirArea)
{
    Objex* line = CreateObject(kLineObj, 0, 1, RGBColor{}, RGBColor{}, 1.0f, 1, 0, FloatRect{}, nullptr, nullptr,
                               nullptr, model->itsCurLayer, nullptr);
    // The line bends, so joining its ends would enclose a triangle. Plants would then appear there
    // if the fill treated an open outline as closed.
    AppendPointToObject(CreatePointAt(0, 0, 0, line), line);
    AppendPointToObject(CreatePointAt(0, 0, 400, line), line);
    AppendPointToObject(CreatePointAt(150, 0, 400, line), line);
    AppendObjectToLayer(line, model->itsCurLayer);
    Box3D(line);
    SelectObj(line, kSelect, 0);
    Objex* square = AddRectangle(model->itsCurLayer, 300, 0, 100, true);
    Box3D(square);
    // Opened over the closed square: the area box is on for both outlines.
    PlantFillController* sheet = openFill(square);
    ASSERT_NE(sheet, nullptr);
    sheet->fillAreaButton->setChecked(true);
    // With the perimeter off, any plant near the line could only come from an area fill.
    sheet->fillPerimeterButton->setChecked(false);
    Confirm(sheet);
    // The line stays at x 150 or less and the square starts at 300, so x 200 tells which outline a
    // plant belongs to.
    int onLine = 0, inSquare = 0;
    for (Objex* o = model->itsCurLayer->firstObject; o; o = o->next) {
        if (o->type != kPlantObj)
            continue;
        (o->firstPoint->position.x < 200 ? onLine : inSquare) += 1;
    }
    EXPECT_EQ(onLine, 0);
    EXPECT_GT(inSquare, 0);
}

TEST_F(PlantSheetsTest, TheDetailsShowZonesAgeAndWords)
{
    Objex* plant = BuildLandscapePlant(model->itsCurLayer, 1, kShrub);
    ASSERT_NE(plant, nullptr);
    for (auto [age, shown] : {std::pair{int16_t{1}, "1 Year Old"}, {int16_t{7}, "7 Years Old"}, {int16_t{0}, "Seedling"}}) {
        // The details window reads the plant's age in years from fillPattern. The three ages cover
        // the singular, the plural and the wording for zero.
        plant->fillPattern = age;
        gContextFoundObj = plant->objectID;
        PlantDetailsController* details = PlantDetailsController::newPlantDetailsWindow(window);
        ASSERT_NE(details, nullptr);
        EXPECT_EQ(details->fieldNamed("agePlantedText")->text(), QString::fromLatin1(shown));
        EXPECT_EQ(details->fieldNamed("zoneText")->text(), QStringLiteral("3, 4, 5"));
        EXPECT_EQ(details->fieldNamed("commonNameText")->text(), QStringLiteral("Box"));
        EXPECT_EQ(details->fieldNamed("soilText")->text(), QStringLiteral("Sandy Loam"));
        EXPECT_TRUE(details->fieldNamed("waterText")->text().isEmpty()) << "a value outside the words";
        // A key missing from the information file shows as n/a, whereas the water value that is
        // present but unknown leaves its field empty.
        EXPECT_EQ(details->fieldNamed("fruitTypeText")->text(), QStringLiteral("n/a"));
        EXPECT_FALSE(details->fieldNamed("matureHeightText")->text().isEmpty());
        details->dismissWindow();
        // Deletes the dismissed window now, so that each age is read from a new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(PlantSheetsTest, WithoutAPlantEntryTheFillIsRefusedWithAnAlert)
{
    // Just the entry type is taken away. The texture ID is still reported, so the refusal has to
    // come from the missing type, and it comes before a sheet is made.
    gShellServices.SelectedSymEntryType = [] { return std::optional<int32_t>(); };
    EXPECT_EQ(openFill(nullptr), nullptr);
    EXPECT_TRUE(shell.ShowedAlert("No plant selected."));
}

}  // namespace
