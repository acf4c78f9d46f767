// Widgets: the full build only.
#ifdef DOMISTO_TOOL_FRAME
#include "tools/flarion/fireplace_assistant.h"

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/readouts.h"
#include "shell/core/document.h"
#include "shell/core/document_controller.h"
#include "tools/common/assistant/assistant_table_source.h"
#include "tools/common/typed_length.h"
#include "tools/flarion/fireplace_assistant_rows.h"
#include "tools/flarion/fireplace_build.h"
#include "tools/flarion/fireplace_defaults.h"
#include "tools/flarion/fireplace_hub.h"
#include "tools/flarion/fireplace_state.h"
#include "tools/flarion/fireplace_window.h"
#include "ui_FireplaceAssistantPages.h"

#include <QButtonGroup>
#include <QCoreApplication>

#include <string>

namespace {

// Looks a text up in the "AssistantController" translation context. The row and face tables hold
// plain source strings that pass through here when shown; a text without a translation comes back
// unchanged.
QString Tr(const char* text) { return QCoreApplication::translate("AssistantController", text); }

// Gives the bare file name, to which showPicture adds the resource folder. Null means the style
// has no picture, and the caller has to test for it.
const char* PictureOfStyle(int style)
{
    switch (style) {
    case kSingleFireplace: return "SingleRoomFireplace.png";
    case kSplitFireplace: return "SplitRoomFireplace2.png";
    case kCornerFireplace: return "CornerFireplace.png";
    case kPeninsulaFireplace: return "PeninsulaFireplace.png";
    case kSplitSingleFireplace: return "SplitRoomFireplace1.png";
    default: return nullptr;
    }
}

// The range test holds as long as the five styles are numbered without gaps, from kSingleFireplace
// to kSplitSingleFireplace. A null state counts as having no style.
bool HasStyle(const FireplaceState* s)
{
    return s && s->style >= kSingleFireplace && s->style <= kSplitSingleFireplace;
}

QString Readout(float inches)
{
    std::string text;
    ConvertInchesToStr(inches, &text);
    return QString::fromStdString(text);
}

// The bytes stay in a local because the string view handed to the reader merely points into them;
// a view of a temporary would dangle. The size is passed along, so the reader gets exactly the cut
// text.
float TypedInches(const QVariant& value)
{
    const QByteArray text = TypedLengthText(value.toString());
    return ConvertStrToInches(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}

}  // namespace

QByteArray TypedLengthText(const QString& text)
{
    // Only what a field takes is read; the rest of a longer text is dropped
    // before the reader sees it.
    constexpr qsizetype kLongestTypedText = 254;
    // The limit is applied twice, to characters and then to bytes, because UTF-8 can take several
    // bytes for one character: 254 letters "ä" pass the first cut, become 508 bytes and are cut to
    // 254. The first cut also spares encoding a very long pasted text.
    return text.left(kLongestTypedText).toUtf8().left(kLongestTypedText);
}

// ---- style page ----

StylePageController::StylePageController(Ui::FireplaceAssistantPages& ui)
    : ui_(ui), styleButtons_(new QButtonGroup(ui.stylePageView))
{
    // Each button's id is a style number, counted up from kSingleFireplace in list order, which
    // lets selectedStyle return the checked id directly. Reordering the buttons or the style
    // constants changes which style a button picks.
    int style = kSingleFireplace;
    for (QRadioButton* cell : {ui.style1Button, ui.style2Button, ui.style3Button, ui.style4Button, ui.style5Button})
        styleButtons_->addButton(cell, style++);
    // A change of choice toggles two buttons, the one going off and the one coming on. Acting on
    // the checked one alone updates the picture once, when the new id can already be read.
    QObject::connect(styleButtons_, &QButtonGroup::idToggled, ui.stylePageView, [this](int, bool checked) {
        if (checked)
            styleButtonsChanged();
    });
}

QWidget* StylePageController::pageView() const { return ui_.stylePageView; }

void StylePageController::initializeControls()
{
    if (HasStyle(gCurFireplace))
        showPicture(gCurFireplace->style);
}

// With no button checked the group reports -1, which is no style and has no picture.
int16_t StylePageController::selectedStyle() const { return static_cast<int16_t>(styleButtons_->checkedId()); }

void StylePageController::styleButtonsChanged() { showPicture(selectedStyle()); }

// A style without a picture leaves the image shown before in place.
void StylePageController::showPicture(int style)
{
    if (const char* picture = PictureOfStyle(style))
        ui_.styleImageView->setPixmap(QPixmap(QStringLiteral(":/flarion/") + QString::fromLatin1(picture)));
}

// ---- measurement page ----

MeasurementPageController::MeasurementPageController(Ui::FireplaceAssistantPages& ui)
    : ui_(ui), source_(AssistantTableSource::attach(this, ui.measurementTable))
{
    // The activated and clicked signals come from the user, not from setCurrentIndex or
    // setChecked. So initializeControls and facePopUpButtonChanged can set these controls without
    // writing back into the fireplace.
    QObject::connect(ui.facePopUpButton, &QComboBox::activated, ui.measurementPageView,
                     [this](int) { facePopUpButtonChanged(); });
    QObject::connect(ui.includeHearthButton, &QCheckBox::clicked, ui.measurementPageView,
                     [this] { includeHearthButtonChanged(); });
    QObject::connect(ui.includeMantleButton, &QCheckBox::clicked, ui.measurementPageView,
                     [this] { includeMantleButtonChanged(); });
}

QWidget* MeasurementPageController::pageView() const { return ui_.measurementPageView; }

// Reads the face number stored with the menu entry. An empty menu has no data and yields -1, for
// which the list lookups return null.
int MeasurementPageController::selectedFace() const
{
    const QVariant tag = ui_.facePopUpButton->currentData();
    return tag.isValid() ? tag.toInt() : -1;
}

// Face 1 is the right side of a peninsula fireplace and the back of any other style; faces 0 and 2
// are front and left for all. Callers that may pass another number must test for null.
const QStringList* MeasurementPageController::labelsOfFace(int face) const
{
    const bool peninsula = gCurFireplace && gCurFireplace->style == kPeninsulaFireplace;
    switch (face) {
    case 0: return &frontFaceComponentArray_;
    case 1: return peninsula ? &rightFaceComponentArray_ : &backFaceComponentArray_;
    case 2: return &leftFaceComponentArray_;
    default: return nullptr;
    }
}

// Has to pick the same side as labelsOfFace for each face, or the table would show one side's
// labels beside another side's sizes.
const std::vector<float>* MeasurementPageController::valuesOfFace(int face) const
{
    const bool peninsula = gCurFireplace && gCurFireplace->style == kPeninsulaFireplace;
    switch (face) {
    case 0: return &frontFaceValueArray_;
    case 1: return peninsula ? &rightFaceValueArray_ : &backFaceValueArray_;
    case 2: return &leftFaceValueArray_;
    default: return nullptr;
    }
}

// Copies the sizes out of the fireplace in the order of MeasurementRows, the same order
// initializeControls uses for the labels, so row n of both lists is the same dimension. A row
// without a field shows as 0 and keeps the later rows in line.
void MeasurementPageController::fillValues(int face)
{
    std::vector<float>* values = valuesOfFace(face);
    if (!values || !gCurFireplace)
        return;
    values->clear();
    for (const AssistantRow& row : MeasurementRows(gCurFireplace->style, face)) {
        const float* field = FireplaceDimensionField(row.kind, row.index);
        values->push_back(field ? *field : 0.0f);
    }
}

void MeasurementPageController::initializeControls()
{
    // All four sides are emptied, not just those the style uses: after a change from peninsula to
    // another style, face 1 moves from the right lists to the back lists, and old entries would
    // otherwise remain.
    for (QStringList* labels : {&frontFaceComponentArray_, &backFaceComponentArray_, &leftFaceComponentArray_,
                                &rightFaceComponentArray_})
        labels->clear();
    for (std::vector<float>* values :
         {&frontFaceValueArray_, &backFaceValueArray_, &leftFaceValueArray_, &rightFaceValueArray_})
        values->clear();
    ui_.facePopUpButton->clear();
    if (gCurFireplace) {
        const std::span<const char* const> faces = MeasurementFaceTitles(gCurFireplace->style);
        // The face index goes into the menu entry as its data, where selectedFace finds it. The
        // lists cover faces 0 to 2, so a style may have at most three titles.
        for (std::size_t face = 0; face < faces.size(); ++face) {
            ui_.facePopUpButton->addItem(Tr(faces[face]), static_cast<int>(face));
            for (const AssistantRow& row : MeasurementRows(gCurFireplace->style, static_cast<int>(face)))
                labelsOfFace(static_cast<int>(face))->push_back(Tr(row.label));
            fillValues(static_cast<int>(face));
        }
        if (!faces.empty())
            ui_.facePopUpButton->setCurrentIndex(0);
        // Index 0 is the face just selected in the menu, so the boxes and the table describe the
        // same face.
        ui_.includeHearthButton->setChecked(gCurFireplace->hearthInclude[0] != 0);
        ui_.includeMantleButton->setChecked(gCurFireplace->mantleInclude[0] != 0);
    }
    // Also runs without a fireplace, when the row count is 0 and the table comes up empty.
    source_->reloadData();
}

int MeasurementPageController::numberOfRowsInTableView() const
{
    if (!gCurFireplace)
        return 0;
    const QStringList* labels = labelsOfFace(selectedFace());
    return labels ? static_cast<int>(labels->size()) : 0;
}

// An invalid value means an empty cell. Column 0 holds labels and column 1 sizes, and each is
// checked against its own list, so a short list gives a blank instead of a read past its end.
QVariant MeasurementPageController::objectValue(int column, int row) const
{
    const int face = selectedFace();
    const QStringList* labels = labelsOfFace(face);
    const std::vector<float>* values = valuesOfFace(face);
    if (!gCurFireplace || !labels || !values || row < 0)
        return {};
    if (column == 0 && row < labels->size())
        return labels->at(row);
    if (column == 1 && row < static_cast<int>(values->size()))
        return Readout((*values)[static_cast<std::size_t>(row)]);
    return {};
}

// Labels are fixed, so just column 1 takes input. The typed text becomes inches, goes into the
// fireplace itself and comes back to the table through updateAllValues, after validation.
void MeasurementPageController::setObjectValue(const QVariant& value, int column, int row)
{
    if (!gCurFireplace || column != 1)
        return;
    StoreMeasurementValue(selectedFace(), row, TypedInches(value));
    updateAllValues();
}

void MeasurementPageController::updateAllValues()
{
    const int face = selectedFace();
    ValidateMeasurementValues(face);
    // Validation and the joined sizes may reach the other faces' fields.
    for (int f = 0; f < kFireplaceFaces; ++f)
        fillValues(f);
    // The number of rows has not changed, so a repaint is enough and the table need not be
    // reloaded.
    ui_.measurementTable->viewport()->update();
}

void MeasurementPageController::facePopUpButtonChanged()
{
    if (!gCurFireplace)
        return;
    // The table's rows depend on the selected face, so it is reloaded before the boxes are set.
    // The range check below guards the per-face arrays against the -1 of an empty menu.
    source_->reloadData();
    const int face = selectedFace();
    if (face < 0 || face >= kFireplaceFaces)
        return;
    ui_.includeHearthButton->setChecked(gCurFireplace->hearthInclude[face] != 0);
    ui_.includeMantleButton->setChecked(gCurFireplace->mantleInclude[face] != 0);
}

// The flag belongs to the face now chosen in the menu, so each face keeps its own hearth setting
// while the user moves between them.
void MeasurementPageController::includeHearthButtonChanged()
{
    const int face = selectedFace();
    if (gCurFireplace && face >= 0 && face < kFireplaceFaces)
        gCurFireplace->hearthInclude[face] = ui_.includeHearthButton->isChecked() ? 1 : 0;
}

void MeasurementPageController::includeMantleButtonChanged()
{
    const int face = selectedFace();
    if (gCurFireplace && face >= 0 && face < kFireplaceFaces)
        gCurFireplace->mantleInclude[face] = ui_.includeMantleButton->isChecked() ? 1 : 0;
}

// ---- chimney page ----

ChimneyPageController::ChimneyPageController(Ui::FireplaceAssistantPages& ui)
    : ui_(ui), source_(AssistantTableSource::attach(this, ui.chimneyTable))
{
    QObject::connect(ui.includeChimneyButton, &QCheckBox::clicked, ui.chimneyPageView,
                     [this] { includeChimneyButtonChanged(); });
    QObject::connect(ui.includePrimaryPotButton, &QCheckBox::clicked, ui.chimneyPageView,
                     [this] { includePrimaryPotButtonChanged(); });
    QObject::connect(ui.includeSecondaryPotButton, &QCheckBox::clicked, ui.chimneyPageView,
                     [this] { includeSecondaryPotButtonChanged(); });
}

QWidget* ChimneyPageController::pageView() const { return ui_.chimneyPageView; }

void ChimneyPageController::initializeControls()
{
    chimneyComponentArray_.clear();
    chimneyValueArray_.clear();
    if (!gCurFireplace) {
        source_->reloadData();
        return;
    }
    const FireplaceState& s = *gCurFireplace;
    for (const AssistantRow& row : ChimneyRows(s.style))
        chimneyComponentArray_.push_back(Tr(row.label));
    // Values are read before the reload, so the table never pairs new labels with the previous
    // style's sizes.
    updateValueList();
    // The two split styles have a second pot with its own box, so the first box's caption names
    // the front face. The other styles hide the second box and use the general caption.
    switch (s.style) {
    case kSingleFireplace:
    case kCornerFireplace:
    case kPeninsulaFireplace:
        ui_.includePrimaryPotButton->setText(Tr("Include chimney pot"));
        ui_.includeSecondaryPotButton->setVisible(false);
        break;
    case kSplitFireplace:
    case kSplitSingleFireplace:
        ui_.includePrimaryPotButton->setText(Tr("Include chimney pot for front face"));
        ui_.includeSecondaryPotButton->setVisible(true);
        break;
    default: break;
    }
    source_->reloadData();
    ui_.includeChimneyButton->setChecked(s.chimneyInclude != 0);
    ui_.includePrimaryPotButton->setChecked(s.chimneyPotInclude[0] != 0);
    ui_.includeSecondaryPotButton->setChecked(s.chimneyPotInclude[1] != 0);
    // Setting the box from code sends no clicked signal, so the dependent controls have to be
    // enabled or disabled here by hand.
    enableChimneyControls(ui_.includeChimneyButton->isChecked());
}

void ChimneyPageController::updateValueList()
{
    chimneyValueArray_.clear();
    if (!gCurFireplace)
        return;
    for (const AssistantRow& row : ChimneyRows(gCurFireplace->style)) {
        const float* field = FireplaceDimensionField(row.kind, row.index);
        chimneyValueArray_.push_back(field ? *field : 0.0f);
    }
}

// Needs no test for a missing fireplace, because initializeControls empties the labels in that
// case.
int ChimneyPageController::numberOfRowsInTableView() const { return static_cast<int>(chimneyComponentArray_.size()); }

QVariant ChimneyPageController::objectValue(int column, int row) const
{
    if (!gCurFireplace || row < 0)
        return {};
    if (column == 0 && row < chimneyComponentArray_.size())
        return chimneyComponentArray_.at(row);
    if (column == 1 && row < static_cast<int>(chimneyValueArray_.size()))
        return Readout(chimneyValueArray_[static_cast<std::size_t>(row)]);
    return {};
}

void ChimneyPageController::setObjectValue(const QVariant& value, int column, int row)
{
    if (!gCurFireplace || column != 1)
        return;
    StoreChimneyValue(row, TypedInches(value));
    updateAllValues();
}

void ChimneyPageController::updateAllValues()
{
    if (!gCurFireplace)
        return;
    // Validation works on the fireplace and may change sizes other than the one typed, so the
    // whole list is read again afterwards.
    ValidateChimneyValues();
    updateValueList();
    ui_.chimneyTable->viewport()->update();
}

// The chimney box itself is left out, so that a chimney switched off can be switched on again.
void ChimneyPageController::enableChimneyControls(bool on)
{
    ui_.chimneyTable->setEnabled(on);
    ui_.includePrimaryPotButton->setEnabled(on);
    ui_.includeSecondaryPotButton->setEnabled(on);
}

// Switching the chimney off greys the pot boxes but leaves their flags alone, so the earlier
// choices return with it.
void ChimneyPageController::includeChimneyButtonChanged()
{
    if (!gCurFireplace)
        return;
    const bool on = ui_.includeChimneyButton->isChecked();
    gCurFireplace->chimneyInclude = on ? 1 : 0;
    enableChimneyControls(on);
}

void ChimneyPageController::includePrimaryPotButtonChanged()
{
    if (gCurFireplace)
        gCurFireplace->chimneyPotInclude[0] = ui_.includePrimaryPotButton->isChecked() ? 1 : 0;
}

void ChimneyPageController::includeSecondaryPotButtonChanged()
{
    if (gCurFireplace)
        gCurFireplace->chimneyPotInclude[1] = ui_.includeSecondaryPotButton->isChecked() ? 1 : 0;
}

// ---- the assistant ----

FireplaceAssistantPages::FireplaceAssistantPages()
    : container_(std::make_unique<QStackedWidget>()), ui_(std::make_unique<Ui::FireplaceAssistantPages>())
{
    // The widgets must exist before the controllers, which take them from ui_ in their
    // constructors; the page table in turn needs the views of finished controllers.
    ui_->setupUi(container_.get());
    intro_ = std::make_unique<IntroPageController>(ui_->introPageView);
    style_ = std::make_unique<StylePageController>(*ui_);
    measurement_ = std::make_unique<MeasurementPageController>(*ui_);
    chimney_ = std::make_unique<ChimneyPageController>(*ui_);
    finish_ = std::make_unique<FinishPageController>(ui_->finishPageView);
    pageTable_ = {
        {"Introduction", "Continue", intro_->pageView()},
        {"Fireplace Style", "Continue", style_->pageView()},
        {"Fireplace Measurements", "Continue", measurement_->pageView()},
        {"Chimney Measurements", "Continue", chimney_->pageView()},
        {"Finish", "Finish", finish_->pageView()},
    };
}

FireplaceAssistantPages::~FireplaceAssistantPages() = default;

QString FireplaceAssistantPages::windowTitle() const { return Tr("Fireplace Assistant"); }

void FireplaceAssistantPages::initializePages()
{
    style_->initializeControls();
    measurement_->initializeControls();
    chimney_->initializeControls();
}

// An unchanged style returns early, so going back and continuing with the same choice keeps the
// sizes already typed. A new style replaces them with its defaults.
void FireplaceAssistantPages::pageContinued()
{
    if (!gCurFireplace)
        return;
    const int16_t selected = style_->selectedStyle();
    if (gCurFireplace->style == selected)
        return;
    gCurFireplace->style = selected;
    // Defaults come before the two refills, because both pages copy their rows and sizes from the
    // fireplace.
    SetFireplaceStyleDefaults(gCurFireplace, selected);
    measurement_->initializeControls();
    chimney_->initializeControls();
}

void FireplaceAssistantPages::finish()
{
    if (!gCurFireplace)
        return;
    // The fireplace is built first and undo started after it, so the undo history begins with the
    // finished design.
    BuildFireplaceOfStyle(true);
    gFirePlugState.placementAngle = gCurFireplace->rotationAngle;
    InitializeUndo();
    if (QDVDocumentController* documents = QDVDocumentController::sharedDocumentController();
        documents && !documents->documents().empty()) {
        // A new design: changed, with nothing to undo and no file yet.
        QDVDocument* document = documents->documents().front();
        document->setFileName(QString());
        document->setDocumentEdited(true);
    }
    SetupBoxTabViewForCurrentFireplace();
    UpdateFireplaceDimensionControls();
}

// Cancelling keeps the fireplace record and marks it as having no style, so HasStyle can tell it
// from a chosen one.
void FireplaceAssistantPages::cancel()
{
    if (gCurFireplace)
        gCurFireplace->style = kNoFireplace;
}

std::unique_ptr<AssistantPages> MakeFireplaceAssistantPages() { return std::make_unique<FireplaceAssistantPages>(); }
#endif
