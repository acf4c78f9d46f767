/*
 * Carries a cabinet design between WizardCabinet and the controls of five page widgets, which are
 * built once in the constructor. The initialize methods copy from WizardCabinet to the controls,
 * and the update methods copy back. A style click is stored at once, an angle when its field is
 * finished or its page is left, and the measurements only when their page is left. pageWillChange
 * therefore has to run on each page turn, before the next page relies on the values. Until finish
 * succeeds, the document itself is not touched.
 */
#include "tools/kistra/window/cabinet_wizard.h"

#include "engine/model/document.h"
#include "engine/model/type_data.h"
#include "engine/model/typed_input.h"
#include "shell/core/document.h"
#include "shell/core/document_controller.h"
#include "shell/core/sheet_controller.h"
#include "tools/kistra/cabinet_editing.h"
#include "tools/kistra/cabinet_model.h"
#include "tools/kistra/cabinet_wizard.h"
#include "tools/kistra/window/cabinet_commands.h"
#include "tools/kistra/window/cabinet_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("AssistantController", text); }

// The style number serves both as the radio button's ID and as the value stored in
// WizardCabinet->kind.
struct StyleTitle {
    int32_t style;
    const char* title;
};
// The numbers have gaps (4013, 4014 and 4016), so an entry's position can't stand in for its
// style. The order here only decides the place in the grid.
const StyleTitle kStyleTitles[] = {
    {4000, "Base cabinet"},
    {4001, "Wall cabinet"},
    {4002, "Base and wall cabinet"},
    {4003, "Corner base cabinet"},
    {4004, "Island"},
    {4005, "Side-by-side refrigerator"},
    {4006, "Double oven"},
    {4007, "Single oven"},
    {4008, "Range with oven"},
    {4009, "Microwave"},
    {4010, "Built-in oven"},
    {4011, "Range over doors and drawers"},
    {4012, "Range in an island"},
    {4015, "Stacked refrigerator"},
    {4017, "Dishwasher"},
};

// The member pointer lets one loop fill the fields and another read them back, so a measure is
// named in just one place.
struct MetricsField {
    const char* name;
    const char* label;
    float CabinetState::*measure;
};
// The order gives both the rows of the form and the index taken by metricsField(). The array's
// size is fixed by kMetricsLengthFields, so a new row needs that count raised too.
const MetricsField kMetricsFields[CabinetAssistantPages::kMetricsLengthFields] = {
    {"baseLengthText", "Length:", &CabinetState::length},
    {"baseHeightText", "Height:", &CabinetState::height},
    {"baseDepthText", "Depth:", &CabinetState::depth},
    {"topElevText", "Top cabinet elevation:", &CabinetState::topElevation},
    {"topHeightText", "Top cabinet height:", &CabinetState::topHeight},
    {"topDepthText", "Top cabinet depth:", &CabinetState::topDepth},
    {"toeKickWHText", "Toe kick height:", &CabinetState::toeKickHeight},
    {"counterThickText", "Counter top thickness:", &CabinetState::counterThickness},
    {"railHeightText", "Rail height:", &CabinetState::railHeight},
    {"stileWidthText", "Stile width:", &CabinetState::stileWidth},
    {"doorHeightText", "Door height:", &CabinetState::doorHeight},
    {"backSplashHeightText", "Backsplash height:", &CabinetState::backsplashHeight},
};

// Tags and titles are paired by index, and the constructor's loop counts three of them, so all
// three places change together.
constexpr int kTrimTags[] = {kShakerTrim, kRaisedTrim, kNoTrim};
constexpr const char* kTrimTitles[] = {"Shaker", "Raised Panel", "None"};

// The page is created without a parent, which is how the destructor later recognises a page that
// was never shown.
QWidget* TextPage(const char* text)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* label = new QLabel(Tr(text), page);
    label->setWordWrap(true);
    layout->addWidget(label);
    layout->addStretch(1);
    return page;
}

QLineEdit* AddLine(QFormLayout* form, QWidget* page, const char* label, const char* name)
{
    auto* field = new QLineEdit(page);
    field->setObjectName(QString::fromLatin1(name));
    form->addRow(Tr(label), field);
    return field;
}

}  // namespace

CabinetAssistantPages::CabinetAssistantPages()
{
    QWidget* intro = TextPage("This assistant leads you through the design of a new cabinet: its style, its angle "
                              "and its measurements.");

    auto* style = new QWidget;
    auto* styleLayout = new QGridLayout(style);
    styleButtons_ = new QButtonGroup(style);
    int row = 0;
    for (const StyleTitle& s : kStyleTitles) {
        auto* button = new QRadioButton(Tr(s.title), style);
        button->setObjectName(QStringLiteral("style%1").arg(s.style));
        styleButtons_->addButton(button, s.style);
        // Fills eight rows of the first column, then the second: the ninth style (row 8) lands at
        // row 0, column 1. Row 8 of the grid stays free for the image.
        styleLayout->addWidget(button, row % 8, row / 8);
        ++row;
    }
    styleImageView_ = new QLabel(style);
    styleImageView_->setObjectName(QStringLiteral("styleImageView"));
    styleLayout->addWidget(styleImageView_, 8, 0, 1, 2);
    // idClicked comes from a user's click and not from setChecked, so filling the page does not
    // call back into styleButtonsChanged.
    QObject::connect(styleButtons_, &QButtonGroup::idClicked, style, [this] { styleButtonsChanged(); });

    auto* angle = new QWidget;
    auto* angleForm = new QFormLayout(angle);
    angleText_ = AddLine(angleForm, angle, "Cabinet angle:", "angleText");
    // Storing first and showing afterwards replaces the typed text with the angle actually held.
    // An entry that gives no finite number thus reverts to the previous angle.
    QObject::connect(angleText_, &QLineEdit::editingFinished, angle, [this] {
        updateAngle();
        initializeAngleControls();
    });

    auto* metrics = new QWidget;
    auto* metricsForm = new QFormLayout(metrics);
    for (int i = 0; i < kMetricsLengthFields; ++i) {
        lengths_[i] = AddLine(metricsForm, metrics, kMetricsFields[i].label, kMetricsFields[i].name);
        QLineEdit* field = lengths_[i];
        // This only rewrites the text. WizardCabinet gets the value in updateUserMetrics, when the
        // page is left.
        QObject::connect(field, &QLineEdit::editingFinished, metrics, [field] {
            // Shown again in the document's units.
            LineEditField shown(field);
            SetFloatItem(&shown, GetFloatItem(&shown));
        });
    }
    numDoorsText_ = AddLine(metricsForm, metrics, "Number of doors:", "numDoorsText");
    QObject::connect(numDoorsText_, &QLineEdit::editingFinished, metrics, [this] {
        LineEditField shown(numDoorsText_);
        SetLongItem(&shown, GetLongItem(&shown));
    });
    includeDrawersButton_ = new QCheckBox(Tr("Include drawers"), metrics);
    includeDrawersButton_->setObjectName(QStringLiteral("includeDrawersButton"));
    metricsForm->addRow(includeDrawersButton_);
    includeBackSplashButton_ = new QCheckBox(Tr("Include backsplash"), metrics);
    includeBackSplashButton_->setObjectName(QStringLiteral("includeBackSplashButton"));
    metricsForm->addRow(includeBackSplashButton_);
    trimStylePopUpButton_ = new QComboBox(metrics);
    trimStylePopUpButton_->setObjectName(QStringLiteral("trimStylePopUpButton"));
    for (int i = 0; i < 3; ++i)
        trimStylePopUpButton_->addItem(Tr(kTrimTitles[i]), kTrimTags[i]);
    metricsForm->addRow(Tr("Trim style:"), trimStylePopUpButton_);
    metricsImageView_ = new QLabel(metrics);
    metricsImageView_->setObjectName(QStringLiteral("metricsImageView"));
    metricsForm->addRow(metricsImageView_);

    QWidget* finishPage = TextPage("Click Finish to build the cabinet.");
    views_ = {intro, style, angle, metrics, finishPage};
    // The position in this table is the page number that pageWillChange tests: 1 is the style, 2
    // the angle and 3 the measurements.
    table_ = {{"Introduction", "Continue", intro},
              {"Cabinet Style", "Continue", style},
              {"Cabinet Angle", "Continue", angle},
              {"Cabinet Measurements", "Continue", metrics},
              {"Finish", "Finish", finishPage}};
}

CabinetAssistantPages::~CabinetAssistantPages()
{
    // The views belong to the page box once shown; those never shown go here.
    for (QWidget* view : views_) {
        if (!view->parent())
            delete view;
    }
}

QString CabinetAssistantPages::windowTitle() const { return Tr("Cabinet Assistant"); }

// The style goes first because it may replace a kind of 0, and the measurements page builds its
// image name from the kind.
void CabinetAssistantPages::initializePages()
{
    initializeStyleControls();
    initializeAngleControls();
    initializeMetricsControls();
}

// Values of the page being left are stored before the measurements page is filled. Style defaults
// are applied on each step from 1 to 2, even if the style is unchanged, but not on the way back
// from 2 to 1.
void CabinetAssistantPages::pageWillChange(int16_t from, int16_t to)
{
    if (from == 1 && to == 2)
        ApplyWizardStyleDefaults();
    if (from == 2)
        updateAngle();
    if (from == 3)
        updateUserMetrics();
    if (to == 3)
        initializeMetricsControls();
}

// If no cabinet could be made, the document keeps its file name and edited state. Otherwise the
// first open document is the one changed.
void CabinetAssistantPages::finish()
{
    if (!FinishWizardCabinet())
        return;
    if (QDVDocumentController* documents = QDVDocumentController::sharedDocumentController()) {
        if (!documents->documents().empty()) {
            QDVDocument* main = documents->documents().front();
            main->setFileName(QString());
            main->setDocumentEdited(true);
        }
    }
}

void CabinetAssistantPages::initializeStyleControls()
{
    if (!WizardCabinet)
        return;
    // A zeroed working copy has kind 0, which matches no button, so the first style is stored as
    // the choice.
    if (WizardCabinet->kind == 0)
        WizardCabinet->kind = kFirstWizardStyle;
    if (QAbstractButton* cell = styleButtons_->button(WizardCabinet->kind))
        cell->setChecked(true);
    // The label receives only a name in a dynamic property, such as "Cab4001" for kind 4001; no
    // picture is set here.
    styleImageView_->setProperty("imageName", QStringLiteral("Cab%1").arg(WizardCabinet->kind));
}

void CabinetAssistantPages::styleButtonsChanged()
{
    if (!WizardCabinet)
        return;
    WizardCabinet->kind = styleButtons_->checkedId();
    styleImageView_->setProperty("imageName", QStringLiteral("Cab%1").arg(WizardCabinet->kind));
}

// Without a working cabinet the field shows an angle of zero.
void CabinetAssistantPages::initializeAngleControls()
{
    LineEditField shown(angleText_);
    SetFloatAngleItem(&shown, WizardCabinet ? WizardCabinet->angle : 0.0f, false);
}

void CabinetAssistantPages::updateAngle()
{
    if (!WizardCabinet)
        return;
    LineEditField typed(angleText_);
    const float angle = GetFloatAngleItem(&typed, false);
    // An infinite or not-a-number result is dropped, and the stored angle stays.
    if (std::isfinite(angle))
        WizardCabinet->angle = angle;
}

void CabinetAssistantPages::initializeMetricsControls()
{
    if (!WizardCabinet)
        return;
    for (int i = 0; i < kMetricsLengthFields; ++i) {
        LineEditField shown(lengths_[i]);
        SetFloatItem(&shown, WizardCabinet->*kMetricsFields[i].measure);
    }
    LineEditField doors(numDoorsText_);
    SetLongItem(&doors, WizardCabinet->doorCount);
    includeDrawersButton_->setChecked(WizardCabinet->drawersOn != 0);
    includeBackSplashButton_->setChecked(WizardCabinet->backsplashOn != 0);
    // findData returns -1 for a trim style that is not in the list; the maximum turns that into
    // entry 0, Shaker, which is then stored when the page is left.
    trimStylePopUpButton_->setCurrentIndex(std::max(0, trimStylePopUpButton_->findData(WizardCabinet->trimStyle)));
    metricsImageView_->setProperty("imageName", QStringLiteral("Cab%1Labels").arg(WizardCabinet->kind));
}

// Writes the whole page back, whether or not a field was edited.
void CabinetAssistantPages::updateUserMetrics()
{
    if (!WizardCabinet)
        return;
    for (int i = 0; i < kMetricsLengthFields; ++i) {
        LineEditField typed(lengths_[i]);
        const float value = GetFloatItem(&typed);
        // The finite test has to come before the clamp, since std::clamp would let a not-a-number
        // value through. A typed -3 becomes 0, and an unusable entry leaves the measure as it was.
        if (std::isfinite(value))
            WizardCabinet->*kMetricsFields[i].measure = std::clamp(value, 0.0f, kLargestCabinetDimension);
    }
    // The page has no field for this depth, so it follows the height: 4 gives 2. It comes after
    // the loop in order to use the clamped height.
    WizardCabinet->toeKickDepth = WizardCabinet->toeKickHeight / 2.0f;
    LineEditField doors(numDoorsText_);
    // A negative count becomes 0, and one above the limit becomes kMostCabinetDoors.
    WizardCabinet->doorCount = std::clamp(GetLongItem(&doors), 0, kMostCabinetDoors);
    WizardCabinet->drawersOn = includeDrawersButton_->isChecked() ? 1 : 0;
    WizardCabinet->backsplashOn = includeBackSplashButton_->isChecked() ? 1 : 0;
    WizardCabinet->trimStyle = trimStylePopUpButton_->currentData().toInt();
}

std::unique_ptr<AssistantPages> MakeCabinetAssistantPages() { return std::make_unique<CabinetAssistantPages>(); }

// The reset must precede the window, whose pages are filled from the working copy. The outcome is
// not tested, so CabinetChanged also runs after a cancel.
void ShowCabinetWizard()
{
    ResetWizardCabinet();
    ShowAssistantWindow();
    CabinetChanged();
}
