/*
 * Builds four dialogs for plant content: a search by growing conditions, a search by name, a
 * viewer of drawn hardiness zone maps and an editor for a plant's info file. Each constructor
 * creates its widgets, and the static functions make or reuse the sheet and begin it on a window.
 * The two search sheets turn checked boxes into bit masks and hand them to a callback given by the
 * caller. The editor loads the info file while it is constructed and writes it back on
 * confirmation, but only when that load reached its end.
 */
#include "shell/library/plant_search_sheets.h"

#include "engine/model/ini_files.h"
#include "platform/files.h"
#include "shell/library/category_trees.h"
#include "shell/library/entry_info_sheets.h"
#include "shell/library/library_images.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>

#include <cmath>

namespace {

// The fields accept 59 characters so that the text and its closing zero fill the 60-byte buffer
// used when the info file is read; change both numbers together.
constexpr int32_t kPlantTextLength = 59;
constexpr size_t kPlantTextBuffer = 60;

// The eleven text keys of the info sheet, in the order of its fields.
constexpr const char* kTextKeys[] = {"CommonName", "BotanicalName", "FlowerColor", "PlantTexture",
                                     "FruitType",  "FoliageChange", "Usage",       "FoliageType",
                                     "PlantShape", "Temperature",   "Region"};
// Entry i here, in kTextKeys, in kTextLabels and in the texts array belongs to the same field, so
// a row must be added or moved in all of them at once. Entry 0 has to stay the common name because
// confirmSheet passes values[0] to the rename callback.
constexpr const char* kTextFieldNames[] = {"commonNameText",  "botanicalNameText", "flowerColorText", "textureText",
                                           "fruitTypeText",   "foliageChangeText", "usageText",       "foliageTypeText",
                                           "plantShapeText",  "temperatureText",   "regionText"};
constexpr const char* kTextLabels[] = {
    QT_TRANSLATE_NOOP("LibrarySheets", "Common Name:"),    QT_TRANSLATE_NOOP("LibrarySheets", "Botanical Name:"),
    QT_TRANSLATE_NOOP("LibrarySheets", "Flower Color:"),   QT_TRANSLATE_NOOP("LibrarySheets", "Texture:"),
    QT_TRANSLATE_NOOP("LibrarySheets", "Fruit Type:"),     QT_TRANSLATE_NOOP("LibrarySheets", "Foliage Change:"),
    QT_TRANSLATE_NOOP("LibrarySheets", "Usage:"),          QT_TRANSLATE_NOOP("LibrarySheets", "Foliage Type:"),
    QT_TRANSLATE_NOOP("LibrarySheets", "Plant Shape:"),    QT_TRANSLATE_NOOP("LibrarySheets", "Temperature:"),
    QT_TRANSLATE_NOOP("LibrarySheets", "Region:")};

// The order of the words is part of the stored data. Summer at index 2 becomes bit 4 in the
// finder's propagation mask and the value 3 in the info file, so inserting or sorting words would
// change the meaning of existing files.
const char* const kSeasonWords[] = {"Winter", "Spring", "Summer", "Autumn"};
const char* const kAmountWords[] = {"Minimal", "Average", "Moderate", "Excessive"};
// The finder offers the first eight of these, while the editor's pop-up has all nine, with Potting
// as value 9.
const char* const kSoilWords[] = {"Sandy", "Sandy Loam", "Loam", "Silty Loam", "Clay Loam",
                                  "Clay",  "Alkaline",   "Acidic", "Potting"};

// A row of check boxes whose tags are the bits 1, 2, 4 ... or the values
// 1, 2, 3 ... (byValue).
std::vector<TaggedCell> CheckRow(QFormLayout* form, const QString& label, const QStringList& titles, bool byValue,
                                 const char* name)
{
    auto* row = new QWidget;
    row->setObjectName(QString::fromLatin1(name));
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(0, 0, 0, 0);
    std::vector<TaggedCell> cells;
    for (int i = 0; i < titles.size(); ++i) {
        auto* box = new QCheckBox(titles[i]);
        // The third box, i = 2, gets tag 3 by value and tag 4 as a bit. The bit form fits at most
        // 32 boxes, since a shift by 32 or more is undefined for a 32-bit value.
        const uint32_t tag = byValue ? static_cast<uint32_t>(i + 1) : (1u << i);
        box->setProperty("tag", tag);
        box->setChecked(true);
        grid->addWidget(box, i / 5, i % 5);
        cells.push_back({box, tag});
    }
    form->addRow(label, row);
    return cells;
}

QStringList Words(std::initializer_list<const char*> words)
{
    QStringList list;
    for (const char* word : words)
        list << LibrarySheetText(word);
    return list;
}

template <size_t N>
QStringList Words(const char* const (&words)[N])
{
    QStringList list;
    for (const char* word : words)
        list << LibrarySheetText(word);
    return list;
}

QStringList Numbers(int count)
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list << QString::number(i);
    return list;
}

// Item i carries i + 1 as data, so code reads and selects by stored value and not by position:
// Spring sits at index 1 but stands for 2.
template <size_t N>
QComboBox* TaggedPopUp(const char* name, const char* const (&words)[N])
{
    auto* popUp = new QComboBox;
    popUp->setObjectName(QString::fromLatin1(name));
    for (size_t i = 0; i < N; ++i)
        popUp->addItem(LibrarySheetText(words[i]), static_cast<int>(i + 1));
    return popUp;
}

// Each cell sets or clears just its own bit, so bits without a box keep their value. With mask 15
// and only the second box unchecked, the result is 15 & ~2 = 13.
void UpdateMask(uint32_t& mask, const std::vector<TaggedCell>& cells)
{
    for (const TaggedCell& cell : cells) {
        if (cell.box->isChecked())
            mask |= cell.tag;
        else
            mask &= ~cell.tag;
    }
}

// The pop-ups of these sheets hold the info file's values as item data.
int TagOf(const QComboBox* popUp) { return popUp->currentData().toInt(); }

// A value without an item leaves the pop-up as it was.
void SelectTag(QComboBox* popUp, int tag)
{
    if (const int index = popUp->findData(tag); index >= 0)
        popUp->setCurrentIndex(index);
}

}  // namespace

// ---- plant finder ----

PlantFinderController::PlantFinderController(QWidget* parent, Search search)
    : LibrarySheet(parent, "PlantFinderSheet", LibrarySheetText("Search")), search_(std::move(search))
{
    // The one finder stays for the next use.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(LibrarySheetText("PlantFinder"));
    zoneButtons = CheckRow(form(), LibrarySheetText("Hardiness Zones:"), Numbers(10), false, "zoneButtons");
    sunlightButtons = CheckRow(form(), LibrarySheetText("Sunlight:"), Words(kAmountWords), false, "sunlightButtons");
    soilButtons = CheckRow(form(), LibrarySheetText("Soil:"),
                           Words({"Sandy", "Sandy Loam", "Loam", "Silty Loam", "Clay Loam", "Clay", "Alkaline",
                                  "Acidic"}),
                           false, "soilButtons");
    waterButtons = CheckRow(form(), LibrarySheetText("Water:"), Words(kAmountWords), false, "waterButtons");
    propagationButtons =
        CheckRow(form(), LibrarySheetText("Propagation:"), Words(kSeasonWords), false, "propagationButtons");
    searchOEMLibButton = new QCheckBox(LibrarySheetText("Search the Velmor! Library"));
    searchOEMLibButton->setObjectName(QStringLiteral("searchOEMLibButton"));
    searchOEMLibButton->setChecked(true);
    searchUserLibButton = new QCheckBox(LibrarySheetText("Search the Custom Library"));
    searchUserLibButton->setObjectName(QStringLiteral("searchUserLibButton"));
    searchUserLibButton->setChecked(true);
    form()->addRow(QString(), searchOEMLibButton);
    form()->addRow(QString(), searchUserLibButton);
    addProgress(LibrarySheetText("Searching..."));
}

PlantFinderController* PlantFinderController::sharedPlantFinderSheetForParent(QWidget* parent, Search search)
{
    // QPointer turns null when the sheet is destroyed, for instance along with its parent window,
    // and the next call then builds a fresh finder instead of using a dangling pointer.
    static QPointer<PlantFinderController> shared;
    if (!shared) {
        if (!parent)
            return nullptr;
        // The callback is copied here, because the assignment below moves from it whether the
        // sheet is new or reused.
        shared = new PlantFinderController(parent, search);
    } else if (parent && shared->parentWidget() != parent) {
        // setParent without flags would reset the window flags and turn the sheet into an embedded
        // child widget, so the present flags are passed along.
        shared->setParent(parent, shared->windowFlags());
    }
    // Each call replaces the callback, so a reused finder reports to its latest caller. A call
    // without a window stops there and does not begin the sheet.
    shared->search_ = std::move(search);
    if (parent)
        shared->beginSheet();
    return shared;
}

void PlantFinderController::updateSearchCriteria()
{
    UpdateMask(zoneView, zoneButtons);
    UpdateMask(soilView, soilButtons);
    UpdateMask(sunlightView, sunlightButtons);
    UpdateMask(waterView, waterButtons);
    UpdateMask(propagationView, propagationButtons);
}

void PlantFinderController::confirmSheet()
{
    // The callback is called directly further down, so progress has to be shown first to come
    // ahead of the search's work.
    showProgress();
    updateSearchCriteria();
    searchOEMLib = searchOEMLibButton->isChecked();
    searchUserLib = searchUserLibButton->isChecked();
    // The five masks share one type, so the compiler would not notice a swapped pair. The order is
    // zone, sunlight, soil, water, propagation, which differs from the order in
    // updateSearchCriteria.
    if (search_)
        search_(zoneView, sunlightView, soilView, waterView, propagationView, searchOEMLib, searchUserLib);
}

// ---- find plant by name ----

FindPlantByNameController::FindPlantByNameController(QWidget* parent, Search search)
    : LibrarySheet(parent, "FindPlantByNameSheet", LibrarySheetText("Search")), search_(std::move(search))
{
    setWindowTitle(LibrarySheetText("Find Plant by Name"));
    nameText = new QDVTextField;
    nameText->setObjectName(QStringLiteral("nameText"));
    form()->addRow(LibrarySheetText("Name:"), nameText);
    searchOEMLibButton = new QCheckBox(LibrarySheetText("Search the Velmor! Library"));
    searchOEMLibButton->setObjectName(QStringLiteral("searchOEMLibButton"));
    searchOEMLibButton->setChecked(true);
    form()->addRow(QString(), searchOEMLibButton);
    QStringList categories;
    for (const NumberedCategory& row : kBuiltInPlantCategories)
        categories << QCoreApplication::translate("ContentPaletteController", row.name);
    OEMCategoryButtons = CheckRow(form(), QString(), categories, false, "OEMCategoryButtons");
    searchUserLibButton = new QCheckBox(LibrarySheetText("Search the Custom Library"));
    searchUserLibButton->setObjectName(QStringLiteral("searchUserLibButton"));
    searchUserLibButton->setChecked(true);
    form()->addRow(QString(), searchUserLibButton);
    addProgress(LibrarySheetText("Searching..."));
    // clicked fires for the user's clicks but not for setChecked, so code that changes a box must
    // call the matching handler itself to bring the search button up to date.
    connect(searchOEMLibButton, &QCheckBox::clicked, this, [this] { searchOEMLibButtonChanged(); });
    connect(searchUserLibButton, &QCheckBox::clicked, this, [this] { searchUserLibButtonChanged(); });
    for (const TaggedCell& cell : OEMCategoryButtons)
        connect(cell.box, &QCheckBox::clicked, this, [this] { OEMCategoryButtonsChanged(); });
}

FindPlantByNameController* FindPlantByNameController::newFindPlantByNameSheetForParent(QWidget* parent, Search search)
{
    return BeginLibrarySheet<FindPlantByNameController>(parent, std::move(search));
}

int FindPlantByNameController::checkedCellCount() const
{
    int count = 0;
    for (const TaggedCell& cell : OEMCategoryButtons)
        count += cell.box->isChecked() ? 1 : 0;
    return count;
}

bool HostPlantNameSearchAllowed(bool searchOEMLib, bool searchUserLib, int checkedCells)
{
    return (searchOEMLib || searchUserLib) && checkedCells > 0;
}

// constinit makes the slot hold the host version before any dynamic initializer runs, so its use
// does not depend on the order in which source files are initialized.
constinit Replaceable<bool(bool, bool, int)> PlantNameSearchAllowed(&HostPlantNameSearchAllowed);

void FindPlantByNameController::searchOEMLibButtonChanged()
{
    const bool builtIn = searchOEMLibButton->isChecked();
    searchButton()->setEnabled(PlantNameSearchAllowed(builtIn, searchUserLibButton->isChecked(), checkedCellCount()));
    // The cells are greyed out but keep their checks, so switching the built-in library off and on
    // again brings back the same choice.
    for (const TaggedCell& cell : OEMCategoryButtons)
        cell.box->setEnabled(builtIn);
}

void FindPlantByNameController::OEMCategoryButtonsChanged() { searchButton()->setEnabled(checkedCellCount() > 0); }

void FindPlantByNameController::searchUserLibButtonChanged()
{
    searchButton()->setEnabled(searchUserLibButton->isChecked() ||
                               (searchOEMLibButton->isChecked() && checkedCellCount() > 0));
}

void FindPlantByNameController::confirmSheet()
{
    showProgress();
    // The filter stays 0 with the built-in library off, even though its cells may still be
    // checked. With cells 0 and 3 checked and the library on, it becomes 1 | 8 = 9.
    uint32_t filter = 0;
    if (searchOEMLibButton->isChecked())
        for (const TaggedCell& cell : OEMCategoryButtons)
            if (cell.box->isChecked())
                filter |= cell.tag;
    if (search_)
        search_(nameText->Text(), filter, searchOEMLibButton->isChecked(), searchUserLibButton->isChecked());
}

// ---- hardiness zones ----

namespace {

struct ZoneMap {
    const char* name;
    const char* title;
    int firstZone;
    int lastZone;
};
constexpr ZoneMap kZoneMaps[] = {
    {"PlantZoneUSA", QT_TRANSLATE_NOOP("LibrarySheets", "U.S. (Continental)"), 2, 10},
    {"PlantZoneAKHI", QT_TRANSLATE_NOOP("LibrarySheets", "Alaska/Hawaii"), 1, 10},
    {"PlantZoneCanada", QT_TRANSLATE_NOOP("LibrarySheets", "Canada"), 1, 8},
    {"PlantZoneEurope", QT_TRANSLATE_NOOP("LibrarySheets", "Europe"), 3, 10},
    {"PlantZoneAustralia", QT_TRANSLATE_NOOP("LibrarySheets", "Australia"), 7, 10},
};

}  // namespace

// Draws the map anew on each call. An unknown name yields the blank white image; a null name must
// not be passed, since it is compared as a string.
QImage PlantZoneImage(const char* name)
{
    const ZoneMap* map = nullptr;
    for (const ZoneMap& m : kZoneMaps)
        if (std::string_view(m.name) == name)
            map = &m;
    QImage image(360, 240, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (!map)
        return image;
    // Colder zones lie to the top: one band per zone, blue to red.
    QPainter painter(&image);
    // Europe runs from 3 to 10, so there are 10 - 3 + 1 = 8 bands of 210 / 8 = 26 pixels below the
    // 30-pixel title strip. The division rounds down, which here leaves the last 2 rows white.
    const int zones = map->lastZone - map->firstZone + 1;
    const int band = (image.height() - 30) / zones;
    for (int i = 0; i < zones; ++i) {
        const QRect rect(0, 30 + i * band, image.width(), band);
        // The hue falls evenly from 240, blue, to 0, red. For 8 zones, band 1 has 240 - 240 / 7 =
        // 206. std::max keeps the divisor at 1 or more if a region has a single zone.
        painter.fillRect(rect, QColor::fromHsv(240 - 240 * i / std::max(1, zones - 1), 120, 235));
        painter.drawText(rect, Qt::AlignCenter, LibrarySheetText("Zone %1").arg(map->firstZone + i));
    }
    painter.drawText(QRect(0, 0, image.width(), 30), Qt::AlignCenter, LibrarySheetText(map->title));
    return image;
}

PlantZoneController::PlantZoneController(QWidget* parent)
    : LibrarySheet(parent, "PlantZoneSheet", LibrarySheetText("OK"))
{
    setWindowTitle(LibrarySheetText("Plant Hardiness Zones"));
    cancelButton()->hide();
    zonePopUpButton = new QComboBox;
    zonePopUpButton->setObjectName(QStringLiteral("zonePopUpButton"));
    imageView = new QLabel;
    imageView->setObjectName(QStringLiteral("imageView"));
    imageView->setFixedSize(360, 240);
    form()->addRow(zonePopUpButton);
    form()->addRow(imageView);
    initializeControlStates();
    // activated reports only choices by the user, so filling the list and setting index 0 in
    // initializeControlStates does not call the handler; that method sets the first image itself.
    connect(zonePopUpButton, QOverload<int>::of(&QComboBox::activated), this, [this](int) { zonePopUpButtonChanged(); });
}

PlantZoneController* PlantZoneController::newPlantZoneSheetForParent(QWidget* parent)
{
    return BeginLibrarySheet<PlantZoneController>(parent);
}

void PlantZoneController::initializeControlStates()
{
    zonePopUpButton->clear();
    for (const ZoneMap& map : kZoneMaps)
        zonePopUpButton->addItem(LibrarySheetText(map.title));
    zonePopUpButton->setCurrentIndex(0);
    setImageForIndex(0);
}

void PlantZoneController::setImageForIndex(int index)
{
    if (index < 0 || index >= static_cast<int>(std::size(kZoneMaps)))
        return;
    shownMap = kZoneMaps[index].name;
    imageView->setPixmap(QPixmap::fromImage(PlantZoneImage(shownMap)));
}

void PlantZoneController::zonePopUpButtonChanged() { setImageForIndex(zonePopUpButton->currentIndex()); }

// ---- plant info ----

PlantInfoController::PlantInfoController(QWidget* parent, std::optional<SymEntryInfo> entry, Renamed renamed)
    : LibrarySheet(parent, "PlantInfoSheet", LibrarySheetText("OK")), entry_(std::move(entry)),
      renamed_(std::move(renamed))
{
    setWindowTitle(LibrarySheetText("Edit Details"));
    plantImageView = new QLabel;
    plantImageView->setObjectName(QStringLiteral("plantImageView"));
    plantImageView->setFixedSize(128, 128);
    form()->addRow(plantImageView);
    for (size_t i = 0; i < texts.size(); ++i) {
        texts[i] = new QDVTextField;
        texts[i]->setObjectName(QString::fromLatin1(kTextFieldNames[i]));
        form()->addRow(LibrarySheetText(kTextLabels[i]), texts[i]);
    }
    propagationPopUpButton = TaggedPopUp("propagationPopUpButton", kSeasonWords);
    waterPopUpButton = TaggedPopUp("waterPopUpButton", kAmountWords);
    sunlightPopUpButton = TaggedPopUp("sunlightPopUpButton", kAmountWords);
    soilPopUpButton = TaggedPopUp("soilPopUpButton", kSoilWords);
    growthRatePopUpButton = new QComboBox;
    growthRatePopUpButton->setObjectName(QStringLiteral("growthRatePopUpButton"));
    for (int tag = 1; tag <= 4; ++tag)
        growthRatePopUpButton->addItem(QStringLiteral("%1%").arg(tag * 5), tag);
    growthRatePopUpButton->addItem(LibrarySheetText("Custom"), 5);
    growthRateText = new QDVTextField;
    growthRateText->setObjectName(QStringLiteral("growthRateText"));
    maxHeightText = new QDVTextField;
    maxHeightText->setObjectName(QStringLiteral("maxHeightText"));
    form()->addRow(LibrarySheetText("Propagation:"), propagationPopUpButton);
    form()->addRow(LibrarySheetText("Water:"), waterPopUpButton);
    form()->addRow(LibrarySheetText("Sunlight:"), sunlightPopUpButton);
    form()->addRow(LibrarySheetText("Soil:"), soilPopUpButton);
    form()->addRow(LibrarySheetText("Annual Growth Rate:"), growthRatePopUpButton);
    form()->addRow(QString(), growthRateText);
    form()->addRow(LibrarySheetText("Maximum Height:"), maxHeightText);
    zoneButtons = CheckRow(form(), LibrarySheetText("Hardiness Zones:"), Numbers(10), true, "zoneButtons");
    connect(growthRatePopUpButton, QOverload<int>::of(&QComboBox::activated), this,
            [this](int) { growthRatePopUpButtonChanged(); });
    // Runs last because it fills the widgets created above and would meet unset pointers earlier.
    awakeFromNib();
}

PlantInfoController* PlantInfoController::newPlantInfoSheetForParent(QWidget* parent,
                                                                     std::optional<SymEntryInfo> entry,
                                                                     Renamed renamed)
{
    return BeginLibrarySheet<PlantInfoController>(parent, std::move(entry), std::move(renamed));
}

void PlantInfoController::growthRatePopUpButtonChanged()
{
    growthRateText->setEnabled(TagOf(growthRatePopUpButton) == 5);
}

// Loads the entry into the widgets. Every early return leaves filled_ false, which later keeps
// confirmSheet from writing; the preview may already be visible by then, as it is read before the
// info file.
void PlantInfoController::awakeFromNib()
{
    for (QDVTextField* field : texts)
        field->setFieldLength(kPlantTextLength);
    if (!entry_ || !entry_->objectInfo || !entry_->objectData)
        return;
    infoPath = *entry_->objectInfo;
    previewImage = ReadLibraryImage(*entry_->objectData);
    plantImageView->setPixmap(previewImage.isNull() ? QPixmap()
                                                    : QPixmap::fromImage(previewImage.scaled(128, 128, Qt::KeepAspectRatio)));
    const std::optional<std::filesystem::path> found = FindPathNoCase(infoPath);
    if (!found)
        return;
    // The path as found on disk replaces the entry's spelling, so the reading here and the writing
    // in confirmSheet use the same file.
    infoPath = found->string();
    const std::optional<IniFile> info = IniFile::Read(infoPath.c_str());
    if (!info)
        return;
    for (size_t i = 0; i < texts.size(); ++i) {
        char value[kPlantTextBuffer] = {};
        info->GetString("Description", kTextKeys[i], "", value, sizeof value);
        texts[i]->setText(QString::fromLatin1(value));
    }
    SelectTag(soilPopUpButton, info->GetInt("Description", "SoilType", 1));
    SelectTag(sunlightPopUpButton, info->GetInt("Description", "SunLight", 1));
    SelectTag(propagationPopUpButton, info->GetInt("Description", "Propagation", 1));
    SelectTag(waterPopUpButton, info->GetInt("Description", "Water", 1));
    for (const TaggedCell& cell : zoneButtons) {
        const std::string key = "Zone" + std::to_string(cell.tag);
        cell.box->setChecked(info->GetInt("Description", key.c_str(), 0) == 1);
    }
    char height[kPlantTextBuffer] = {};
    info->GetString("Description", "MaximumGrowthHeight", "0", height, sizeof height);
    SetFloatItem(maxHeightText, std::strtof(height, nullptr));
    const int32_t rate = info->GetInt("Description", "AnnualGrowthRate", 0);
    // A rate of 15 selects tag 15 / 5 = 3 and leaves the text empty. A rate of 12, or a missing
    // one read as 0, selects Custom, tag 5, and appears in the text field.
    const bool listed = rate == 5 || rate == 10 || rate == 15 || rate == 20;
    SelectTag(growthRatePopUpButton, listed ? rate / 5 : 5);
    growthRateText->setText(listed ? QString() : QString::number(rate));
    growthRateText->setEnabled(!listed);
    filled_ = true;
}

void PlantInfoController::confirmSheet()
{
    // A sheet that was not fully loaded holds blank or default values, and writing those would
    // overwrite the plant's data. The path is checked again because the file may have gone since
    // the sheet opened.
    if (!filled_ || !FindPathNoCase(infoPath))
        return;
    std::vector<std::string> values;
    for (QDVTextField* field : texts)
        values.push_back(InfoFileText(field->text()));
    const auto number = [&values](int32_t value) {
        values.push_back(std::to_string(value));
        return values.size() - 1;
    };
    // Keys refer to values by index, since number() keeps appending and a growing vector can move
    // its strings. The pointers are taken once nothing more is added.
    std::vector<std::pair<const char*, size_t>> keys;
    for (size_t i = 0; i < texts.size(); ++i)
        keys.emplace_back(kTextKeys[i], i);
    keys.emplace_back("SoilType", number(TagOf(soilPopUpButton)));
    keys.emplace_back("SunLight", number(TagOf(sunlightPopUpButton)));
    keys.emplace_back("Propagation", number(TagOf(propagationPopUpButton)));
    keys.emplace_back("Water", number(TagOf(waterPopUpButton)));
    std::vector<std::string> zoneKeys;
    // The reserved room keeps the strings in place while their c_str() pointers are stored in
    // keys; a reallocation would leave those pointers dangling.
    zoneKeys.reserve(zoneButtons.size());
    for (const TaggedCell& cell : zoneButtons) {
        zoneKeys.push_back("Zone" + std::to_string(cell.tag));
        keys.emplace_back(zoneKeys.back().c_str(), number(cell.box->isChecked() ? 1 : 0));
    }
    const int rateTag = TagOf(growthRatePopUpButton);
    // Tag 3 is written as 15; Custom takes the number from the text field.
    keys.emplace_back("AnnualGrowthRate", number(rateTag >= 1 && rateTag <= 4 ? rateTag * 5 : growthRateText->IntValue()));
    const float height = GetFloatItem(maxHeightText);
    // Infinite, undefined or huge values become 0 before the cast; the bound 2e9 lies just below
    // the int32_t limit of 2147483647. A height of 12.6 is stored as 13.
    const int32_t rounded = std::isfinite(height) && std::fabs(height) < 2e9f ? static_cast<int32_t>(std::lround(height)) : 0;
    keys.emplace_back("MaximumGrowthHeight", number(rounded));

    // The entries borrow pointers from values and zoneKeys, so both have to live until the write
    // below returns.
    std::vector<ProfileEntry> entries;
    for (const auto& [key, index] : keys)
        entries.push_back({"Description", key, values[index].c_str()});
    // A failed write ends here, so the callback does not hear of a new name that the file never
    // received.
    if (!WritePrivateProfileStrings(entries, infoPath.c_str()))
        return;
    if (renamed_)
        renamed_(values[0]);
}
