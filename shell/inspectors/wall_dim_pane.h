#pragma once
// The wall dimension pane: how dimensions attached to walls measure, for the
// selected wall dimensions and as the default of the dimension tool. Method 0
// measures between the segment's own end points; the others to the wall's
// faces.

#include "shell/inspectors/pane_base.h"

class QButtonGroup;

class WallDimInspectorController : public PaneBase {
public:
    WallDimInspectorController();
    void updatePropertiesForObject(Objex* object, bool initialize) override;

    QButtonGroup* dimensionFromButtons;
    void dimensionFromButtonsChanged(int tag);

protected:
    void acceptValue(Field&, float) override {}

private:
    void selectMethod(int tag);
};
