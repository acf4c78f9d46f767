#pragma once
// The room tool's two inspector panes. The template pane, while an Add-room
// tool is current, edits the size of the current template and the draw
// method; neither is part of the design, so no undo is stored and nothing is
// marked changed. The room pane, for selected rooms, edits their name, width,
// height and automatic dimensions, one undo step per edit that changed a
// room. A refused entry shows again the text the field showed last.
//
// Each pane is made on first use, and again should the panel that showed
// its view have gone with it.
//
// Names are kept as the text's encoded bytes, so a name in any script fits
// the room's name however many bytes a character takes.

#include "shell/inspectors/inspector_pane.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

class RoomToolInspectorController : public InspectorPane {
public:
    static RoomToolInspectorController* sharedInspectorController();
    QWidget* inspectorView() const override { return inspectorView_; }
    bool isToolPane() const override { return true; }
    // The current template's title and size.
    void updateToolProperties() override;

    // Inches of the current tool's template; 0 and no effect for another tool.
    float currentRoomTemplateWidth() const;
    float currentRoomTemplateHeight() const;
    void setCurrentRoomTemplateWidth(float inches);
    void setCurrentRoomTemplateHeight(float inches);

    void controlTextDidEndEditing(QLineEdit* field);
    void drawMethodPopUpButtonChanged();
    void displayDimsButtonChanged();

    QCheckBox* displayDimsButton = nullptr;
    QComboBox* drawMethodPopUpButton = nullptr;
    QLabel* propertiesLabel = nullptr;
    QLineEdit* roomWidthText = nullptr;
    QLineEdit* roomHeightText = nullptr;

private:
    RoomToolInspectorController();
    void awakeFromNib();
    // The panel that shows the view owns it from then on.
    QPointer<QWidget> inspectorView_;
};

class RoomObjectInspectorController : public InspectorPane {
public:
    static RoomObjectInspectorController* sharedInspectorController();
    QWidget* inspectorView() const override { return inspectorView_; }
    // One selected room; first for the first of them. Null does nothing.
    void updatePropertiesForObject(Objex* room, bool first) override;

    void controlTextDidEndEditing(QLineEdit* field);
    void displayDimsButtonChanged();

    QString savedRoomNameStr;
    QString savedRoomWidthStr;
    QString savedRoomHeightStr;
    QCheckBox* displayDimsButton = nullptr;
    QLineEdit* roomNameText = nullptr;
    QLineEdit* roomWidthText = nullptr;
    QLineEdit* roomHeightText = nullptr;

private:
    RoomObjectInspectorController();
    void endSizeEditing(QLineEdit* field, QString* saved, bool width);
    QPointer<QWidget> inspectorView_;
};

// The room tool's pane of a pane type (ProgramInspectorPane): the template
// pane for 7940-7952, the room pane for rooms (29); none else.
InspectorPane* ChambrinoInspectorPane(int32_t paneType, bool toolPane);
// The Add-room tools are their own pane types; the 2D drawing tools
// 7700-7707 have none; the rest as the host's (ToolPropertyType).
int32_t ChambrinoToolPropertyType(int32_t tool);
