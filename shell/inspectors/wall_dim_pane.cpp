/*
 * Shows and changes the method by which wall dimensions measure. The three radio buttons carry the
 * stored method, 0 to 2, as their group id, so the same number passes unchanged between button,
 * dimension points and document default. A refresh goes from the object to the buttons; a click
 * goes the other way, to the selected dimensions of the current layer and to the default.
 */
#include "shell/inspectors/wall_dim_pane.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/tracking/wall_dimensions.h"
#include "shell/inspectors/detail_panes.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

constexpr int kPaneWidth = 260;

}  // namespace

WallDimInspectorController::WallDimInspectorController() : PaneBase("WallDimInspector")
{
    dimensionFromButtons = new QButtonGroup(this);
    auto* layout = new QVBoxLayout(view());
    const char* const kMethods[] = {"Dimension to Center", "Dimension to Inside", "Dimension to Outside"};
    for (int tag = 0; tag < 3; ++tag) {
        auto* cell = new QRadioButton(Tr(kMethods[tag]), view());
        cell->setObjectName(QStringLiteral("dimensionFromButton%1").arg(tag));
        dimensionFromButtons->addButton(cell, tag);
        layout->addWidget(cell);
    }
    view()->resize(kPaneWidth, view()->sizeHint().height());
    // idClicked reports clicks only, so a button selected during a refresh does not come back as
    // an edit.
    connect(dimensionFromButtons, &QButtonGroup::idClicked, this, [this](int tag) { dimensionFromButtonsChanged(tag); });
}

void WallDimInspectorController::selectMethod(int tag) { SelectCellWithTag(dimensionFromButtons, tag); }

// With no object the pane shows the document default. The call with `initialize` sets the buttons;
// a later dimension with another method selects -1, an id no button has, for a mixed choice.
void WallDimInspectorController::updatePropertiesForObject(Objex* object, bool initialize)
{
    const DocState* settings = CurrentDocState();
    if (!settings)
        return;
    if (!object) {
        selectMethod(settings->wallDimensionFrom);
        return;
    }
    if (!IsWallDimension(object) || !object->firstPoint)
        return;
    const int method = object->firstPoint->dimensionMethod;
    if (initialize)
        selectMethod(method);
    else if (dimensionFromButtons->checkedId() != method)
        selectMethod(-1);
}

void WallDimInspectorController::dimensionFromButtonsChanged(int tag)
{
    DocState* settings = CurrentDocState();
    if (!settings || !gCurDocument || !gCurDocument->itsCurLayer)
        return;
    bool changed = false;
    for (Objex* wall = gCurDocument->itsCurLayer->firstObject; wall; wall = wall->next) {
        if (wall->type != kWallObj)
            continue;
        for (Objex* child = wall->firstChild; child; child = child->next) {
            if (!IsWallDimension(child) || !IsRootObjectSelected(child))
                continue;
            // Every point takes the method, though the refresh reads only the first one.
            for (Poinz* p = child->firstPoint; p; p = p->next)
                p->dimensionMethod = static_cast<int16_t>(tag);
            UpdateAttachedDim(child, wall);
            changed = true;
        }
    }
    // A click with nothing selected still counts as an edit when it moves the default, as from 0
    // to 1.
    const bool newDefault = settings->wallDimensionFrom != tag;
    settings->wallDimensionFrom = static_cast<int16_t>(tag);
    FinishEdit(changed || newDefault, "Wall Dimension Method");
}
