#include "shell/inspectors/site_panes.h"

#include "engine/construct3d/fences.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/rebuild_3d.h"
#include "engine/model/render_hooks.h"
#include "engine/model/shell_services.h"
#include "engine/model/smoothing.h"
#include "engine/tracking/path_trackers.h"
#include "shell/inspectors/detail_panes.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

constexpr int kPaneWidth = 260;

// Custom fence sizes only need to be more than nothing; the piece limit
// keeps the small ones from flooding the builder.
constexpr FieldRange kFenceSizeRange{0.0, 10000.0};
constexpr FieldRange kPathWidthRange{0.01, 10000.0};
constexpr FieldRange kFoundationSizeRange{0.01, 51.0};
constexpr FieldRange kGateLengthRange{35.99, 361.0};

// Rebuilds an object whose look changed and tells the 3D view.
void Rebuilt(Objex* o)
{
    Rebuild3D(o, Rebuild3DReason::kCommand);
    gRenderHooks.ObjectChanged3D(o);
}

// The curved and straight cells of a path or edging style matrix.
QButtonGroup* AddSideStyleCells(QWidget* view, QObject* owner, const char* name, QLayout* layout)
{
    auto* cells = new QButtonGroup(owner);
    const std::pair<int32_t, const char*> kCells[] = {{kCurvedSidesStyle, "Curved Sides"},
                                                      {kStraightSidesStyle, "Straight Sides"}};
    for (const auto& [tag, title] : kCells) {
        auto* cell = new QRadioButton(PaneBase::Tr(title), view);
        cell->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(name)).arg(tag));
        cells->addButton(cell, tag);
        layout->addWidget(cell);
    }
    return cells;
}

// Shows the first object's style and none once a later one differs.
void FillStyleCells(QButtonGroup* cells, int style, bool first)
{
    if (first)
        SelectCellWithTag(cells, style);
    else if (cells->checkedId() != style)
        SelectCellWithTag(cells, -1);
}

}  // namespace

// ---- fences ----

FenceInspectorController::FenceInspectorController()
    : ObjectSizePane("FenceInspector", kFenceObj, kFenceSizeRange,
                     {{"spanLengthText", "Span Length:", &Objex::param1, &DocState::setting289,
                       "Custom Fence Span Length"},
                      {"spanHeightText", "Span Height:", &Objex::param2, &DocState::setting290,
                       "Custom Fence Span Height"},
                      {"postWidthText", "Post Width:", &Objex::param4, &DocState::setting291,
                       "Custom Fence Post Width"},
                      {"postHeightText", "Post Height:", &Objex::param3, &DocState::setting292,
                       "Custom Fence Post Height"},
                      {"gateHeightText", "Gate Height:", &Objex::param5, &DocState::setting293,
                       "Custom Fence Gate Height"}},
                     false),
      stylePopUpButton(new QComboBox(view())), spanLengthText(sizeText(0)), spanHeightText(sizeText(1)),
      postWidthText(sizeText(2)), postHeightText(sizeText(3)), gateHeightText(sizeText(4))
{
    stylePopUpButton->setObjectName(QStringLiteral("stylePopUpButton"));
    const std::pair<const char*, int32_t> kStyles[] = {{"Privacy Fence", kPrivacyFenceStyle},
                                                       {"Picket Fence", kPicketFenceStyle},
                                                       {"Ranch Fence", kRanchFenceStyle},
                                                       {"Rail Fence", kRailFenceStyle}};
    for (const auto& [title, tag] : kStyles)
        stylePopUpButton->addItem(Tr(title), tag);
    stylePopUpButton->insertSeparator(stylePopUpButton->count());
    stylePopUpButton->addItem(Tr("Custom Fence"), kCustomFenceStyle);
    form()->insertRow(0, Tr("Style:"), stylePopUpButton);
    view()->resize(kPaneWidth, view()->sizeHint().height());
    connect(stylePopUpButton, &QComboBox::activated, this, [this] { changeStylePopUpButton(); });
}

void FenceInspectorController::enableSizes(bool enabled)
{
    for (QLineEdit* edit : {spanLengthText, spanHeightText, postWidthText, postHeightText, gateHeightText})
        edit->setEnabled(enabled);
}

void FenceInspectorController::updatePropertiesForObject(Objex* o, bool init)
{
    const DocState* s = CurrentDocState();
    if (!s)
        return;
    if (!o) {
        SelectItemWithTag(stylePopUpButton, s->fenceStyle);
        enableSizes(s->fenceStyle == kCustomFenceStyle);
    } else if (o->type == kFenceObj) {
        if (init) {
            SelectItemWithTag(stylePopUpButton, o->textureID);
            enableSizes(o->textureID == kCustomFenceStyle);
        } else if (stylePopUpButton->currentData().toInt() != o->textureID) {
            stylePopUpButton->setCurrentIndex(-1);
            enableSizes(false);
        }
    }
    ObjectSizePane::updatePropertiesForObject(o, init);
}

void FenceInspectorController::changeStylePopUpButton()
{
    DocState* s = CurrentDocState();
    if (!s || stylePopUpButton->currentIndex() < 0)
        return;
    const int32_t tag = stylePopUpButton->currentData().toInt();
    enableSizes(tag == kCustomFenceStyle);
    bool changed = false;
    for (Objex* fence : SelectedTopLevelObjects(kFenceObj)) {
        if (fence->textureID == tag)
            continue;
        fence->textureID = tag;
        Rebuilt(fence);
        changed = true;
    }
    FinishEdit(changed, "Fence Style");
    s->fenceStyle = static_cast<int16_t>(tag);
}

bool FenceInspectorController::takesSizes(const Objex* fence) const { return fence->textureID == kCustomFenceStyle; }

bool FenceInspectorController::sizeFits(const SizeRow& row, float value) const
{
    // Only the span length and the post width set how many pieces a section
    // takes.
    if (row.member != &Objex::param1 && row.member != &Objex::param4)
        return true;
    for (const Objex* fence : sizedObjects()) {
        const float span = row.member == &Objex::param1 ? value : fence->param1;
        const float post = row.member == &Objex::param4 ? value : fence->param4;
        if (CustomFencePieceCount(fence, span, post) > kMostCustomFencePieces)
            return false;
    }
    return true;
}

// ---- the gate tool ----

GateToolInspectorController::GateToolInspectorController() : PaneBase("GateToolInspector")
{
    gateLengthText = addField("gateLengthText", FieldKind::kLength, kGateLengthRange, [] {
        const DocState* s = CurrentDocState();
        return s ? s->gateWidth : 0.0f;
    });
    auto* form = new QFormLayout(view());
    form->addRow(Tr("Gate Length:"), gateLengthText);
    view()->resize(kPaneWidth, view()->sizeHint().height());
}

void GateToolInspectorController::updateToolProperties()
{
    if (const DocState* s = CurrentDocState())
        showValue(*field(gateLengthText), s->gateWidth);
}

void GateToolInspectorController::acceptValue(Field& f, float value)
{
    // A default of the tool only: nothing drawn changes, nothing to undo.
    if (DocState* s = CurrentDocState()) {
        s->gateWidth = value;
        showValue(f, value);
    }
}

// ---- pathways ----

PathwayInspectorController::PathwayInspectorController()
    : ObjectSizePane("PathwayInspector", kPathwayObj, kPathWidthRange,
                     {{"pathWidthText", "Width:", &Objex::penWidth, &DocState::pathWidth, "Pathway Width"}}),
      pathWidthText(sizeText(0))
{
    auto* cells = new QVBoxLayout;
    pathStyleButtons = AddSideStyleCells(view(), this, "pathStyleButton", cells);
    form()->addRow(Tr("Style:"), cells);
    view()->resize(kPaneWidth, view()->sizeHint().height());
    connect(pathStyleButtons, &QButtonGroup::idClicked, this, [this](int tag) { pathStyleButtonsChanged(tag); });
}

void PathwayInspectorController::updatePropertiesForObject(Objex* o, bool init)
{
    const DocState* s = CurrentDocState();
    if (!s)
        return;
    if (!o)
        SelectCellWithTag(pathStyleButtons, s->pathStyle);
    else if (o->type == kPathwayObj)
        FillStyleCells(pathStyleButtons, static_cast<int>(o->optionValue), init);
    ObjectSizePane::updatePropertiesForObject(o, init);
}

void PathwayInspectorController::pathStyleButtonsChanged(int tag)
{
    DocState* s = CurrentDocState();
    if (!s)
        return;
    bool changed = false;
    for (Objex* path : SelectedTopLevelObjects(kPathwayObj)) {
        if (path->optionValue == tag)
            continue;
        path->optionValue = tag;
        Rebuilt(path);
        changed = true;
    }
    FinishEdit(changed, "Pathway Style", s->pathStyle != tag);
    s->pathStyle = static_cast<int16_t>(tag);
}

// ---- edgings ----

EdgingInspectorController::EdgingInspectorController() : PaneBase("EdgingInspector")
{
    auto* cells = new QVBoxLayout(view());
    edgingStyleButtons = AddSideStyleCells(view(), this, "edgingStyleButton", cells);
    view()->resize(kPaneWidth, view()->sizeHint().height());
    connect(edgingStyleButtons, &QButtonGroup::idClicked, this, [this](int tag) { edgingStyleButtonsChanged(tag); });
}

void EdgingInspectorController::updatePropertiesForObject(Objex* o, bool init)
{
    if (!CurrentDocState())
        return;
    if (!o)
        SelectCellWithTag(edgingStyleButtons, gEdgingStyleFlag);
    else if (o->type == kEdgingObj)
        FillStyleCells(edgingStyleButtons, static_cast<int>(o->optionValue), init);
}

void EdgingInspectorController::edgingStyleButtonsChanged(int tag)
{
    if (!CurrentDocState())
        return;
    bool changed = false;
    for (Objex* edging : SelectedTopLevelObjects(kEdgingObj)) {
        if (edging->optionValue == tag)
            continue;
        edging->optionValue = tag;
        if (tag == kCurvedSidesStyle)
            SmoothObject(edging);
        else
            UnsmoothObject(edging);
        Rebuilt(edging);
        changed = true;
    }
    FinishEdit(changed, "Edging Style", gEdgingStyleFlag != tag);
    gEdgingStyleFlag = static_cast<uint8_t>(tag);
}

// ---- foundation beams and piers ----

StiffenerBeamInspectorController::StiffenerBeamInspectorController()
    : ObjectSizePane("StiffenerBeamInspector", kStiffenerBeamObj, kFoundationSizeRange,
                     {{"beamWidthText", "Width:", &Objex::param4, &DocState::stiffenerBeamWidth,
                       "Foundation Beam Width"},
                      {"beamDepthText", "Depth:", &Objex::param3, &DocState::stiffenerBeamDepth,
                       "Foundation Beam Depth"}}),
      beamWidthText(sizeText(0)), beamDepthText(sizeText(1))
{
}

FoundationPierInspectorController::FoundationPierInspectorController()
    : ObjectSizePane("FoundationPierInspector", kPierObj, kFoundationSizeRange,
                     {{"pierDiameterText", "Diameter:", &Objex::param1, &DocState::pierDiameter,
                       "Foundation Pier Diameter"}}),
      pierDiameterText(sizeText(0))
{
}
