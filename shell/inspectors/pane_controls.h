#pragma once
// Small pieces the object panes share: their named controls, the selected
// objects of the current floor, and the selected children of its walls
// (accessories, flood lights), which are edited through their wall.

#include <vector>

class QCheckBox;
class QPushButton;
class QWidget;
struct Objex;

// A check box or button of a pane's view, named for its outlet, with its
// text translated.
QCheckBox* NewPaneCheckBox(QWidget* view, const char* name, const char* text);
QPushButton* NewPaneButton(QWidget* view, const char* name, const char* text);

// A current document with its settings and a current floor.
bool HaveFloor();

// The selected top-level objects of the current floor that are of the kind.
std::vector<Objex*> SelectedOnFloor(bool (*kind)(const Objex*));

// Every child of the kind of the floor's walls that has a selected point of
// its own is given to edit, which answers whether it changed it; the walls
// with a changed child are answered, in list order.
template <class Edit>
std::vector<Objex*> EditSelectedWallChildren(bool (*kind)(const Objex*), Edit edit);

// ---- template body ----
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"

template <class Edit>
std::vector<Objex*> EditSelectedWallChildren(bool (*kind)(const Objex*), Edit edit)
{
    std::vector<Objex*> walls;
    if (!HaveFloor())
        return walls;
    for (Objex* wall = gCurDocument->itsCurLayer->firstObject; wall; wall = wall->next) {
        if (wall->type != kWallObj)
            continue;
        bool changed = false;
        for (Objex* c = wall->firstChild; c; c = c->next) {
            if (kind(c) && IsRootObjectSelected(c) && edit(c))
                changed = true;
        }
        if (changed)
            walls.push_back(wall);
    }
    return walls;
}
