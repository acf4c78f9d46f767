#pragma once
// The fixture panes. The style panes of the receptacle and switch tools each
// choose the style code of the component their tool places, a document
// default only (no object changes, no undo); the duct pane and the tub and
// shower panes edit sizes.

#include "shell/inspectors/pane_base.h"
#include "shell/inspectors/size_panes.h"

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
class AirDuctInspectorController : public ObjectSizePane {
public:
    AirDuctInspectorController();
    QLineEdit* ductWidthText;
    QLineEdit* ductDepthText;
};

// The bath tub, spa tub and shower panes: the length along the wall and the
// width of the selected components of the pane's kind on the walls of the
// current floor, and the defaults of their tools.
class TubInspectorController : public PaneBase {
public:
    void updatePropertiesForObject(Objex* object, bool initialize) override;
    QLineEdit* lengthText;
    QLineEdit* widthText;

protected:
    struct Kind {
        const char* interfaceName;
        const char* lengthName;
        const char* widthName;
        int32_t subtype;
        float DocState::*lengthDefault;
        float DocState::*widthDefault;
        const char* lengthUndo;
        const char* widthUndo;
    };
    explicit TubInspectorController(const Kind& kind);
    void acceptValue(Field& f, float value) override;

private:
    Kind kind_;
};

class BathTubInspectorController : public TubInspectorController {
public:
    BathTubInspectorController();
};
class SpaTubInspectorController : public TubInspectorController {
public:
    SpaTubInspectorController();
};
class ShowerInspectorController : public TubInspectorController {
public:
    ShowerInspectorController();
};
