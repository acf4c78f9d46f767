/*
 * Opens the library's info, finder and zone sheets from code and checks what they show, refuse and
 * store. A factory gets the parent window and often a selected entry, the test sets controls
 * directly, and dismissSheet with the confirm tag runs the save or the callback. Stored values are
 * then read back from the info files through the profile functions. Where a sheet must react to a
 * changed control, the test calls the matching Changed handler itself. An info file has to exist
 * before its sheet is made, because the controls are filled at that point.
 */
#include "shell/library/entry_info_sheets.h"
#include "shell/library/plant_search_sheets.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/ini_files.h"
#include "engine/model/support_folders.h"
#include "shell/library/entry_commands.h"
#include "tests/engine/model/temp_content.h"
#include "tests/support/engine_fixture.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>
#include <QComboBox>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class LibrarySheetsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        NewDocument();
        window = std::make_unique<QWidget>();
    }
    // -999 stands for a key that is not in the file, so a stored -1 or 0 can be told from nothing
    // stored at all.
    static int32_t Int(const char* section, const char* key, const std::filesystem::path& path)
    {
        return GetPrivateProfileInt(section, key, -999, path.c_str());
    }
    static std::string Text(const char* key, const std::filesystem::path& path)
    {
        char value[256] = {};
        GetPrivateProfileString("Description", key, "", value, sizeof value, path.c_str());
        return value;
    }

    TempSupportRoot support;
    std::unique_ptr<QWidget> window;
};

TEST_F(LibrarySheetsTest, FieldLengthRefusesLongerTextsWhole)
{
    QDVTextField field;
    field.setFieldLength(128);
    // What counts is the length after the edit. Replacing 10 of 125 characters with 13 gives 125 -
    // 10 + 13 = 128, which fits; 14 gives 129 and is refused. A location of -1 is refused although
    // 126 characters would fit.
    struct Case {
        int current;
        qsizetype location;
        qsizetype length;
        int replacement;
        bool allowed;
    } cases[] = {
        {0, 0, 0, 130, false}, {0, 0, 0, 128, true},  {125, 3, 10, 13, true},
        {125, 3, 10, 14, false}, {125, -1, 0, 1, false},
    };
    for (const Case& c : cases) {
        field.setText(QString(c.current, QLatin1Char('a')));
        EXPECT_EQ(field.textViewShouldChangeTextInRangeReplacementString(c.location, c.length,
                                                                         QString(c.replacement, QLatin1Char('b'))),
                  c.allowed)
            << c.current << " " << c.replacement;
    }
    // An edit of the field itself: a paste that would pass the limit leaves it as it was.
    field.setText(QString(125, QLatin1Char('a')));
    // The refused paste must leave the selection alone too: the next insert of 13 reaches 128 only
    // if it still replaces these 10 characters, as 125 + 13 would be over the limit.
    field.setSelection(3, 10);
    field.insert(QString(14, QLatin1Char('b')));
    EXPECT_EQ(field.text().size(), 125);
    field.insert(QString(13, QLatin1Char('b')));
    EXPECT_EQ(field.text().size(), 128);
    // No limit, and a negative one is none.
    field.setFieldLength(-4);
    EXPECT_EQ(field.fieldLength(), 0);
    EXPECT_TRUE(field.textViewShouldChangeTextInRangeReplacementString(0, 0, QString(500, QLatin1Char('c'))));
}

TEST_F(LibrarySheetsTest, APasteThroughTheWindowOverTheLimitIsRefused)
{
    SelectedLibraryEntry nothing;
    auto* sheet = ObjectInfoController::newObjectInfoSheetForParent(window.get(), nothing);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    sheet->activateWindow();
    sheet->objectNameText->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    // Keys go to the native window handle, not to the field, so the paste travels through focus
    // handling as a typed one would. That is why the sheet must be active and the field focused
    // first.
    QWindow* handle = sheet->windowHandle();
    // 130 characters leave the field empty instead of being cut to 128, while exactly 128 go in
    // whole.
    for (const auto& [pasted, kept] : {std::pair{130, 0}, std::pair{128, 128}}) {
        sheet->objectNameText->clear();
        QGuiApplication::clipboard()->setText(QString(pasted, QLatin1Char('p')));
        QTest::keyClick(handle, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(sheet->objectNameText->text().size(), kept) << pasted;
    }
    sheet->dismissSheet(0);
}

TEST_F(LibrarySheetsTest, MaterialSizesAndStretching)
{
    // There is no [Size] section here, so the width starts as stretched, with its field disabled
    // and showing 72.
    const std::filesystem::path info =
        support.Write(LocalDomainCustomTexturePath(), "Cat/Wood.QTI", "[Description]\nName=Oak\n[Opacity]\nAlpha=1\n");
    support.Write(LocalDomainCustomTexturePath(), "Cat/Wood.QPV", "p");
    SelectedLibraryEntry selection;
    selection.entry = SymEntryInfo("Cat/Wood.QPV", "Cat/Wood.QTI", "Cat/Wood.QTX", "Oak", 1, kCustomMaterialEntry);

    auto* sheet = MaterialInfoController::newMaterialInfoSheetForParent(window.get(), selection);
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->stretchWidthButton->isChecked());
    EXPECT_FALSE(sheet->materialWidthText->isEnabled());
    EXPECT_FLOAT_EQ(GetFloatItem(sheet->materialWidthText), 72.0f);
    EXPECT_TRUE(sheet->useTransparencyButton->isChecked());
    EXPECT_EQ(sheet->materialDescriptionText->text(), QStringLiteral("Oak"));
    sheet->materialDescriptionText->setText(QStringLiteral("Oak\r\nPlanks"));
    // Unstretch the height and type 0: stored as 1.
    sheet->stretchHeightButton->setChecked(false);
    sheet->stretchHeightButtonChanged();
    EXPECT_TRUE(sheet->materialHeightText->isEnabled());
    sheet->materialHeightText->setText(QStringLiteral("0"));
    sheet->dismissSheet(LibrarySheet::kConfirmTag);
    // A side that is still stretched is stored as -1 instead of the 72 its disabled field shows.
    EXPECT_EQ(Int("Size", "Width", info), -1);
    EXPECT_EQ(Int("Size", "Height", info), 1);
    EXPECT_EQ(Int("Opacity", "Alpha", info), 1);
    // A line break inside an INI value would end it early, so both of its characters are gone from
    // the stored name.
    EXPECT_EQ(Text("Name", info), "OakPlanks");
}

TEST_F(LibrarySheetsTest, InfoSheetsThatCouldNotFillWriteNothing)
{
    const OptionalPath doors = LocalDomainCustomDoorPath();
    const std::filesystem::path info =
        support.Write(doors, "Mine/Arch.qti", "[Description]\nAttachmentName=Arch\nAttachmentDescription=Tall\n");
    const std::string before = TempContent::Read(info);
    SelectedLibraryEntry selection;
    // The preview is missing: the controls stay empty and confirming keeps the file.
    selection.entry = SymEntryInfo("Mine/Arch.qpv", "Mine/Arch.qti", "Mine/Arch.qtg", "Arch", 1, kCustomDoorEntry);
    auto* unfilled = ObjectInfoController::newObjectInfoSheetForParent(window.get(), selection);
    EXPECT_TRUE(unfilled->objectNameText->text().isEmpty());
    unfilled->dismissSheet(LibrarySheet::kConfirmTag);
    EXPECT_EQ(TempContent::Read(info), before);

    // With the preview: the custom door's keys under the door folder.
    support.Write(doors, "Mine/Arch.qpv", "p");
    auto* sheet = ObjectInfoController::newObjectInfoSheetForParent(window.get(), selection);
    EXPECT_EQ(sheet->objectNameText->text(), QStringLiteral("Arch"));
    EXPECT_EQ(sheet->objectNameText->fieldLength(), 128);
    sheet->objectNameText->setText(QStringLiteral("Arched"));
    sheet->dismissSheet(LibrarySheet::kConfirmTag);
    EXPECT_EQ(Text("AttachmentName", info), "Arched");
    EXPECT_EQ(Text("AttachmentDescription", info), "Tall");
}

TEST_F(LibrarySheetsTest, PlantInfoReadsAndWritesTheRateAndHeight)
{
    const std::filesystem::path info = support.Write(
        LocalDomainCustomPlantPath(), "Rose.QTI",
        "[Description]\nCommonName=Rose\nAnnualGrowthRate=12\nZone3=1\nSoilType=9\nMaximumGrowthHeight=24\n");
    support.Write(LocalDomainCustomPlantPath(), "Rose.QTX", "x");
    std::optional<SymEntryInfo> entry = SymEntryInfo(nullptr, info.c_str(),
                                                     (info.parent_path() / "Rose.QTX").c_str(), "Rose", 1,
                                                     kUserPlantEntry);
    std::string renamed;
    // The lambda holds renamed by reference, so the string has to outlive the sheet's save.
    auto* sheet = PlantInfoController::newPlantInfoSheetForParent(window.get(), entry,
                                                                  [&](const std::string& name) { renamed = name; });
    // A stored rate of 12 selects the item with value 5, which lets the rate be typed; the field
    // then shows the 12.
    EXPECT_EQ(sheet->growthRatePopUpButton->currentData().toInt(), 5);
    EXPECT_TRUE(sheet->growthRateText->isEnabled());
    EXPECT_EQ(sheet->growthRateText->text(), QStringLiteral("12"));
    EXPECT_EQ(sheet->soilPopUpButton->currentData().toInt(), 9);
    EXPECT_TRUE(sheet->zoneButtons[2].box->isChecked());
    EXPECT_EQ(sheet->texts[0]->fieldLength(), 59);
    sheet->texts[0]->setText(QStringLiteral("Wild Rose"));
    // Six feet typed in an imperial document.
    CurrentDocState()->unitSystem = 3;
    // The unit system has to be set before the save. The foot mark then makes this 6 * 12 = 72,
    // the whole number that is stored.
    sheet->maxHeightText->setText(QStringLiteral("6'"));
    sheet->dismissSheet(LibrarySheet::kConfirmTag);
    EXPECT_EQ(Int("Description", "MaximumGrowthHeight", info), 72);
    EXPECT_EQ(Int("Description", "AnnualGrowthRate", info), 12);
    EXPECT_EQ(Int("Description", "Zone3", info), 1);
    // Zone4 was not in the file; the save writes 0 for an unticked zone, or Int would return -999.
    EXPECT_EQ(Int("Description", "Zone4", info), 0);
    EXPECT_EQ(Text("CommonName", info), "Wild Rose");
    EXPECT_EQ(renamed, "Wild Rose");

    // The third rate item writes 15.
    auto* again = PlantInfoController::newPlantInfoSheetForParent(window.get(), entry, nullptr);
    // findData looks the item up by its value 3, not by its position. This item has a fixed rate,
    // so the text field closes and the item decides what is stored.
    again->growthRatePopUpButton->setCurrentIndex(again->growthRatePopUpButton->findData(3));
    again->growthRatePopUpButtonChanged();
    EXPECT_FALSE(again->growthRateText->isEnabled());
    again->dismissSheet(LibrarySheet::kConfirmTag);
    EXPECT_EQ(Int("Description", "AnnualGrowthRate", info), 15);
}

TEST_F(LibrarySheetsTest, FinderMasksAndSearchButtons)
{
    uint32_t zone = 0, soil = 0;
    auto* finder = PlantFinderController::sharedPlantFinderSheetForParent(
        window.get(), [&](uint32_t z, uint32_t, uint32_t s, uint32_t, uint32_t, bool, bool) {
            zone = z;
            soil = s;
        });
    ASSERT_NE(finder, nullptr);
    EXPECT_EQ(finder->zoneView, 1023u);
    // Tags are the mask bits themselves, so ticking tags 1 and 4 turns the starting 1023, ten set
    // bits, into 5.
    for (const TaggedCell& cell : finder->zoneButtons)
        cell.box->setChecked(cell.tag == 1 || cell.tag == 4);
    finder->soilButtons[7].box->setChecked(false);
    finder->dismissSheet(LibrarySheet::kConfirmTag);
    EXPECT_EQ(zone, 1u | 4u);
    // The soil cells start ticked; clearing index 7 takes 128 from 255 and leaves 127.
    EXPECT_EQ(soil, 127u);
    // The one finder keeps its masks.
    EXPECT_EQ(PlantFinderController::sharedPlantFinderSheetForParent(window.get(), nullptr), finder);
    // The second call returns the same sheet, so 5 here is the first caller's choice carried over,
    // not the starting 1023.
    EXPECT_EQ(finder->zoneView, 5u);

    auto* byName = FindPlantByNameController::newFindPlantByNameSheetForParent(window.get(), nullptr);
    for (const TaggedCell& cell : byName->OEMCategoryButtons)
        cell.box->setChecked(false);
    byName->searchUserLibButton->setChecked(false);
    byName->searchUserLibButtonChanged();
    // With no plant category and no custom library ticked there is nothing to search, so the
    // button goes dead; ticking the custom library brings it back.
    EXPECT_FALSE(byName->searchButton()->isEnabled());
    byName->searchUserLibButton->setChecked(true);
    byName->searchUserLibButtonChanged();
    EXPECT_TRUE(byName->searchButton()->isEnabled());
    byName->searchOEMLibButtonChanged();
    EXPECT_FALSE(byName->searchButton()->isEnabled());

    auto* find = FindObjectByNameController::newFindObjectByNameSheetForParent(window.get(), nullptr);
    find->search2DLibButton->setChecked(false);
    find->search3DLibButton->setChecked(false);
    find->search3DLibButtonChanged();
    EXPECT_FALSE(find->confirmButton()->isEnabled());
}

TEST_F(LibrarySheetsTest, ZoneMapsAndColours)
{
    auto* zones = PlantZoneController::newPlantZoneSheetForParent(window.get());
    EXPECT_EQ(zones->zonePopUpButton->count(), 5);
    EXPECT_STREQ(zones->shownMap, "PlantZoneUSA");
    zones->setImageForIndex(4);
    EXPECT_STREQ(zones->shownMap, "PlantZoneAustralia");
    // Index 7 is past the five maps and leaves the shown one as it was.
    zones->setImageForIndex(7);
    EXPECT_STREQ(zones->shownMap, "PlantZoneAustralia");
    EXPECT_NE(PlantZoneImage("PlantZoneEurope"), PlantZoneImage("PlantZoneCanada"));

    const ColorBytes color = ColorBytesFromComponents(1.0, 0.5, 0.0);
    EXPECT_EQ(color.red, 255);
    // Components are scaled by 255 and cut, not rounded: 0.5 * 255 = 127.5 becomes 127.
    EXPECT_EQ(color.green, 127);
    EXPECT_EQ(color.blue, 0);
    SymEntryInfo entry = SymEntryInfo::withColorIndexIdentifierEntryType(13, 2, kColorEntry);
    EXPECT_FALSE(StoreDocumentColor(entry, 8, color));  // a colour ramp
    ASSERT_TRUE(StoreDocumentColor(entry, 3, color));
    // Red takes the low byte and green the next, so the table holds 255 + 127 * 256 = 32767 at the
    // entry's own index, 13.
    EXPECT_EQ(CurrentDocState()->customColorTable[13], 255 | 127 << 8);
    EXPECT_EQ(entry.textureColor.green, 127);
}

}  // namespace
