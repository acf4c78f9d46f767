#include "shell/inspectors/detail_panes.h"

#include "engine/model/builders.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/tracking/shape_trackers.h"
#include "engine/tracking/tracking_context.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPen>
#include <QRadioButton>
#include <QSpinBox>
#include <QWidget>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

constexpr int kPaneWidth = 260;
constexpr int kLargestLineWidth = 100;

struct LineStyleRow {
    const char* title;
    int32_t tag;
    std::initializer_list<double> dashes;  // on, off... in points; none: solid
};

// The previews' own dashes: what the list shows, not the plan's zoomed ones.
const LineStyleRow kLineStyles[] = {
    {"Style 1", 6, {}},
    {"Style 2", 7, {36, 3, 6, 3}},
    {"Style 3", 8, {30, 3, 6, 6, 6, 3}},
    {"Style 4", 9, {24, 6}},
    {"Style 5", 10, {12, 6}},
    {"Style 6", 13, {6, 7}},
    {"Style 7", 14, {18, 3, 6, 3, 24, 3, 6, 3}},
    {"Style 8", 12, {12, 6, 6, 6, 6, 6, 18, 6, 6, 6, 6}},
};

struct PatternRow {
    const char* title;
    int32_t tag;
};

const PatternRow kPatterns[] = {
    {"No fill", 0},          {"Solid background", 1}, {"Solid foreground", 2},
    {"Forward diagonal", 3}, {"Backward diagonal", 4}, {"Diagonal cross", 5},
    {"Horizontal", 6},       {"Vertical", 7},          {"Cross", 8},
};

struct DrawMethodRow {
    int16_t tool;
    const char* title;
    int32_t tag;
};

const DrawMethodRow kDrawMethods[] = {
    {kRectangleTool, "Rectangle from corner", 0}, {kRectangleTool, "Rectangle from center", 1},
    {kRectangleTool, "Square from corner", 2},    {kRectangleTool, "Square from center", 3},
    {kOvalTool, "Oval from corner", 4},           {kOvalTool, "Oval from center", 5},
    {kOvalTool, "Circle from corner", 6},         {kOvalTool, "Circle from center", 7},
    {kLineTool, "Line from endpoint", 8},         {kLineTool, "Line from center", 9},
    {kPolygonTool, "Closed polygon", 10},         {kPolygonTool, "Open polygon", 11},
    {kArcTool, "Unconstrained arc", 12},          {kArcTool, "Quarter circular arc", 13},
    {kCurveTool, "Closed curve", 14},             {kCurveTool, "Open curve", 15},
};

}  // namespace

QImage LineStyleImage(int32_t tag)
{
    for (const LineStyleRow& row : kLineStyles) {
        if (row.tag != tag)
            continue;
        QImage image(84, 12, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        QPen pen(Qt::black, 1.0);
        pen.setCapStyle(Qt::FlatCap);
        if (row.dashes.size() != 0)
            pen.setDashPattern(QList<qreal>(row.dashes.begin(), row.dashes.end()));
        painter.setPen(pen);
        painter.drawLine(QPointF(0.0, 5.5), QPointF(83.0, 5.5));
        return image;
    }
    return {};
}

void LoadPatternItems(QComboBox* popUp)
{
    popUp->clear();
    for (const PatternRow& row : kPatterns)
        popUp->addItem(PaneBase::Tr(row.title), row.tag);
}

void LoadLineStyleItems(QComboBox* popUp)
{
    popUp->clear();
    popUp->setIconSize(QSize(84, 12));
    for (const LineStyleRow& row : kLineStyles)
        popUp->addItem(QIcon(QPixmap::fromImage(LineStyleImage(row.tag))), PaneBase::Tr(row.title), row.tag);
}

void SelectItemWithTag(QComboBox* popUp, int32_t tag) { popUp->setCurrentIndex(popUp->findData(tag)); }

DetailTool1InspectorController::DetailTool1InspectorController() : PaneBase("DetailTool1Inspector")
{
    drawMethodPopUpButton = new QComboBox(view());
    drawMethodPopUpButton->setObjectName(QStringLiteral("drawMethodPopUpButton"));
    patternPopUpButton = new QComboBox(view());
    patternPopUpButton->setObjectName(QStringLiteral("patternPopUpButton"));
    LoadPatternItems(patternPopUpButton);
    lineStylePopUpButton = new QComboBox(view());
    lineStylePopUpButton->setObjectName(QStringLiteral("lineStylePopUpButton"));
    LoadLineStyleItems(lineStylePopUpButton);
    lineWidthText = addField("lineWidthText", FieldKind::kNumber, FieldRange{0.0, kLargestLineWidth, true}, [] {
        const DocState* s = CurrentDocState();
        return s ? static_cast<float>(s->penWidth) : 1.0f;
    });
    lineWidthStepper = new QSpinBox(view());
    lineWidthStepper->setObjectName(QStringLiteral("lineWidthStepper"));
    lineWidthStepper->setRange(0, kLargestLineWidth);
    editLevelButtons = new QButtonGroup(this);
    auto* levels = new QHBoxLayout;
    const char* const kLevels[] = {"Shape", "Points"};
    for (int tag = 0; tag < 2; ++tag) {
        auto* cell = new QRadioButton(Tr(kLevels[tag]), view());
        cell->setObjectName(QStringLiteral("editLevelButton%1").arg(tag));
        editLevelButtons->addButton(cell, tag);
        levels->addWidget(cell);
    }
    displayDimsButton = new QCheckBox(Tr("Display Dimensions"), view());
    displayDimsButton->setObjectName(QStringLiteral("displayDimsButton"));

    auto* form = new QFormLayout(view());
    form->addRow(Tr("Draw:"), drawMethodPopUpButton);
    form->addRow(Tr("Pattern:"), patternPopUpButton);
    form->addRow(Tr("Line Style:"), lineStylePopUpButton);
    auto* width = new QHBoxLayout;
    width->addWidget(lineWidthText);
    width->addWidget(lineWidthStepper);
    form->addRow(Tr("Line Width:"), width);
    form->addRow(Tr("Edit:"), levels);
    form->addRow(displayDimsButton);
    view()->resize(kPaneWidth, view()->sizeHint().height());

    connect(drawMethodPopUpButton, &QComboBox::activated, this, [this] { changeDrawMethodPopUpButton(); });
    connect(patternPopUpButton, &QComboBox::activated, this, [this] { changePatternPopUpButton(); });
    connect(lineStylePopUpButton, &QComboBox::activated, this, [this] { changeLineStylePopUpButton(); });
    connect(lineWidthStepper, &QSpinBox::valueChanged, this, [this] {
        if (!filling_)
            changeLineWidthStepper();
    });
    connect(editLevelButtons, &QButtonGroup::idClicked, this, [this](int tag) { changeEditLevelButtons(tag); });
    connect(displayDimsButton, &QCheckBox::clicked, this, [this] { changeDisplayDimsButton(); });
}

int32_t* DetailTool1InspectorController::rememberedMethod()
{
    switch (gCurTool) {
    case kRectangleTool: return &rectangleDrawMethod;
    case kOvalTool: return &ovalDrawMethod;
    case kLineTool: return &lineDrawMethod;
    case kPolygonTool: return &polygonDrawMethod;
    case kArcTool: return &arcDrawMethod;
    case kCurveTool: return &splineDrawMethod;
    default: return nullptr;
    }
}

void DetailTool1InspectorController::loadDrawMethodItemsAndSelect()
{
    drawMethodPopUpButton->clear();
    for (const DrawMethodRow& row : kDrawMethods) {
        if (row.tool == gCurTool)
            drawMethodPopUpButton->addItem(Tr(row.title), row.tag);
    }
    if (const int32_t* method = rememberedMethod())
        SelectItemWithTag(drawMethodPopUpButton, *method);
}

void DetailTool1InspectorController::updateToolProperties()
{
    const DocState* s = CurrentDocState();
    if (!s)
        return;
    filling_ = true;
    loadDrawMethodItemsAndSelect();
    SelectItemWithTag(patternPopUpButton, gPattern);
    SelectItemWithTag(lineStylePopUpButton, s->penStyle);
    showValue(*field(lineWidthText), s->penWidth);
    lineWidthStepper->setValue(s->penWidth);
    if (QAbstractButton* cell = editLevelButtons->button(s->detailEditLevel))
        cell->setChecked(true);
    displayDimsButton->setChecked((s->detailDisplayDims & 1) == 0);
    bool pattern = true;
    switch (gCurTool) {
    case kLineTool:
    case kArcTool: pattern = false; break;
    case kPolygonTool: pattern = gClosePolyTool != 0; break;
    case kCurveTool: pattern = gCloseSplineTool != 0; break;
    default: break;
    }
    patternPopUpButton->setEnabled(pattern);
    displayDimsButton->setEnabled(gCurTool != kOvalTool && gCurTool != kArcTool && gCurTool != kCurveTool);
    filling_ = false;
}

void DetailTool1InspectorController::changeDrawMethodPopUpButton()
{
    int32_t* method = rememberedMethod();
    if (!CurrentDocState() || !method || drawMethodPopUpButton->currentIndex() < 0)
        return;
    const int32_t tag = drawMethodPopUpButton->currentData().toInt();
    *method = tag;
    ApplyShapeDrawMethod(tag);
    if (gCurTool == kPolygonTool)
        patternPopUpButton->setEnabled(gClosePolyTool != 0);
    else if (gCurTool == kCurveTool)
        patternPopUpButton->setEnabled(gCloseSplineTool != 0);
}

void DetailTool1InspectorController::changePatternPopUpButton()
{
    if (CurrentDocState() && patternPopUpButton->currentIndex() >= 0)
        gPattern = static_cast<int16_t>(patternPopUpButton->currentData().toInt());
}

void DetailTool1InspectorController::changeLineStylePopUpButton()
{
    if (DocState* s = CurrentDocState(); s && lineStylePopUpButton->currentIndex() >= 0)
        s->penStyle = static_cast<int16_t>(lineStylePopUpButton->currentData().toInt());
}

void DetailTool1InspectorController::changeLineWidthStepper()
{
    DocState* s = CurrentDocState();
    if (!s)
        return;
    s->penWidth = static_cast<int16_t>(lineWidthStepper->value());
    showValue(*field(lineWidthText), s->penWidth);
}

void DetailTool1InspectorController::acceptValue(Field& f, float value)
{
    DocState* s = CurrentDocState();
    if (!s || f.edit != lineWidthText)
        return;
    const int whole = static_cast<int>(std::trunc(value));
    s->penWidth = static_cast<int16_t>(whole);
    filling_ = true;
    lineWidthStepper->setValue(whole);
    filling_ = false;
    showValue(f, static_cast<float>(whole));
}

void DetailTool1InspectorController::changeEditLevelButtons(int tag)
{
    if (DocState* s = CurrentDocState())
        s->detailEditLevel = tag;
}

void DetailTool1InspectorController::changeDisplayDimsButton()
{
    if (DocState* s = CurrentDocState())
        s->detailDisplayDims = displayDimsButton->isChecked() ? (s->detailDisplayDims & ~1) : (s->detailDisplayDims | 1);
}
