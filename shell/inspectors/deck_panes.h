#pragma once
// The deck panes: the deck object pane edits the selected decks of the
// current floor segment by segment (a segment's railing, skirting and
// railing height live in its start point; a closed deck's last segment runs
// back to the first point) and puts steps on straight segments; the deck
// steps pane edits the steps that selected decks carry; the deck tool pane
// holds the defaults of new decks. A deck that changed, or whose steps did,
// is rebuilt once; undo is recorded only when something changed.

#include "shell/inspectors/pane_base.h"

class QCheckBox;
class QPushButton;
struct Objex;

class DeckObjectInspectorController : public PaneBase {
public:
    DeckObjectInspectorController();
    void updatePropertiesForObject(Objex* object, bool initialize) override;

    QLineEdit* deckHeightText;
    QLineEdit* railHeightText;
    QLineEdit* balusterSpacingText;
    QCheckBox* skirtingButton;
    QCheckBox* displayDimsButton;
    QCheckBox* includeRailsButton;
    QCheckBox* includePostButton;
    QCheckBox* openStepsButton;
    QPushButton* insertStepsButton;
    QPushButton* adjustCurveButton;
    QPushButton* straightenCurveButton;

    void skirtingButtonChanged();
    void displayDimsButtonChanged();
    void includeRailsButtonChanged();
    void includePostButtonChanged();
    void openStepsButtonChanged();
    void insertStepsButtonChanged();
    void adjustCurveButtonChanged();

protected:
    void acceptValue(Field& f, float value) override;

private:
    // The first selected segment (or point) of a fill sets a control, later
    // ones that differ clear it.
    bool firstSegment_ = true;
    bool firstPoint_ = true;
};

class DeckStepInspectorController : public PaneBase {
public:
    DeckStepInspectorController();
    void updatePropertiesForObject(Objex* object, bool initialize) override;

    QLineEdit* stepWidthText;
    QLineEdit* stepHeightText;
    QCheckBox* leftRailButton;
    QCheckBox* rightRailButton;

    void leftRailButtonChanged();
    void rightRailButtonChanged();

protected:
    void acceptValue(Field& f, float value) override;
};

class DeckToolInspectorController : public PaneBase {
public:
    DeckToolInspectorController();
    bool isToolPane() const override { return true; }
    void updateToolProperties() override;

    QLineEdit* deckHeightText;
    QLineEdit* railHeightText;
    QLineEdit* balusterSpacingText;
    QCheckBox* skirtingButton;

    void skirtingButtonChanged();

protected:
    void acceptValue(Field& f, float value) override;
};
