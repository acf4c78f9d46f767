#pragma once
// The skylight pane: the selected skylights of the current floor's roofs, or
// with nothing selected the defaults the skylight tool gives new ones. A
// changed skylight is rebuilt about its centre and its roof fitted again, so
// a skylight that no longer fits is removed with a notice; a trim edit fits
// every roof of the floor again.

#include "shell/inspectors/pane_base.h"

#include <QIcon>
#include <QList>

#include <cstdint>

class QListWidget;

// The row the pane shows; -1 when the selected skylights differ in style.
extern int32_t gSkylightPropertiesStyle;

class SkylightInspectorController : public PaneBase {
public:
    SkylightInspectorController();
    void updatePropertiesForObject(Objex* object, bool initialize) override;
    void tableViewSelectionDidChange();

    QList<QIcon> skylightStyleImageArray;
    QListWidget* skylightStyleTableView;
    QLineEdit* skylightWidthText;
    QLineEdit* skylightHeightText;
    QLineEdit* skylightTrimText;

protected:
    void acceptValue(Field& f, float value) override;

private:
    void selectRow(int row);
    void enableFields(int16_t style);
    uint8_t checkObjects = 1;
};
