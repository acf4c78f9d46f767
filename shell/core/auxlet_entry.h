#pragma once
// One add-on tool (Auxlet) as its ".QEG" descriptor in the tools folder
// describes it, and the reading of those descriptors. The host's dispatcher
// and a tool's build of it (tools/common) keep their lists of these; only
// the host starts tools from them.
//
// A descriptor names files inside the tools folder only, and a bundle
// identifier that is a plain folder name: values that lead elsewhere make no
// entry.

#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AuxletEntryController;
class QDialog;
struct DocumentModel;

// The tool that runs inside the program that starts it (the others the host
// treats in its own way are in tool_result_merge.h).
inline constexpr int32_t kPhotoViewAuxletID = 109;

// One add-on tool.
class AuxletEntry {
public:
    AuxletEntry() = default;

    int32_t plugInDevID() const { return devID_; }
    void setPlugInDevID(int32_t value) { devID_ = value; }
    int16_t plugInType() const { return type_; }
    void setPlugInType(int16_t value) { type_ = value; }
    int32_t plugInRefNum() const { return refNum_; }
    void setPlugInRefNum(int32_t value) { refNum_ = value; }
    int32_t plugInID() const { return id_; }
    void setPlugInID(int32_t value) { id_ = value; }
    int32_t plugInFileVer() const { return fileVer_; }
    void setPlugInFileVer(int32_t value) { fileVer_ = value; }
    int32_t plugInMinFileVer() const { return minFileVer_; }
    void setPlugInMinFileVer(int32_t value) { minFileVer_ = value; }

    // The three paths: null or empty texts are ignored.
    const std::string& plugInQEG() const { return qeg_; }
    void setPlugInQEG(const char* path);
    const std::string& plugInEXE() const { return exe_; }
    void setPlugInEXE(const char* path);
    const std::string& plugInDir() const { return dir_; }
    void setPlugInDir(const char* path);

    const QImage& plugInPreview() const { return preview_; }
    void setPlugInPreview(const QImage& image);
    // Display name, description and bundle identifier (UTF-8): null or empty
    // texts are ignored.
    const QString& plugInName() const { return name_; }
    void setPlugInName(const char* text);
    const QString& plugInDescription() const { return description_; }
    void setPlugInDescription(const char* text);
    const QString& plugInAppleAppID() const { return appleAppID_; }
    void setPlugInAppleAppID(const char* text);

    // Not running for any document.
    bool plugInAvailable() const { return available_; }
    void setPlugInAvailable(bool available) { available_ = available; }
    // The document model the running tool works for; null when available.
    DocumentModel* plugInOwnerDocument() const { return owner_; }
    void setPlugInOwnerDocument(DocumentModel* model) { owner_ = model; }
    // The launcher row that shows the entry; null until the launcher is built.
    AuxletEntryController* plugInViewController() const { return viewController_; }
    void setPlugInViewController(AuxletEntryController* controller) { viewController_ = controller; }
    // The process started for the running tool; 0 none (and for the tool
    // inside the host). Its notifications must come from it.
    int64_t plugInProcessID() const { return processID_; }
    void setPlugInProcessID(int64_t pid) { processID_ = pid; }

    bool isAuxletEntryValid() const;

private:
    int32_t devID_ = 0;
    int16_t type_ = 0;
    int32_t refNum_ = 0;
    int32_t id_ = 0;
    int32_t fileVer_ = 0;
    int32_t minFileVer_ = 0;
    std::string qeg_;
    std::string exe_;
    std::string dir_;
    QImage preview_;
    QString name_;
    QString description_;
    QString appleAppID_;
    bool available_ = true;
    DocumentModel* owner_ = nullptr;
    AuxletEntryController* viewController_ = nullptr;
    int64_t processID_ = 0;
};

// One descriptor (its full path) with the versions read from it; null when
// it does not make a valid entry.
std::unique_ptr<AuxletEntry> CreateAuxletEntryWithContentsAtPath(const char* path, int32_t fileVersion,
                                                                 int32_t minFileVersion);

// The newest exchange version the suite writes: descriptors that need a newer
// one are left out.
inline constexpr int32_t kNewestAuxletFileVersion = 12000;

// Every ".QEG" file of the tools folder (LocalDomainAuxletPath) in file name
// order: "FileVersion" (default 5000) and "MinFileVersion" (default the file
// version) of its "Description" section, skipped when the minimum is above
// kNewestAuxletFileVersion, else its entry when it makes one.
std::vector<std::unique_ptr<AuxletEntry>> ReadAuxletDescriptors();

// ---- a dispatcher's list ----
using AuxletList = std::vector<std::unique_ptr<AuxletEntry>>;
// The tool identifiers, in list order.
std::vector<int32_t> AuxletListIDs(const AuxletList& list);
// The first entry of the tool, or of the document model (null: none).
AuxletEntry* FindAuxletEntryForID(const AuxletList& list, int32_t toolID);
AuxletEntry* FindAuxletEntryForDocument(const AuxletList& list, const DocumentModel* model);

// The launcher window of either build: centred on the screen and run
// application-modal; its result code.
int RunAuxletLauncherWindow(QDialog* window);
