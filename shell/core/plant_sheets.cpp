/*
 * Connects two plant dialogs to the engine's globals and plant data. The fill sheet loads its
 * boxes and spacing from gFillArea, gFillPerimeter and gPlantSpacing, writes them back when
 * applied, then has the engine plant along each selected outline of the current layer before undo
 * is stored and the view refreshed. The details window starts from the object that
 * gContextFoundObj names, has its PlantInfo filled, and copies that data, texts read from the info
 * file and the object's own age and height into fields found by name. Both convert lengths with
 * the current document's settings.
 */
#include "shell/core/plant_sheets.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/ini_files.h"
#include "engine/model/library_hooks.h"
#include "engine/model/objects.h"
#include "engine/model/readouts.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/texture_info.h"
#include "engine/model/units.h"
#include "shell/core/plan_clicks.h"
#include "shell/library/plant_info.h"

#include "ui_PlantDetailsSheet.h"
#include "ui_PlantFillSheet.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Limits for the typed spacing, in inches: 0.5 becomes 1 and 5000 becomes 3000.
constexpr float kLeastSpacing = 1.0f;
constexpr float kMostSpacing = 3000.0f;
constexpr size_t kInfoText = 60;

QString PlantText(const char* text) { return QCoreApplication::translate("PlantSheets", text); }

// An id of 0 means that no object was found, so callers have to test the result for null.
Objex* ContextPlantObject() { return gContextFoundObj ? GetObjectFromObjectID(gContextFoundObj) : nullptr; }

}  // namespace

bool IsFillableOutline(const Objex* o)
{
    // Null is answered here so that the result of an object lookup can be passed straight in.
    if (!o)
        return false;
    switch (o->type) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7:
    case kPropertyLineObj: case kPathwayObj: case kFillObj: case kGroundFillObj: case kDetailShapeObj:
        return true;
    default: return false;
    }
}

// ---- the fill sheet ----

PlantFillController::PlantFillController(QWidget* parent) : SheetController(parent, "PlantFillSheet")
{
    // The Ui struct is a local that merely holds pointers, so the widgets needed later are copied
    // into members before it goes.
    Ui::PlantFillSheet ui;
    loadInterface(ui);
    fillAreaButton = ui.fillAreaButton;
    fillPerimeterButton = ui.fillPerimeterButton;
    spacingText = ui.spacingText;
    progressText = ui.progressText;
    progressIndicator = ui.progressIndicator;
    // clicked reports the user's clicks but not setChecked, which is why initializeControlStates
    // calls fillButtonsChanged itself.
    connect(fillAreaButton, &QCheckBox::clicked, this, [this] { fillButtonsChanged(); });
    connect(fillPerimeterButton, &QCheckBox::clicked, this, [this] { fillButtonsChanged(); });
}

PlantFillController* PlantFillController::newPlantFillSheetForParent(QWidget* parent)
{
    return BeginSheetForParent<PlantFillController>(parent);
}

void PlantFillController::initializeControlStates()
{
    fillAreaButton->setChecked(gFillArea != 0);
    fillPerimeterButton->setChecked(gFillPerimeter != 0);
    LineEditField spacing(spacingText);
    // The setting is kept in plan units, the field shows a length.
    const DocState* settings = CurrentDocState();
    // Plan units go to world units and then to inches, the reverse of the path in applySheet;
    // change both together. Without settings the raw number is shown.
    SetFloatItem(&spacing, settings ? GetInchesFromWorld(ConvertScreenToWorld(gPlantSpacing, settings, false), settings)
                                    : gPlantSpacing);
    // Over an open outline only the perimeter can be planted.
    if (const Objex* o = ContextPlantObject(); o && IsFillableOutline(o)) {
        // This looks at the object under the context menu, whereas applySheet fills the selected
        // ones and therefore tests each outline's closed flag again.
        fillAreaButton->setEnabled(o->closed != 0);
        if (!o->closed)
            fillAreaButton->setChecked(false);
    }
    // Has to follow the changes above: an open outline whose perimeter box is off ends with both
    // boxes clear, and the button must then be disabled.
    fillButtonsChanged();
}

void PlantFillController::fillButtonsChanged()
{
    okButton()->setEnabled(fillAreaButton->isChecked() || fillPerimeterButton->isChecked());
}

void PlantFillController::applySheet(DocState* settings)
{
    // The choices and the spacing go into the globals before anything can return, so the next
    // opening of the sheet starts from them.
    gFillArea = fillAreaButton->isChecked() ? 1 : 0;
    gFillPerimeter = fillPerimeterButton->isChecked() ? 1 : 0;
    LineEditField spacing(spacingText);
    // Typed as a length; the fill walks the outline in plan units.
    const float inches = std::clamp(GetFloatItem(&spacing), kLeastSpacing, kMostSpacing);
    gPlantSpacing = ConvertWorldToScreen(GetWorldFromInches(inches, settings), settings, false);
    if (!gFillArea && !gFillPerimeter)
        return;
    progressText->show();
    progressIndicator->show();
    // repaint draws at once; a queued update would wait for the event loop, which does not run
    // during the fill.
    progressText->repaint();
    // The outlines are gathered before the first fill, so the walk along the next pointers is over
    // whatever planting does to the list or the selection.
    std::vector<Objex*> outlines;
    for (Objex* o = gCurDocument->itsCurLayer->firstObject; o; o = o->next) {
        if (IsFillableOutline(o) && IsObjectSelected(o))
            outlines.push_back(o);
    }
    for (Objex* o : outlines) {
        // An open outline has no area: only its perimeter is planted.
        const ScopedGlobal area(gFillArea, static_cast<uint8_t>(gFillArea && o->closed ? 1 : 0));
        ApplePortFillObjectWithPlants(o);
    }
    // Stored once after the loop, so the whole run shares a single undo entry rather than one for
    // each outline.
    StoreSheetUndo(QT_TRANSLATE_NOOP("Sheets", "Fill Object with Plants"));
    Refresh();
}

// ---- the details window ----

namespace {

// The words of a coded value; none for a value outside the list.
QString CodeWord(int value, std::initializer_list<const char*> words)
{
    // Codes count from 1: with four words, 1 gives the first and 4 the last, while 0 and 5 give an
    // empty string, which leaves the field untouched.
    if (value < 1 || value > static_cast<int>(words.size()))
        return {};
    return PlantText(*(words.begin() + (value - 1)));
}

}  // namespace

PlantDetailsController::PlantDetailsController(QWidget* parent) : QDialog(parent)
{
    Ui::PlantDetailsSheet ui;
    ui.setupUi(this);
    // close() leads Qt to delete the window, so the pointer from newPlantDetailsWindow must not be
    // used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    connect(ui.okButton, &QPushButton::clicked, this, [this] { dismissWindow(); });
}

PlantDetailsController* PlantDetailsController::newPlantDetailsWindow(QWidget* parent)
{
    auto* window = new PlantDetailsController(parent);
    // When there is no suitable plant this returns early, and the window is still shown, with its
    // fields as the form made them.
    window->initializeControlStates();
    window->show();
    return window;
}

void PlantDetailsController::dismissWindow() { close(); }

QLineEdit* PlantDetailsController::fieldNamed(const char* name) const
{
    // The search is by object name and gives null when nothing matches, so the names used below
    // must agree with the form's.
    return findChild<QLineEdit*>(QLatin1String(name));
}

QString HostPlantDetailsText(const char* text) { return QString::fromLatin1(text); }

constinit Replaceable<QString(const char*)> PlantDetailsText(&HostPlantDetailsText);

void PlantDetailsController::initializeControlStates()
{
    Objex* plant = ContextPlantObject();
    const DocState* settings = CurrentDocState();
    if (!plant || plant->type != kPlantObj || !gCurDocument || !settings || !plant->plantInfo)
        return;
    std::string infoPath;
    PlantInfo* info = plant->plantInfo;
    // A plant with the user's own picture gets its info path from typeData; another gets it from
    // its first point's left texture id, or from 0 without a point. Both branches leave infoPath
    // set for readText.
    if (plant->subtype == kOwnPicturePlantSubtype) {
        char path[kMaxPlantPathLength + 1];
        if (!plant->typeData || !UserPlantInfoPath(static_cast<const char*>(plant->typeData), path, sizeof path))
            return;
        infoPath = path;
        InitializeUserPlantInfo(info, infoPath.c_str());
    } else {
        const int32_t id = plant->firstPoint ? plant->firstPoint->leftTextureID : 0;
        GetTextureInfoFileNameFromID(id, infoPath);
        InitializePlantInfo(info, id);
    }
    // Empty text is skipped, so the form's own text stays in the field.
    const auto set = [this](const char* name, const QString& text) {
        if (!text.isEmpty())
            fieldNamed(name)->setText(text);
    };
    set("commonNameText", PlantDetailsText(info->commonName));
    set("botanicalNameText", PlantDetailsText(info->botanicalName));
    // The text is copied into a string because the buffer ends with the call; its size limits how
    // much of a long entry is shown.
    const auto readText = [&](const char* key, const char* fallback) {
        char text[kInfoText] = {};
        GetPrivateProfileString("Description", key, fallback, text, sizeof text, infoPath.c_str());
        return std::string(text);
    };
    const auto fromFile = [&](const char* name, const char* key, const char* fallback) {
        set(name, QString::fromLatin1(readText(key, fallback).c_str()));
    };
    // A missing entry with an empty fallback leaves the field alone; the others then show "n/a".
    fromFile("flowerColorText", "FlowerColor", "");
    fromFile("textureText", "PlantTexture", "");
    fromFile("fruitTypeText", "FruitType", "n/a");
    fromFile("foliageChangeText", "FoliageChange", "n/a");
    fromFile("usageText", "Usage", "n/a");
    fromFile("foliageTypeText", "FoliageType", "n/a");
    fromFile("plantShapeText", "PlantShape", "n/a");
    set("propagationText", CodeWord(info->propagation, {"Winter", "Spring", "Summer", "Autumn"}));
    set("waterText", CodeWord(info->water, {"Minimal", "Average", "Moderate", "Excessive"}));
    set("sunlightText", CodeWord(info->sunLight, {"Minimal", "Average", "Moderate", "Excessive"}));
    set("soilText", CodeWord(info->soilType, {"Sandy", "Sandy Loam", "Loam", "Silty Loam", "Clay Loam", "Clay",
                                              "Alkaline", "Acidic", "Potting"}));
    set("temperatureText", PlantDetailsText(readText("Temperature", "").c_str()));
    // Index 0 stands for zone 1. With entries 3 and 4 set the text grows to "4, 5, " and loses its
    // last two characters, giving "4, 5".
    QString zones;
    for (int zone = 0; zone < 10; ++zone) {
        if (info->zones[zone])
            zones += QStringLiteral("%1, ").arg(zone + 1);
    }
    if (zones.size() > 1)
        set("zoneText", zones.left(zones.size() - 2));
    // For a plant, fillPattern is the age in years: 0 gives the seedling text, 1 the singular and
    // 5 "5 Years Old". A negative value sets nothing.
    if (plant->fillPattern == 0)
        set("agePlantedText", PlantText("Seedling"));
    else if (plant->fillPattern == 1)
        set("agePlantedText", PlantText("%d Year Old").replace(QStringLiteral("%d"), QStringLiteral("1")));
    else if (plant->fillPattern > 1)
        set("agePlantedText",
            PlantText("%d Years Old").replace(QStringLiteral("%d"), QString::number(plant->fillPattern)));
    float width = 0.0f, height = 0.0f;
    gLibraryHooks.GetPlantBounds(plant, &width, &height, 0);
    std::string text;
    // Adding 0.5 and truncating rounds a positive height to a whole number: 47.6 becomes 48. The
    // width is fetched because the call returns both.
    ConvertInchesToStr(std::trunc(ConvertScreenToWorld(height, settings, false) + 0.5f), &text);
    set("currentHeightText", QString::fromStdString(text));
    ConvertInchesToStr(static_cast<float>(info->maximumGrowthHeight), &text);
    set("matureHeightText", QString::fromStdString(text));
}
