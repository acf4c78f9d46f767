#pragma once
// One open plan file: its document model (the record the engine works on),
// its floor plan trace image, its file name and whether it changed since it
// was last saved, and its window controller. Made by the document controller
// for New and Open; reading a file into it never changes another document.

#include "engine/model/replaceable.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QDVWindowController;
class QPrinter;
struct DocumentModel;
struct FloatRect;

class QDVDocument : public QObject {
public:
    // A new document with its model (three floors, undo started); null when
    // the model cannot be made. The model becomes current.
    static std::unique_ptr<QDVDocument> create();
    ~QDVDocument() override;
    QDVDocument(const QDVDocument&) = delete;
    QDVDocument& operator=(const QDVDocument&) = delete;

    DocumentModel* documentModel() const { return model_; }

    // Its one window controller (made by makeWindowControllers).
    QDVWindowController* windowController() const { return windowController_.get(); }
    void makeWindowControllers();

    // The file the document was read from or last saved to; empty while untitled.
    const QString& fileName() const { return fileName_; }
    void setFileName(const QString& path) { fileName_ = path; }
    // The name the window and the questions show (DocumentDisplayName).
    QString displayName() const;

    bool isDocumentEdited() const { return edited_; }
    void setDocumentEdited(bool edited);

    bool isExportingDocument() const { return isExportingDocument_; }
    void setIsExportingDocument(bool exporting) { isExportingDocument_ = exporting; }

    // Reads the plan file into this document; false leaves the document as
    // it was. A trace image the file names but that cannot be loaded is
    // reported and dropped; the plan opens without it.
    bool readFromFile(const QString& path);
    // Writes the document to the path (through a temporary file).
    bool writeToFile(const QString& path);

    // ---- printing ----
    // The whole plan fitted to one page of the printer. The scale it printed
    // at; nothing (and no page) without settings or layers. The document's
    // plan, top-view and 3D zooms are as before afterwards.
    std::optional<float> printFitted(QPrinter* printer);
    // The plan at the document's plan scale over as many pages as it needs.
    std::optional<float> printToScale(QPrinter* printer);
    // The menu commands: the print dialog, then the print.
    void printShowingPrintPanel(bool showPanel);
    void printToScaleShowingPrintPanel();

    // The floor plan trace image; null when there is none.
    const QImage* traceImage() const { return traceImage_.isNull() ? nullptr : &traceImage_; }
    // Drops the image and, for a non-empty path, loads the one there.
    bool loadTraceImage(const QString& path);

private:
    explicit QDVDocument(DocumentModel* model);

    DocumentModel* model_ = nullptr;
    std::unique_ptr<QDVWindowController> windowController_;
    QString fileName_;
    QImage traceImage_;
    bool edited_ = false;
    float savedZoom_ = 0.0f;
    float savedTopZoom_ = 0.0f;
    float saved3DZoom_ = 0.0f;
    bool isExportingDocument_ = false;
};

// The scale that fits the drawing rectangle, first widened by 72 on every
// side (in place), into the paper rectangle; 1.0 for an empty drawing.
float HostCalculatePaperScale(FloatRect* drawing, const FloatRect& paper);
// A tool program fits its drawing unwidened in its version.
extern Replaceable<float(FloatRect*, const FloatRect&)> CalculatePaperScale;
// The scale of the current document's plan scale code (8 to 11) in its unit
// system, after widening the drawing rectangle by 72 on every side; 1.0 for
// other codes or without a current document.
float HostCalculateTileScale(FloatRect* drawing);
extern Replaceable<float(FloatRect*)> CalculateTileScale;

// Every selected top-level object of the current document takes the text as
// its name; nothing without a current document or for an empty text.
void AssignStringToSelectedObjects(const QString& text);

// The document's window controller, made once by makeWindowControllers; the
// host's is the shared class, a tool's may be its own build of it.
std::unique_ptr<QDVWindowController> HostMakeWindowController(QDVDocument* document);
extern Replaceable<std::unique_ptr<QDVWindowController>(QDVDocument*)> MakeWindowController;

// The alert of a document read whose trace image cannot be loaded; the
// document opens without it.
const char* HostTraceImageMissingMessage();
extern Replaceable<const char*()> TraceImageMissingMessage;

// The host's: the file's name, "Untitled" while there is none. A tool names
// every window after itself.
QString HostDocumentDisplayName(const QDVDocument& document);
extern Replaceable<QString(const QDVDocument&)> DocumentDisplayName;
