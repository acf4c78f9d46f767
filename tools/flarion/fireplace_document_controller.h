#pragma once
// The fireplace tool's document controller: the File menu's New, Open, Save
// and Save As of fireplace files (fireplace_documents.h). Full build only.

#include "shell/core/document_controller.h"

#include <memory>

class QDVWindowController;

class FlarionDocumentController : public QDVDocumentController {
public:
    // The program's shared controller (the MakeDocumentController slot).
    static std::unique_ptr<QDVDocumentController> make();
    static FlarionDocumentController* shared();

    // The File menu.
    void openFireplaceDocument();
    void newFireplaceDocument();
    void saveFireplaceDocument();
    void saveFireplaceDocumentAs();

    // The ends of the panels and of the save-first question. An empty path
    // is a cancelled panel.
    void fireplaceFileOpenPanelDidEnd(const QString& path);
    void fireplaceFileSavePanelDidEnd(const QString& path);
    void saveBeforeOpenSheetDidEnd(SaveAnswer answer);
    void saveBeforeCreateDocSheetDidEnd(SaveAnswer answer);
    void fireplaceOpenOpSavePanelDidEnd(const QString& path);
    void fireplaceCreateDocOpSavePanelDidEnd(const QString& path);

    // The panels and the question, window-modal on the main window: fireplace
    // files (".krz", other files allowed when saving) and the save-first
    // question with "Save" ("Save..." for an untitled design), "Don't Save"
    // and "Cancel".
    QString chooseFileToOpen(QWidget* parent) override;
    QString chooseFileToSave(QWidget* parent, const QString& suggested) override;
    SaveAnswer askToSave(QDVDocument* document) override;

    // The save-first question's title for the document.
    static QString saveFirstTitle(const QDVDocument* document);

private:
    QDVDocument* mainDocument() const;
    QWidget* mainWindow() const;
    void runOpenPanel();
    // Writes the design to the path: the alert on failure.
    bool writeFireplaceFile(const QString& path);
    void finishNewDesign();
};

// The shared menus, with New, Open, Save and Save As of fireplace files
// (the BuildDocumentMenus slot).
void FlarionBuildDocumentMenus(QDVWindowController& controller);
