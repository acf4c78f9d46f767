/*
 * Builds named, translated controls for the object panes and collects the selected objects of the
 * current floor that a pane's test accepts.
 */
#include "shell/inspectors/pane_controls.h"

#include "engine/model/doc_state.h"
#include "shell/inspectors/pane_base.h"

#include <QCheckBox>
#include <QPushButton>

QCheckBox* NewPaneCheckBox(QWidget* view, const char* name, const char* text)
{
    auto* box = new QCheckBox(PaneBase::Tr(text), view);
    box->setObjectName(QLatin1String(name));
    return box;
}

QPushButton* NewPaneButton(QWidget* view, const char* name, const char* text)
{
    auto* button = new QPushButton(PaneBase::Tr(text), view);
    button->setObjectName(QLatin1String(name));
    return button;
}

// The document is tested first, because the last term reads through it.
bool HaveFloor() { return gCurDocument && CurrentDocState() && gCurDocument->itsCurLayer; }

std::vector<Objex*> SelectedOnFloor(bool (*kind)(const Objex*))
{
    std::vector<Objex*> found;
    if (!HaveFloor())
        return found;
    // Follows the floor's own list, so the result keeps that order and leaves out children.
    for (Objex* o = gCurDocument->itsCurLayer->firstObject; o; o = o->next) {
        if (kind(o) && IsObjectSelected(o))
            found.push_back(o);
    }
    return found;
}
