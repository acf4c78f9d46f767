#pragma once
// The open documents and the commands that make, open, save and close them.
// New and Open make a document with its window; Save writes it to its file
// (Save As asks for one); Close and Quit ask whether to save a changed
// document first. A file that cannot be read shows a message and opens
// nothing; no open document changes.
//
// One controller per run (sharedDocumentController); the add-on tools make
// their own subclass.

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QDVDocument;
class QWidget;
struct DocumentModel;

class QDVDocumentController : public QObject {
public:
    QDVDocumentController();
    ~QDVDocumentController() override;

    // The first controller made installs itself and resets the slot as it
    // goes; a test may install another one for a while (null: none).
    static QDVDocumentController* sharedDocumentController();
    static void installSharedDocumentController(QDVDocumentController* controller);
    static void resetSharedDocumentController() { installSharedDocumentController(nullptr); }

    // Open documents in the order they were opened.
    std::vector<QDVDocument*> documents() const;
    QDVDocument* documentForModel(const DocumentModel* model) const;
    // Documents with a window that is not minimised.
    int deMiniaturizedDocumentWindowCount() const;

    // ---- commands ----
    // A new untitled document with its window shown; null (after a message)
    // when it cannot be made.
    QDVDocument* newDocument();
    // Asks for a plan file and opens it.
    void openDocument();
    // Opens the plan file; a document already open on it comes to the front.
    // Null, after a message, when the file cannot be read.
    QDVDocument* openDocumentWithContentsOfFile(const QString& path);
    // Saves to the document's file, or asks for one. False when not saved.
    bool saveDocument(QDVDocument* document);
    bool saveDocumentAs(QDVDocument* document);
    // Closes the document, first asking to save it when it changed. False
    // when the user cancels or the save fails: the document stays open.
    bool closeDocument(QDVDocument* document);
    // Closes every document as closeDocument; false (and the rest stay open)
    // when one of them is not closed.
    bool closeAllDocuments();

    // ---- seams for tests and the tools ----
    // The file chosen for opening or saving; empty when the user cancels.
    virtual QString chooseFileToOpen(QWidget* parent);
    virtual QString chooseFileToSave(QWidget* parent, const QString& suggested);
    // Whether to save a changed document before it closes.
    enum class SaveAnswer { kSave, kDontSave, kCancel };
    virtual SaveAnswer askToSave(QDVDocument* document);

    // The document file extension, without the dot.
    static constexpr const char* kPlanFileExtension = "pro";

private:
    QDVDocument* adopt(std::unique_ptr<QDVDocument> document);
    void forget(QDVDocument* document);

    std::vector<std::unique_ptr<QDVDocument>> documents_;
};
