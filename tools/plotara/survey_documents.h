#pragma once
// The File menu's New, Open, Save and Save As of the site survey tool: its
// one document stands for a survey file (unnamed while it holds the host's
// line), asks whether to save changes before New and Open, and reads and
// writes survey files. Full build only.

class QDVWindowController;

void NewSurveyDocument();
void OpenSurveyDocument();
void SaveSurveyDocument();
void SaveSurveyDocumentAs();

// The design starts afresh: no line, no legs, no name, a new undo ring.
void CreateNewPlotaraDesign();

// The shared menus, with New, Open, Save and Save As of survey files
// (BuildDocumentMenus).
void PlotaraBuildDocumentMenus(QDVWindowController& controller);
