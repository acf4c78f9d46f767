/*
 * Lets the user set the look of 2D shapes, both for shapes still to be drawn and for those already
 * selected. The tool pane writes its choices to the document's settings and a few globals, while
 * the shape pane writes to the selected shapes, calls FinishEdit and then stores the choice as the
 * default too, so each pane picks up what the other last set. Both build their controls through
 * MakeDetailLook and address pop-up rows and radio cells by tag rather than by position. Because a
 * spin box also signals when code sets it, filling_ must be true around such calls, or a fill
 * would act as an edit. The shape pane also offers conversions that fit the whole selection and
 * applies the chosen one to the shapes one after another.
 */
#include "shell/inspectors/detail_panes.h"

#include "engine/model/builders.h"
#include "engine/model/conversion.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/plan/hatch_patterns.h"
#include "engine/tracking/shape_trackers.h"
#include "engine/tracking/tracking_context.h"
#include "shell/core/event_handler.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QWidget>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

constexpr int kPaneWidth = 260;
// The width field and its stepper take the same upper limit, so the stepper can show any whole
// width the field lets through.
constexpr int kLargestLineWidth = 100;
constexpr int kFewestSides = 3;
constexpr int kMostSides = 100;

struct LineStyleRow {
    const char* title;
    int32_t tag;  // the plan's pen style, whose row holds the picture's dashes
};

// Tags are not in row order: "Style 6" is 13 and "Style 8" is 12. A row's position must never be
// used as a pen style; go through the tag.
const LineStyleRow kLineStyles[] = {
    {"Style 1", 6},  {"Style 2", 7},  {"Style 3", 8},  {"Style 4", 9},
    {"Style 5", 10}, {"Style 6", 13}, {"Style 7", 14}, {"Style 8", 12},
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

// Tags run through all tools without repeating, so a tag alone tells the method. The pop-up shows
// only the rows of the current tool: for the oval tool these are tags 4 to 7.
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

// The controls of a shape's look, the same in the tool panes and the shape
// pane: pattern and line-style pop-ups, width stepper beside the width
// field, edit-level cells and the dimension box, laid out in that order.
struct DetailLook {
    QComboBox* pattern;
    QComboBox* lineStyle;
    QSpinBox* stepper;
    QButtonGroup* levels;
    QCheckBox* dims;
};

DetailLook MakeDetailLook(QWidget* view, QObject* owner, QLineEdit* widthText, QFormLayout* form)
{
    // The width field is passed in because a pane makes it with its own addField; the other
    // controls are made here. The struct only carries the pointers back: Qt deletes the widgets
    // with the view and the button group with its owner.
    DetailLook look{};
    look.pattern = new QComboBox(view);
    look.pattern->setObjectName(QStringLiteral("patternPopUpButton"));
    LoadPatternItems(look.pattern);
    look.lineStyle = new QComboBox(view);
    look.lineStyle->setObjectName(QStringLiteral("lineStylePopUpButton"));
    LoadLineStyleItems(look.lineStyle);
    look.stepper = new QSpinBox(view);
    look.stepper->setObjectName(QStringLiteral("lineWidthStepper"));
    look.stepper->setRange(0, kLargestLineWidth);
    look.levels = new QButtonGroup(owner);
    auto* levels = new QHBoxLayout;
    const char* const kLevels[] = {"Shape", "Points"};
    // The tag is also the stored edit level: 0 edits the shape as a whole, 1 its points.
    for (int tag = 0; tag < 2; ++tag) {
        auto* cell = new QRadioButton(PaneBase::Tr(kLevels[tag]), view);
        cell->setObjectName(QStringLiteral("editLevelButton%1").arg(tag));
        look.levels->addButton(cell, tag);
        levels->addWidget(cell);
    }
    look.dims = new QCheckBox(PaneBase::Tr("Display Dimensions"), view);
    look.dims->setObjectName(QStringLiteral("displayDimsButton"));
    form->addRow(PaneBase::Tr("Pattern:"), look.pattern);
    form->addRow(PaneBase::Tr("Line Style:"), look.lineStyle);
    auto* width = new QHBoxLayout;
    width->addWidget(widthText);
    width->addWidget(look.stepper);
    form->addRow(PaneBase::Tr("Line Width:"), width);
    form->addRow(PaneBase::Tr("Edit:"), levels);
    form->addRow(look.dims);
    return look;
}

}  // namespace

QImage LineStyleImage(int32_t tag)
{
    for (const LineStyleRow& row : kLineStyles) {
        const PenStyleRow* style = FindPenStyle(static_cast<int16_t>(row.tag));
        // An unknown tag, or one without a pen style, falls through to the null image at the end,
        // and the pop-up row then has no picture.
        if (row.tag != tag || !style)
            continue;
        QImage image(84, 12, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        QPen pen(Qt::black, 1.0);
        ApplyDashesToPen(style->picture, 0.0f, &pen);
        painter.setPen(pen);
        // The image is 12 pixels high, and y = 5.5 is the middle of pixel row 5, so the one-pixel
        // line falls on a single row.
        painter.drawLine(QPointF(0.0, 5.5), QPointF(83.0, 5.5));
        return image;
    }
    return {};
}

void LoadPatternItems(QComboBox* popUp)
{
    // Emptying first lets the function be called again without doubling the rows. Each row carries
    // its tag as item data, which SelectItemWithTag searches.
    popUp->clear();
    for (const PatternRow& row : kPatterns)
        popUp->addItem(PaneBase::Tr(row.title), row.tag);
}

void LoadLineStyleItems(QComboBox* popUp)
{
    popUp->clear();
    // Matches the size of the pictures; with a smaller icon size Qt would scale them down and the
    // dashes would no longer look as they do in the plan.
    popUp->setIconSize(QSize(84, 12));
    for (const LineStyleRow& row : kLineStyles)
        popUp->addItem(QIcon(QPixmap::fromImage(LineStyleImage(row.tag))), PaneBase::Tr(row.title), row.tag);
}

// findData gives -1 for a tag that is not in the list, which leaves the pop-up blank. The handlers
// test for that index before they read a tag.
void SelectItemWithTag(QComboBox* popUp, int32_t tag) { popUp->setCurrentIndex(popUp->findData(tag)); }

void SelectCellWithTag(QButtonGroup* cells, int tag)
{
    // An exclusive group keeps one cell on.
    cells->setExclusive(false);
    // A tag that no cell has, such as -1, turns them all off; the shape pane uses this for shapes
    // with different levels. That is possible only while the group is not exclusive.
    for (QAbstractButton* cell : cells->buttons())
        cell->setChecked(cells->id(cell) == tag);
    cells->setExclusive(true);
}

DetailTool1InspectorController::DetailTool1InspectorController(const char* interfaceName, Kind kind)
    : PaneBase(interfaceName), kind_(kind)
{
    // Made for every kind of pane and merely hidden where unused, since
    // loadDrawMethodItemsAndSelect fills it without asking for the kind.
    drawMethodPopUpButton = new QComboBox(view());
    drawMethodPopUpButton->setObjectName(QStringLiteral("drawMethodPopUpButton"));
    lineWidthText = addField("lineWidthText", FieldKind::kNumber, FieldRange{0.0, kLargestLineWidth, true}, [] {
        // The document is looked up at each call, with a width of 1 when there is none, so the
        // pane can exist before a document does.
        const DocState* s = CurrentDocState();
        return s ? static_cast<float>(s->penWidth) : 1.0f;
    });
    auto* form = new QFormLayout(view());
    if (kind == kWithSides) {
        drawMethodPopUpButton->hide();
        // Fewer than three sides make no shape (none divides by zero).
        multigonSidesText = addField("multigonSidesText", FieldKind::kNumber,
                                     FieldRange{kFewestSides, kMostSides, true}, [] {
                                         const DocState* s = CurrentDocState();
                                         return s ? static_cast<float>(s->multigonSides) : 6.0f;
                                     });
        multigonSidesStepper = new QSpinBox(view());
        multigonSidesStepper->setObjectName(QStringLiteral("multigonSidesStepper"));
        multigonSidesStepper->setRange(kFewestSides, kMostSides);
        auto* sides = new QHBoxLayout;
        sides->addWidget(multigonSidesText);
        sides->addWidget(multigonSidesStepper);
        form->addRow(Tr("Sides:"), sides);
        connect(multigonSidesStepper, &QSpinBox::valueChanged, this, [this](int value) {
            // valueChanged also fires when updateToolProperties or acceptValue sets the stepper.
            // Without the filling_ test those calls would come back here and write the setting
            // again.
            DocState* s = CurrentDocState();
            if (filling_ || !s)
                return;
            s->multigonSides = static_cast<int16_t>(value);
            showValue(*field(multigonSidesText), value);
        });
    } else if (kind == kWithDrawMethods) {
        form->addRow(Tr("Draw:"), drawMethodPopUpButton);
    } else {
        drawMethodPopUpButton->hide();
    }
    // Called after the sides or draw row has been added, which puts that row above the common
    // ones.
    const DetailLook look = MakeDetailLook(view(), this, lineWidthText, form);
    patternPopUpButton = look.pattern;
    lineStylePopUpButton = look.lineStyle;
    lineWidthStepper = look.stepper;
    editLevelButtons = look.levels;
    displayDimsButton = look.dims;
    if (kind == kStyleOnly) {
        // The rows are only hidden. Their controls still exist, so updateToolProperties can fill
        // them without a special case.
        form->setRowVisible(patternPopUpButton, false);
        form->setRowVisible(displayDimsButton, false);
    }
    view()->resize(kPaneWidth, view()->sizeHint().height());

    // activated comes only from the user, so filling this pop-up needs no guard; the steppers'
    // valueChanged does.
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
    // Gives a pointer so that the same lookup serves reading and writing. Each of these tools
    // keeps its own last method; for any other tool the result is null, which callers must test.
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
    // The list depends on gCurTool, so it is rebuilt at each update. A tool without rows in the
    // table leaves it empty, and changeDrawMethodPopUpButton then returns early.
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
    // Stays true for the whole fill because two steppers are set below. There is no return before
    // the matching reset at the end.
    filling_ = true;
    // The sides field exists only in the pane built with sides, so its pointer also tells whether
    // there is anything to fill.
    if (multigonSidesText) {
        showValue(*field(multigonSidesText), s->multigonSides);
        multigonSidesStepper->setValue(s->multigonSides);
    }
    loadDrawMethodItemsAndSelect();
    // The pattern comes from a global, while line style and width come from the document's
    // settings.
    SelectItemWithTag(patternPopUpButton, gPattern);
    SelectItemWithTag(lineStylePopUpButton, s->penStyle);
    showValue(*field(lineWidthText), s->penWidth);
    lineWidthStepper->setValue(s->penWidth);
    SelectCellWithTag(editLevelButtons, s->detailEditLevel);
    // Bit 0 is a "hide" bit, so the box is ticked when it is clear: 0 shows dimensions, 1 hides
    // them.
    displayDimsButton->setChecked((s->detailDisplayDims & 1) == 0);
    bool pattern = true;
    // A pattern needs an enclosed area: lines and arcs never have one, polygons and curves only
    // when their tool draws closed shapes.
    switch (gCurTool) {
    case kLineTool:
    case kArcTool: pattern = false; break;
    case kPolygonTool: pattern = gClosePolyTool != 0; break;
    case kCurveTool: pattern = gCloseSplineTool != 0; break;
    default: break;
    }
    // The multigon pane keeps its controls enabled.
    if (kind_ == kWithDrawMethods) {
        patternPopUpButton->setEnabled(pattern);
        displayDimsButton->setEnabled(gCurTool != kOvalTool && gCurTool != kArcTool && gCurTool != kCurveTool);
    }
    filling_ = false;
}

void DetailTool1InspectorController::changeDrawMethodPopUpButton()
{
    int32_t* method = rememberedMethod();
    // Without a remembered method the current tool has no draw methods, and an index of -1 has no
    // tag to read.
    if (!CurrentDocState() || !method || drawMethodPopUpButton->currentIndex() < 0)
        return;
    const int32_t tag = drawMethodPopUpButton->currentData().toInt();
    *method = tag;
    // The method is applied before the closed flags are read below, so the pattern pop-up follows
    // the method just chosen and not the previous one.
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
    // Goes to the setting alone; shapes already drawn are not touched and no undo step is made.
    s->penWidth = static_cast<int16_t>(lineWidthStepper->value());
    showValue(*field(lineWidthText), s->penWidth);
}

void DetailTool1InspectorController::acceptValue(Field& f, float value)
{
    DocState* s = CurrentDocState();
    if (s && f.edit == multigonSidesText) {
        s->multigonSides = static_cast<int16_t>(value);
        // The stepper is set under filling_, so its signal does not write the value a second time.
        filling_ = true;
        multigonSidesStepper->setValue(s->multigonSides);
        filling_ = false;
        showValue(f, s->multigonSides);
        return;
    }
    if (!s || f.edit != lineWidthText)
        return;
    // The tool's width is whole and the fraction is cut, not rounded: 2.7 becomes 2. Field,
    // stepper and setting all take that same number.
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
    // Ticking clears the hide bit and unticking sets it; the other bits of detailDisplayDims are
    // kept.
    if (DocState* s = CurrentDocState())
        s->detailDisplayDims = displayDimsButton->isChecked() ? (s->detailDisplayDims & ~1) : (s->detailDisplayDims | 1);
}

// ---- the 2D shape pane ----

namespace {

constexpr int32_t kSwitchConnector = 112;
constexpr int32_t kHideDimensionsBit = 1;
constexpr int32_t kConvertToEdging = 10069;

std::vector<Objex*> SelectedShapes() { return PaneBase::SelectedTopLevelObjects(kDetailShapeObj); }

bool Curved(const Objex* shape)
{
    // Exact test against zero on both handles: a single nonzero component at any point makes the
    // whole shape count as curved.
    for (const Poinz* p = shape->firstPoint; p; p = p->next) {
        const Vector3& a = p->inTangent;
        const Vector3& b = p->outTangent;
        if (a.x != 0 || a.y != 0 || a.z != 0 || b.x != 0 || b.y != 0 || b.z != 0)
            return true;
    }
    return false;
}

int PointCount(const Objex* shape)
{
    int count = 0;
    for (const Poinz* p = shape->firstPoint; p; p = p->next)
        ++count;
    return count;
}

// Kinds whose pattern applies whether open or closed, and those never filled.
bool PatternApplies(const Objex* shape)
{
    switch (shape->subtype) {
    case kShapeRectangle:
    case kShapeOval:
    case kShapeMultigon: return true;
    case kShapePolygon:
    // Polygons and curves can be open, and then their pattern does not apply. Kinds not named
    // here, such as lines and arcs, never take one.
    case kShapeCurve: return shape->closed != 0;
    default: return false;
    }
}

bool HasNoDimensions(const Objex* shape)
{
    // For these kinds the dimension box is disabled whatever their flags say; the flag itself is
    // left alone.
    return shape->subtype == kShapeOval || shape->subtype == kShapeArc || shape->subtype == kShapeCurve ||
           shape->subtype == kSwitchConnector;
}

struct ConversionRow {
    int32_t command;  // 0: a separator
    const char* title;
};

// Serves only to find titles by command. The order in the pop-up is set by
// ConversionItemsForSelection, so moving a row here changes nothing there.
const ConversionRow kConversionTitles[] = {
    {10050, "Interior Wall"},
    {10051, "Exterior Wall"},
    {10052, "Staircase"},
    {10053, "Railing"},
    {10054, "Floor"},
    {10055, "Floor Cutout"},
    {10056, "Foundation Stiffener Beam"},
    {10057, "Foundation Post-Tension Strand"},
    {10058, "Foundation Slope"},
    {10059, "Foundation Pier"},
    {10060, "Switch Connector"},
    {10061, "Freehand Roof"},
    {10062, "HVAC Air Duct"},
    {10063, "Deck With Railing"},
    {10064, "Deck Without Railing"},
    {10065, "Deck Stairs"},
    {10066, "Deck Railing"},
    {10079, "Deck Cutout"},
    {10067, "Property Line"},
    {10068, "Ground Fill Region"},
    {10069, "Edging"},
    {10070, "Pathway/Driveway"},
    {10071, "Fence"},
    {10072, "Retaining Wall"},
    {10076, "Topography Excavation"},
    {10077, "Open Polygon"},
    {10078, "Closed Polygon"},
};

const char* ConversionTitle(int32_t command)
{
    for (const ConversionRow& row : kConversionTitles) {
        if (row.command == command)
            return row.title;
    }
    // An unknown command yields an empty string rather than null, so the result can go straight to
    // Tr.
    return "";
}

}  // namespace

std::vector<int32_t> ConversionItemsForSelection()
{
    // Each condition starts true and one shape that fails it turns it off, so a conversion is
    // offered only when the whole selection qualifies. With nothing selected they all stay true
    // and every conditional group is offered.
    bool threePoints = true, straightLines = true, allOpen = true, openHaveTwo = true, noCurves = true;
    bool piers = true, allClosed = true, noTwoPoints = true;
    for (Objex* shape : SelectedShapes()) {
        const int count = PointCount(shape);
        const bool curved = Curved(shape);
        threePoints = threePoints && count >= 3;
        straightLines = straightLines && count == 2 && !curved;
        allOpen = allOpen && !shape->closed;
        allClosed = allClosed && shape->closed;
        // Closed shapes pass this test whatever their number of points; only an open shape with a
        // single point fails it.
        openHaveTwo = openHaveTwo && (shape->closed || count >= 2);
        noCurves = noCurves && !curved;
        // A pier needs a closed, curved oval of exactly four points, so an oval whose points were
        // added to or straightened does not qualify.
        piers = piers && shape->closed && curved && shape->subtype == kShapeOval && count == 4;
        noTwoPoints = noTwoPoints && count != 2;
    }
    // Zeros are separators. One closed, curved four-point oval passes threePoints, piers and
    // allClosed but fails straightLines, allOpen and noCurves. It gets the floor, pier, roof, deck
    // and ground entries, but no beam, duct, pathway or fence, and "Open Polygon" comes last.
    std::vector<int32_t> items = {10050, 10051, 0, 10052, 10053};
    // A group carries its own leading separator, so withholding the group also withholds the line
    // above it.
    const auto add = [&items](bool offered, std::initializer_list<int32_t> commands) {
        if (offered)
            items.insert(items.end(), commands);
    };
    add(threePoints, {0, 10054, 10055});
    add(straightLines, {0, 10056, 10057, 10058});
    add(piers, {10059});
    add(allOpen, {0, 10060});
    add(threePoints, {0, 10061});
    add(straightLines, {0, 10062});
    add(threePoints, {0, 10063, 10064});
    items.insert(items.end(), {10065, 10066});
    add(threePoints, {10079});
    items.push_back(0);
    add(threePoints, {10067, 10068});
    items.push_back(10069);
    add(allOpen && openHaveTwo, {10070});
    add(noCurves, {10071});
    items.push_back(10072);
    add(threePoints, {10076});
    // Offers the opposite of the present state: closed shapes can be opened and open ones closed.
    // A mix of both gets neither, and so does a selection with a two-point shape in it.
    if (noTwoPoints && (allClosed || allOpen))
        items.insert(items.end(), {0, allClosed ? 10077 : 10078});
    return items;
}

DetailObjectInspectorController::DetailObjectInspectorController() : PaneBase("DetailObjectInspector")
{
    // Any finite width that is not negative; the shape keeps the fraction.
    lineWidthText = addField("lineWidthText", FieldKind::kNumber, FieldRange{0.0, kLargestLineWidth, true}, [this] {
        // Returns the whole width last shown, since the shapes in one selection may have different
        // widths.
        return static_cast<float>(shownWidth_);
    });
    auto* form = new QFormLayout(view());
    const DetailLook look = MakeDetailLook(view(), this, lineWidthText, form);
    patternPopUpButton = look.pattern;
    lineStylePopUpButton = look.lineStyle;
    lineWidthStepper = look.stepper;
    editLevelButtons = look.levels;
    displayDimsButton = look.dims;
    conversionPopUpButton = new QComboBox(view());
    conversionPopUpButton->setObjectName(QStringLiteral("conversionPopUpButton"));
    adjustCurveButton = new QPushButton(Tr("Adjust Curve..."), view());
    adjustCurveButton->setObjectName(QStringLiteral("adjustCurveButton"));
    straightenCurveButton = new QPushButton(Tr("Straighten Curve"), view());
    straightenCurveButton->setObjectName(QStringLiteral("straightenCurveButton"));
    form->addRow(conversionPopUpButton);
    form->addRow(adjustCurveButton);
    form->addRow(straightenCurveButton);
    view()->resize(kPaneWidth, view()->sizeHint().height());

    connect(patternPopUpButton, &QComboBox::activated, this, [this] { patternPopUpButtonChanged(); });
    connect(lineStylePopUpButton, &QComboBox::activated, this, [this] { lineStylePopUpButtonChanged(); });
    // The guard matters more here than in the tool pane: an unguarded signal during a fill would
    // write the shown width to all selected shapes.
    connect(lineWidthStepper, &QSpinBox::valueChanged, this, [this] {
        if (!filling_)
            lineWidthStepperChanged();
    });
    connect(editLevelButtons, &QButtonGroup::idClicked, this, [this](int tag) { editLevelButtonsChanged(tag); });
    connect(displayDimsButton, &QCheckBox::clicked, this, [this] { displayDimsButtonChanged(); });
    connect(conversionPopUpButton, &QComboBox::activated, this, [this] { conversionPopUpButtonChanged(); });
    connect(adjustCurveButton, &QPushButton::clicked, this,
            [] { Win32EventHandler::sharedEventHandler()->smoothSelected(); });
    connect(straightenCurveButton, &QPushButton::clicked, this,
            [] { Win32EventHandler::sharedEventHandler()->unsmoothSelected(); });
}

void DetailObjectInspectorController::populateConversionPopUpButton()
{
    // Which conversions fit depends on the whole selection, so the list is made anew at each
    // update. The first row is a heading with data 0, a command that no row of the title table
    // uses.
    conversionPopUpButton->clear();
    conversionPopUpButton->addItem(Tr("Convert Object To..."), 0);
    for (int32_t command : ConversionItemsForSelection()) {
        if (command == 0)
            conversionPopUpButton->insertSeparator(conversionPopUpButton->count());
        else
            conversionPopUpButton->addItem(Tr(ConversionTitle(command)), command);
    }
}

void DetailObjectInspectorController::updatePropertiesForObject(Objex* o, bool init)
{
    // Comes before the checks, so the conversion list follows the selection even when the object
    // passed is null or of another type.
    populateConversionPopUpButton();
    if (!o || o->type != kDetailShapeObj || !CurrentDocState())
        return;
    filling_ = true;
    // The field shows whole widths although shapes can hold fractions: 2.25 is shown as 2 and 2.75
    // as 3. The shape's own width is not changed by this.
    const int rounded = static_cast<int>(std::lround(o->penWidth));
    const bool dimsOn = (o->optionFlags & kHideDimensionsBit) == 0;
    const int level = static_cast<int>(o->optionValue);
    // The first shape sets the controls and enables them again; later shapes can only blank or
    // disable them. Controls left blank by an earlier mixed selection are restored here.
    if (init) {
        SelectItemWithTag(lineStylePopUpButton, o->penStyle);
        SelectItemWithTag(patternPopUpButton, o->fillPattern);
        patternPopUpButton->setEnabled(PatternApplies(o));
        shownWidth_ = rounded;
        lineWidthText->setText(QString::number(rounded));
        lineWidthStepper->setValue(rounded);
        lineWidthStepper->setEnabled(true);
        SelectCellWithTag(editLevelButtons, level);
        displayDimsButton->setChecked(dimsOn);
        displayDimsButton->setEnabled(true);
    } else {
        if (lineStylePopUpButton->currentData().toInt() != o->penStyle)
            lineStylePopUpButton->setCurrentIndex(-1);
        // A blank pop-up has no data and reads as 0, so a "No fill" shape arriving after the
        // pop-up was blanked compares as equal. It stays blank all the same, because nothing in
        // this branch selects a row.
        if (patternPopUpButton->currentData().toInt() != o->fillPattern)
            patternPopUpButton->setCurrentIndex(-1);
        if (!PatternApplies(o))
            patternPopUpButton->setEnabled(false);
        // An empty field already stands for mixed widths and needs no further test. Rounded widths
        // are compared, so shapes of 1.2 and 1.4 both show as 1 and do not count as mixed.
        if (!lineWidthText->text().isEmpty() && rounded != shownWidth_) {
            lineWidthText->clear();
            lineWidthStepper->setEnabled(false);
        }
        // With no cell checked the id is -1, so once the levels differ both cells stay off for the
        // rest of the fill.
        if (editLevelButtons->checkedId() != level)
            SelectCellWithTag(editLevelButtons, -1);
        if (displayDimsButton->isChecked() != dimsOn)
            displayDimsButton->setChecked(false);
    }
    // Placed after both branches because the first one enables the box. A single oval, arc or
    // curve anywhere in the selection therefore disables it until the next fill begins.
    if (HasNoDimensions(o))
        displayDimsButton->setEnabled(false);
    filling_ = false;
}

namespace {

// Sets a field of every selected shape; true when one differed.
bool SetShapesField(int16_t Objex::*member, int16_t value)
{
    bool changed = false;
    for (Objex* shape : SelectedShapes()) {
        // The assignment below is not tied to this test, so after the first difference the
        // remaining shapes are still written.
        changed = changed || shape->*member != value;
        shape->*member = value;
    }
    return changed;
}

}  // namespace

void DetailObjectInspectorController::patternPopUpButtonChanged()
{
    if (!CurrentDocState() || patternPopUpButton->currentIndex() < 0)
        return;
    const auto tag = static_cast<int16_t>(patternPopUpButton->currentData().toInt());
    FinishEdit(SetShapesField(&Objex::fillPattern, tag), "Object Pattern");
    // The tool pane reads the same global, so the next shape drawn starts with this pattern.
    gPattern = tag;
}

void DetailObjectInspectorController::lineStylePopUpButtonChanged()
{
    if (!CurrentDocState() || lineStylePopUpButton->currentIndex() < 0)
        return;
    const auto tag = static_cast<int16_t>(lineStylePopUpButton->currentData().toInt());
    FinishEdit(SetShapesField(&Objex::penStyle, tag), "Object Line Style");
    // The state is looked up again after FinishEdit instead of keeping a pointer from before it.
    if (DocState* s = CurrentDocState())
        s->penStyle = tag;
}

void DetailObjectInspectorController::setLineWidth(float shapeWidth, int16_t shown)
{
    // The shapes get the width exactly as given, while field, stepper and default get the whole
    // number. Typing 2.25 stores 2.25 in the shapes and shows 2.
    bool changed = false;
    for (Objex* shape : SelectedShapes()) {
        changed = changed || shape->penWidth != shapeWidth;
        shape->penWidth = shapeWidth;
    }
    // Without this, setting the stepper would call lineWidthStepperChanged, which calls back into
    // this method with the whole number and would overwrite the fraction just stored.
    filling_ = true;
    shownWidth_ = shown;
    lineWidthText->setText(QString::number(shown));
    lineWidthStepper->setValue(shown);
    // A mixed selection had disabled the stepper; now that the selected shapes share one width it
    // can be used again.
    lineWidthStepper->setEnabled(true);
    filling_ = false;
    FinishEdit(changed, "Object Line Width");
    if (DocState* s = CurrentDocState())
        s->penWidth = shown;
}

void DetailObjectInspectorController::lineWidthStepperChanged()
{
    if (!CurrentDocState())
        return;
    const auto width = static_cast<int16_t>(lineWidthStepper->value());
    // The stepper has no fractions, so the shapes' width and the shown one are the same here.
    setLineWidth(width, width);
}

void DetailObjectInspectorController::acceptValue(Field& f, float value)
{
    // Only the shown number loses its fraction; the shapes receive the value as entered.
    if (f.edit == lineWidthText)
        setLineWidth(value, static_cast<int16_t>(std::trunc(value)));
}

void DetailObjectInspectorController::editLevelButtonsChanged(int tag)
{
    if (!CurrentDocState())
        return;
    bool changed = false;
    // SelectedShapes returns a list of its own, so deselecting and reselecting shapes inside the
    // loop does not disturb the walk.
    for (Objex* shape : SelectedShapes()) {
        if (shape->optionValue == tag)
            continue;
        // The selection follows the new level: whole shape or its points.
        SelectObj(shape, kDeselect, 0);
        shape->optionValue = tag;
        // The level is changed between the two calls, so the shape is deselected under its old
        // level and selected under the new one. Swapping the steps would undo the wrong kind of
        // selection.
        SelectObj(shape, kSelect, 0);
        changed = true;
    }
    FinishEdit(changed, "Object Edit Level");
    if (DocState* s = CurrentDocState())
        s->detailEditLevel = tag;
}

void DetailObjectInspectorController::displayDimsButtonChanged()
{
    if (!CurrentDocState())
        return;
    const bool on = displayDimsButton->isChecked();
    const std::vector<Objex*> shapes = SelectedShapes();
    // Ticking the box clears the bit, since here it hides the dimensions. The flags are not
    // compared first, so any selected shape is enough for an undo record.
    for (Objex* shape : shapes)
        shape->optionFlags = on ? (shape->optionFlags & ~kHideDimensionsBit) : (shape->optionFlags | kHideDimensionsBit);
    FinishEdit(!shapes.empty(), "Object Auto-Dimensions");
    if (DocState* s = CurrentDocState())
        s->detailDisplayDims = on ? (s->detailDisplayDims & ~kHideDimensionsBit) : (s->detailDisplayDims | kHideDimensionsBit);
}

void DetailObjectInspectorController::conversionPopUpButtonChanged()
{
    const int32_t command = conversionPopUpButton->currentData().toInt();
    if (!CurrentDocState() || !gCurDocument->itsCurLayer || command < kFirstConversionCommand ||
        command > kLastConversionCommand)
        return;
    // Each conversion refreshes the panel, which rebuilds this pop-up, and
    // may change the shape's kind: the command is taken first and the walk
    // goes on from the next shape found before converting.
    const auto nextShape = [](Objex* o) {
        for (o = o->next; o && o->type != kDetailShapeObj; o = o->next) {
        }
        return o;
    };
    Objex* shape = gCurDocument->itsCurLayer->firstObject;
    // The lambda starts looking behind the object it is given, so the first object of the layer
    // has to be tested separately.
    if (shape && shape->type != kDetailShapeObj)
        shape = nextShape(shape);
    while (shape) {
        Objex* next = nextShape(shape);
        // Shapes that are not selected are only stepped over; the walk covers the whole current
        // layer.
        if (IsObjectSelected(shape)) {
            // Kept so that the test below can tell whether the conversion took place. If the type
            // is unchanged, the document is not reported as changed.
            const int16_t type = shape->type;
            ConvertObjectType(shape, command);
            // Edging records no undo step, but the document did change.
            if (command == kConvertToEdging && shape->type != type)
                gShellServices.DocumentChanged();
        }
        shape = next;
    }
}
