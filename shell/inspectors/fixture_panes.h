#pragma once
// The style panes of the receptacle and switch tools: each chooses the style
// code of the component its tool places, a document default only (no object
// changes, no undo).

#include "shell/inspectors/pane_base.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

class QComboBox;
struct DocState;
struct Objex;

class StyleToolPane : public PaneBase {
public:
    bool isToolPane() const override { return true; }
    void updateToolProperties() override;
    QComboBox* stylePopUpButton;
    void stylePopUpButtonChanged();

protected:
    StyleToolPane(const char* interfaceName, const char* popUpName, int32_t DocState::*style,
                  std::initializer_list<int32_t> tags);
    void acceptValue(Field&, float) override {}

private:
    int32_t DocState::*style_;
};

class Recept1InspectorController : public StyleToolPane {
public:
    Recept1InspectorController();
};
class Recept2InspectorController : public StyleToolPane {
public:
    Recept2InspectorController();
};
class Switch1InspectorController : public StyleToolPane {
public:
    Switch1InspectorController();
};
class Switch2InspectorController : public StyleToolPane {
public:
    Switch2InspectorController();
};

// The air duct pane: width and depth of the selected ducts (inches) and of
// the duct tool's new ducts.
class AirDuctInspectorController : public PaneBase {
public:
    AirDuctInspectorController();
    void updatePropertiesForObject(Objex* object, bool initialize) override;
    QLineEdit* ductWidthText;
    QLineEdit* ductDepthText;

protected:
    void acceptValue(Field& f, float value) override;
};
