#pragma once
// The site and foundation panes: fences (style and the sizes of custom
// fences), the gate tool's length, pathways (width and style), edgings
// (style: curved or straight sides), foundation stiffener beams and piers.

#include "shell/inspectors/size_panes.h"

#include <cstdint>

class QButtonGroup;
class QComboBox;
struct Objex;

// Style 0 of a path or an edging has curved (smoothed) sides, any other
// straight ones.
constexpr int32_t kCurvedSidesStyle = 0;
constexpr int32_t kStraightSidesStyle = 1;

class FenceInspectorController : public ObjectSizePane {
public:
    FenceInspectorController();
    void updatePropertiesForObject(Objex* object, bool initialize) override;

    QComboBox* stylePopUpButton;
    QLineEdit* spanLengthText;
    QLineEdit* spanHeightText;
    QLineEdit* postWidthText;
    QLineEdit* postHeightText;
    QLineEdit* gateHeightText;

    void changeStylePopUpButton();

protected:
    bool takesSizes(const Objex* fence) const override;
    bool sizeFits(const SizeRow& row, float value) const override;

private:
    void enableSizes(bool enabled);
};

class GateToolInspectorController : public PaneBase {
public:
    GateToolInspectorController();
    bool isToolPane() const override { return true; }
    void updateToolProperties() override;
    QLineEdit* gateLengthText;

protected:
    void acceptValue(Field& f, float value) override;
};

class PathwayInspectorController : public ObjectSizePane {
public:
    PathwayInspectorController();
    void updatePropertiesForObject(Objex* object, bool initialize) override;
    QButtonGroup* pathStyleButtons;
    QLineEdit* pathWidthText;
    void pathStyleButtonsChanged(int tag);
};

class EdgingInspectorController : public PaneBase {
public:
    EdgingInspectorController();
    void updatePropertiesForObject(Objex* object, bool initialize) override;
    QButtonGroup* edgingStyleButtons;
    void edgingStyleButtonsChanged(int tag);

protected:
    void acceptValue(Field&, float) override {}
};

class StiffenerBeamInspectorController : public ObjectSizePane {
public:
    StiffenerBeamInspectorController();
    QLineEdit* beamWidthText;
    QLineEdit* beamDepthText;
};

class FoundationPierInspectorController : public ObjectSizePane {
public:
    FoundationPierInspectorController();
    QLineEdit* pierDiameterText;
};
