#include "shell/inspectors/skylight_pane.h"

#include "engine/construct3d/skylights.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/units.h"
#include "engine/openings3d/custom_openings.h"
#include "shell/inspectors/attachment_walks.h"
#include "shell/inspectors/library_pages.h"
#include "shell/inspectors/opening_styles.h"
#include "shell/inspectors/style_tables.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>

#include <cmath>

int32_t gSkylightPropertiesStyle = 0;

namespace {

constexpr int kPaneWidth = 260;
constexpr float kSame = 0.00001f;
const FieldRange kSizeRange{0.01, 10000.0};

}  // namespace

SkylightInspectorController::SkylightInspectorController() : PaneBase("SkylightInspector")
{
    skylightStyleImageArray = SkylightStylePictures();
    skylightStyleTableView = MakeStyleTable(view(), "skylightStyleTableView", skylightStyleImageArray,
                                            "SkylightStyle", kOpeningPictureSize, kPaneWidth);
    skylightWidthText = addField("skylightWidthText", FieldKind::kLength, kSizeRange,
                                 [] { return Settings().skylightWidth; });
    skylightHeightText = addField("skylightHeightText", FieldKind::kLength, kSizeRange,
                                  [] { return Settings().skylightLength; });
    skylightTrimText = addField("skylightTrimText", FieldKind::kLength, kSizeRange,
                                [] { return Settings().skylightFrameWidth; });
    auto* form = new QFormLayout(view());
    form->setContentsMargins(6, 6, 6, 6);
    form->addRow(skylightStyleTableView);
    form->addRow(Tr("Width:"), skylightWidthText);
    form->addRow(Tr("Height:"), skylightHeightText);
    form->addRow(Tr("Trim Width:"), skylightTrimText);
    view()->resize(kPaneWidth, view()->sizeHint().height());
    connect(skylightStyleTableView, &QListWidget::itemSelectionChanged, this, [this] { tableViewSelectionDidChange(); });
}

void SkylightInspectorController::selectRow(int row)
{
    const uint8_t was = checkObjects;
    checkObjects = 0;
    SelectStyleRow(skylightStyleTableView, row);
    checkObjects = was;
}

void SkylightInspectorController::enableFields(int16_t style)
{
    skylightWidthText->setEnabled(true);
    skylightTrimText->setEnabled(true);
    skylightHeightText->setEnabled(SkylightTakesHeight(style));
}

void SkylightInspectorController::updatePropertiesForObject(Objex* o, bool init)
{
    if (!CurrentDocState())
        return;
    checkObjects = 0;
    DocState& s = Settings();
    if (!o) {
        showValue(*field(skylightWidthText), s.skylightWidth);
        showValue(*field(skylightHeightText), s.skylightLength);
        showValue(*field(skylightTrimText), s.skylightFrameWidth);
        enableFields(s.skylightStyle);
        if (SkylightStyleOfRow(SkylightRowOfStyle(s.skylightStyle)) == s.skylightStyle)
            gSkylightPropertiesStyle = SkylightRowOfStyle(s.skylightStyle);
        selectRow(gSkylightPropertiesStyle);
    } else if (o->type == kSkylightObj && o->typeData) {
        const auto* record = static_cast<const RoofAttachmentRecord*>(o->typeData);
        fillValue(*field(skylightWidthText), FromPlan(record->width), init);
        fillValue(*field(skylightHeightText), FromPlan(record->height), init);
        fillValue(*field(skylightTrimText), FromPlan(record->trimWidth), init);
        const int row = SkylightRowOfStyle(record->style);
        if (init) {
            gSkylightPropertiesStyle = row;
            selectRow(row);
            enableFields(record->style);
        } else if (row != gSkylightPropertiesStyle) {
            gSkylightPropertiesStyle = -1;
            selectRow(-1);
            for (QLineEdit* w : {skylightWidthText, skylightHeightText, skylightTrimText})
                w->setEnabled(false);
        }
    }
    checkObjects = 1;
}

void SkylightInspectorController::acceptValue(Field& f, float value)
{
    if (!CurrentDocState() || !gCurDocument->itsCurLayer)
        return;
    DocState& s = Settings();
    float RoofAttachmentRecord::*member = &RoofAttachmentRecord::width;
    const char* undoName = "Skylight Width";
    float* documentDefault = &s.skylightWidth;
    if (f.edit == skylightHeightText) {
        member = &RoofAttachmentRecord::height;
        undoName = "Skylight Height";
        documentDefault = &s.skylightLength;
    } else if (f.edit == skylightTrimText) {
        member = &RoofAttachmentRecord::trimWidth;
        undoName = "Skylight Trim Width";
        documentDefault = &s.skylightFrameWidth;
    } else if (f.edit != skylightWidthText) {
        return;
    }
    const float stored = ToPlan(value);
    const bool changed = EditSelectedSkylights(true, f.edit == skylightTrimText, [&](Objex*, RoofAttachmentRecord* r) {
        if (std::fabs(r->*member - stored) <= kSame)
            return false;
        r->*member = stored;
        return true;
    });
    FinishEdit(changed, undoName);
    *documentDefault = value;
    showValue(f, value);
}

void SkylightInspectorController::tableViewSelectionDidChange()
{
    if (!CurrentDocState() || !gCurDocument->itsCurLayer || checkObjects == 0)
        return;
    const int row = SelectedStyleRow(skylightStyleTableView);
    bool found = false;
    const int16_t style = SkylightStyleOfRow(row, &found);
    // No row, no style: nothing is written.
    if (!found)
        return;
    gSkylightPropertiesStyle = row;
    Settings().skylightStyle = style;
    FollowStyleOnLibraryPage(row == kCustomSkylightRow, kCustomWindowCategory, gCurTool == kSkylightTool, true);
    const bool changed = EditSelectedSkylights(false, false, [&](Objex*, RoofAttachmentRecord* r) {
        if (r->style == style)
            return false;
        r->style = style;
        return true;
    });
    FinishEdit(changed, "Skylight Style");
    enableFields(style);
}
