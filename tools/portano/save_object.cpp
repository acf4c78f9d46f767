// The save window exists in the full build only.
#ifdef DOMISTO_TOOL_FRAME
#include "tools/portano/save_object.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/document_file.h"
#include "engine/fileformats/object_section.h"
#include "engine/fileformats/settings_block.h"
#include "engine/fileformats/stream_tags.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/ini_files.h"
#include "engine/model/objects.h"
#include "engine/model/render_flags.h"
#include "engine/model/shell_services.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "platform/files.h"
#include "shell/core/app_controller.h"
#include "shell/core/application.h"
#include "shell/core/document.h"
#include "shell/core/event_handler.h"
#include "shell/core/live_view_protocol.h"
#include "shell/core/window_controller.h"
#include "shell/library/content_category_item.h"
#include "shell/library/content_library_manager.h"
#include "shell/library/library_notifications.h"
#include "tools/common/live_view/main_window_live_view.h"
#include "tools/portano/component_outlines.h"
#include "tools/portano/preview_wall.h"
#include "tools/portano/tool_builds.h"
#include "toollink/auxlet_link.h"

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// The one open save window, or null. It does not own the window: Qt deletes it, and both
// windowWillClose and the destructor clear this pointer.
SaveObjectController* sShared = nullptr;

// Limits the name and the description alike, counted as typed, before surrounding blanks are
// trimmed.
constexpr int kFieldLength = 128;
constexpr int kPreviewSide = 100;
// The data file is written at this version; its settings block is the
// latest layout whatever the version.
constexpr int32_t kDefinitionWriteVersion = 10700;
// The dialog's result after a successful save. Cancel ends with 0, so the command at the end of
// this file can tell the two apart.
constexpr int kSaved = 1;
constexpr int kRenderSolid = 10003;

// Looks every text up under one context, also for the free functions here and for the captions
// that arrive as pointers from the build's row.
QString Tr(const char* text) { return QCoreApplication::translate("SaveObjectController", text); }

// Returns the pressed button's position in the list, so callers that offer a choice compare with 0
// for the first one.
int Alert(const QString& message, const QString& informative, const QStringList& buttons)
{
    AlertRequest alert;
    alert.message = message.toStdString();
    alert.informative = informative.toStdString();
    for (const QString& button : buttons)
        alert.buttons.push_back(button.toStdString());
    alert.sheet = true;
    return gShellServices.Alert(alert);
}

// A name made only of blanks becomes empty here and therefore does not enable the save button.
QString Trimmed(const QLineEdit* field) { return field->text().trimmed(); }

// The three files of an entry, in the order they are written.
struct EntryFile {
    const char* extension;
    // No value means the contents could not be made, which is different from contents that are
    // empty.
    std::optional<std::string> contents;
};

// The extension is appended and never replaces part of the name: "Oak 2.5" with "qtg" becomes "Oak
// 2.5.qtg" in the category's folder.
QString EntryPath(const ContentCategoryItem& category, const QString& name, const char* extension)
{
    return QDir(QString::fromStdString(category.fullPath().value_or(std::string())))
        .filePath(name + QLatin1Char('.') + QLatin1String(extension));
}

// The settings the preview's render changes, put back afterwards.
struct PreviewCamera {
    // Must be constructed before the render changes anything, since it copies the values it finds.
    // It keeps the settings pointer without owning it, so the document state has to outlive it.
    explicit PreviewCamera(DocState* s)
        : settings(s), viewPitch(s->viewPitch), viewTarget(s->viewTarget), flyAltitude(s->flyAltitude),
          flyPitch(s->setting105), flyHeading(s->setting106), eyeHeight(s->walkEyeHeight),
          renderStyle(s->renderStyle), texturedWire(gTexturedWire)
    {
    }
    // Runs however the enclosing block is left, so a render that fails also gives the view back
    // its camera.
    ~PreviewCamera()
    {
        settings->viewPitch = viewPitch;
        settings->viewTarget = viewTarget;
        settings->flyAltitude = flyAltitude;
        settings->setting105 = flyPitch;
        settings->setting106 = flyHeading;
        settings->walkEyeHeight = eyeHeight;
        // The stored style has to be turned back into a command, because the style is set through
        // the event handler. Wireframe gives 10001 with textured wire on and 10000 with it off,
        // clear view gives 10002, and the remaining styles use the solid command.
        int32_t command = kRenderSolid;
        if (renderStyle == kWireframeStyle)
            command = texturedWire ? 10001 : 10000;
        else if (renderStyle == kClearViewStyle)
            command = 10002;
        Win32EventHandler::sharedEventHandler()->setRenderStyleUsingCommand(command);
    }
    DocState* settings;
    float viewPitch;
    FloatPoint viewTarget;
    float flyAltitude, flyPitch, flyHeading, eyeHeight;
    int16_t renderStyle;
    uint8_t texturedWire;
};

// Tests each link before following it, so no document, no current layer and an empty layer all
// answer false.
bool CurrentLayerHasObjects()
{
    return gCurDocument && gCurDocument->itsCurLayer && gCurDocument->itsCurLayer->firstObject;
}

QDVDocument* MainDocument()
{
    AppController* app = AppController::sharedAppController();
    return app ? app->mainWindowDocument() : nullptr;
}

}  // namespace

// One listed character anywhere is enough: "A/B" is refused, since the slash would otherwise be
// read as a folder in the entry's path. An empty name passes, as the save button's own test deals
// with it.
bool IsInvalidDesignName(const QString& name)
{
    for (const QChar c : QStringLiteral("\\/:*\"<>|"))
        if (name.contains(c))
            return true;
    return false;
}

// ---- the window ----

SaveObjectController* SaveObjectController::sharedSaveObjectController()
{
    // Made on first use with the main window as parent, or with none when there is no main window.
    // Since closing clears the pointer, each later opening builds a new window and reads the
    // categories again.
    if (!sShared) {
        QDVWindowController* main = AppController::sharedAppController()
                                        ? AppController::sharedAppController()->mainWindowController()
                                        : nullptr;
        sShared = new SaveObjectController(main ? main->window() : nullptr);
    }
    return sShared;
}

// Never creates the window, so callers must expect null.
SaveObjectController* SaveObjectController::existingSaveObjectController() { return sShared; }

SaveObjectController::SaveObjectController(QWidget* parent) : QDialog(parent)
{
    const ComponentToolBuild& build = CurrentComponentToolBuild();
    setObjectName(QStringLiteral("SaveObjectWindow"));
    setWindowTitle(Tr(build.saveWindowTitle));
    setModal(true);

    selectCategoryLabel_ = new QLabel(Tr(build.categoryCaption), this);
    categoryOutlineView_ = new QTreeWidget(this);
    categoryOutlineView_->setObjectName(QStringLiteral("categoryOutlineView"));
    categoryOutlineView_->setHeaderHidden(true);
    objectNameLabel_ = new QLabel(Tr(build.nameCaption), this);
    objectNameText_ = new QLineEdit(this);
    objectNameText_->setObjectName(QStringLiteral("objectNameText"));
    objectNameText_->setMaxLength(kFieldLength);
    objectDescLabel_ = new QLabel(Tr(build.descriptionCaption), this);
    objectDescText_ = new QLineEdit(this);
    objectDescText_->setObjectName(QStringLiteral("objectDescText"));
    objectDescText_->setMaxLength(kFieldLength);
    saveButton_ = new QPushButton(Tr("Save"), this);
    saveButton_->setObjectName(QStringLiteral("saveButton"));
    saveButton_->setDefault(true);
    cancelButton_ = new QPushButton(Tr("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(selectCategoryLabel_);
    layout->addWidget(categoryOutlineView_, 1);
    auto* fields = new QGridLayout();
    fields->addWidget(objectNameLabel_, 0, 0);
    fields->addWidget(objectNameText_, 0, 1);
    fields->addWidget(objectDescLabel_, 1, 0);
    fields->addWidget(objectDescText_, 1, 1);
    layout->addLayout(fields);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(cancelButton_);
    buttons->addWidget(saveButton_);
    layout->addLayout(buttons);
    resize(420, 420);

    // Fills categoryTree_, which owns the category nodes. The tree items below hold bare addresses
    // of those nodes, so this list must not be rebuilt while the items exist.
    ContentLibraryManager::sharedContentLibraryManager().buildLibraryOfTypeForMutalbeArray(build.libraryType,
                                                                                            categoryTree_);
    for (const std::unique_ptr<ContentCategoryItem>& node : categoryTree_)
        addCategoryItems(nullptr, *node);

    // Connected after the tree is filled. No signal has arrived by then, so the direct call after
    // the connections sets the button's first state.
    connect(categoryOutlineView_, &QTreeWidget::itemSelectionChanged, this, [this] { updateSaveButton(); });
    connect(objectNameText_, &QLineEdit::textChanged, this, [this] { updateSaveButton(); });
    connect(saveButton_, &QPushButton::clicked, this, [this] { saveButtonChanged(); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { cancelButtonChanged(); });
    updateSaveButton();
}

SaveObjectController::~SaveObjectController()
{
    // Deletion is deferred, so a new window may already be shared when the old one is destroyed.
    // The comparison keeps the old window from clearing the new one's pointer.
    if (sShared == this)
        sShared = nullptr;
}

void SaveObjectController::windowWillClose()
{
    if (sShared == this)
        sShared = nullptr;
    // Waits for the event loop to delete the window, so the caller may still be using it when this
    // returns.
    deleteLater();
}

// Adds a node and then its children beneath it, so the widget mirrors the library's nesting to any
// depth. A null parent makes a top-level item.
void SaveObjectController::addCategoryItems(QTreeWidgetItem* parent, const ContentCategoryItem& node)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(categoryOutlineView_);
    item->setText(0, QString::fromStdString(node.categoryName().value_or(std::string())));
    // Stores the node's address as a number, which selectedCategory turns back into a pointer. The
    // address holds because each node is allocated separately and owned by a unique pointer.
    item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(&node)));
    for (const std::unique_ptr<ContentCategoryItem>& child : node.children())
        addCategoryItems(item, *child);
}

ContentCategoryItem* SaveObjectController::selectedCategory() const
{
    const QList<QTreeWidgetItem*> items = categoryOutlineView_->selectedItems();
    if (items.isEmpty())
        return nullptr;
    return reinterpret_cast<ContentCategoryItem*>(items.front()->data(0, Qt::UserRole).value<quintptr>());
}

// Only a category without children can take a design, so a parent that merely groups others leaves
// the button off. The trimmed name must not be empty and the current layer must hold at least one
// object.
bool SaveObjectController::shouldEnableSaveButton() const
{
    const ContentCategoryItem* category = selectedCategory();
    return category && category->numberOfChildren() == 0 && !Trimmed(objectNameText_).isEmpty() &&
           CurrentLayerHasObjects();
}

void SaveObjectController::updateSaveButton() { saveButton_->setEnabled(shouldEnableSaveButton()); }

void SaveObjectController::cancelButtonChanged() { done(0); }

// Works through the checks in order of cost to the user: nothing to save, a bad name, then an
// existing entry. Each return leaves the dialog open with its fields intact.
void SaveObjectController::saveButtonChanged()
{
    const ContentCategoryItem* category = selectedCategory();
    if (!shouldEnableSaveButton() || !category)
        return;
    const QString name = Trimmed(objectNameText_);
    const QString description = Trimmed(objectDescText_);
    if (IsInvalidDesignName(name)) {
        Alert(Tr("\"%1\" is an invalid design name.").arg(name), Tr("Please rename the design and try saving again."),
              {Tr("Ok")});
        return;
    }
    bool exists = false;
    // One of the three files is enough to count as an existing entry, for instance a lone "qti".
    for (const char* extension : {"qtg", "qpv", "qti"})
        exists = exists || QFile::exists(EntryPath(*category, name, extension));
    // The question is asked only when something exists, and any answer but the first button,
    // Replace, abandons the save.
    if (exists && Alert(Tr("\"%1\" already exists.  Do you want to replace it?").arg(name),
                        Tr("A design with the same name already exists in this category.  Replacing it will "
                           "overwrite its current contents."),
                        {Tr("Replace"), Tr("Cancel")}) != 0)
        return;
    if (saveDesign(name, description, *category))
        done(kSaved);
}

bool SaveObjectController::saveDesign(const QString& name, const QString& description,
                                      const ContentCategoryItem& category)
{
    if (!gPreviewWallObject) {
        Alert(Tr("\"%1\" could not be saved.").arg(name), Tr("The design has no preview wall to save it from."),
              {Tr("OK")});
        return false;
    }
    // Every file is made before the first one is written.
    EntryFile files[] = {{"qtg", objectFileContents()},
                         {"qpv", previewFileContents()},
                         {"qti", descriptorFileContents(name.toStdString(), description.toStdString())}};
    // The value is tested before it is used, so missing contents are never dereferenced. Missing
    // contents and a failed write end in the same alert, which names the file concerned.
    for (const EntryFile& file : files) {
        const QString path = EntryPath(category, name, file.extension);
        if (!file.contents || !ReplaceFileContents(QFile::encodeName(path).toStdString(), *file.contents)) {
            Alert(Tr("The file \"%1\" could not be written.").arg(QDir::toNativeSeparators(path)),
                  Tr("Please ensure you have adequate disk space and permissions, and try again."), {Tr("OK")});
            return false;
        }
    }
    // Reached only once all three files are in place, so views that react to the notice can read a
    // complete entry.
    PostLibraryNotification(kContentViewUpdated, LibraryCategoryInfo(category));
    if (QDVDocument* document = MainDocument()) {
        document->setDocumentEdited(false);
        document->setFileName(name);
    }
    return true;
}

// ---- the three files ----

std::optional<std::string> SaveObjectController::objectFileContents()
{
    // The early return comes before the export flag is set, so there is nothing to undo on that
    // path.
    Objex* wall = gPreviewWallObject;
    if (!wall || !CurrentDocState())
        return std::nullopt;
    // In export mode the wall's window carries the definition's pieces.
    gExportingWindow = 1;
    // Has to follow the flag, since it is this rebuild that gives the window the pieces written
    // below.
    RebuildPreviewWall3D(wall);
    BeginStreamWrite();
    {
        // The write version applies only inside this block and is put back at its closing brace.
        const ScopedGlobal<int32_t> version(sWriteVersion, kDefinitionWriteVersion);
        DoWriteHeader();
        DoWriteDocState();
        // Without a window as the wall's first child no pieces are written, but the end tag and
        // the objects still are, which keeps the stream's order the same.
        Objex* window = wall->firstChild;
        if (window && window->type == kWindowObj && window->typeData) {
            for (Objex* piece = FirstFramePiece(window); piece; piece = piece->next) {
                if (piece->type != kOpeningPiece18Obj)
                    WriteAnObject(piece);
            }
        }
        // Separates the definition's pieces from the drawing's objects, so it must stand between
        // the two.
        WriteShort(kDefinitionEndTag);
        DoWriteObjects();
    }
    std::optional<std::string> contents;
    // The bytes are copied out before the stream is begun again below, because the output buffer
    // is shared by all stream writing.
    if (!StreamWriteIncomplete())
        contents.emplace(reinterpret_cast<const char*>(gOutDataBuffer.data()), gOutDataBuffer.size());
    BeginStreamWrite();
    // Cleared before the second rebuild, so the wall returns to its normal form whether or not the
    // write was complete.
    gExportingWindow = 0;
    RebuildPreviewWall3D(wall);
    return contents;
}

std::optional<std::string> SaveObjectController::previewFileContents()
{
    LiveViewControllerProtocol* liveView = SharedLiveViewController();
    QWidget* view = liveView->liveViewOGLView();
    DocState* settings = CurrentDocState();
    if (!view || !settings)
        return std::nullopt;
    QImage bitmap;
    {
        // Lives only for this block, so the user's view is restored before the refresh that
        // follows it.
        const PreviewCamera camera(settings);
        Win32EventHandler::sharedEventHandler()->setRenderStyleUsingCommand(kRenderSolid);
        SetToHomeView();
        // When the view cannot be prepared the bitmap stays null, and the function gives up only
        // after the view has been restored and refreshed.
        if (liveView->prepareLiveViewUsingQualitySize(2, 0, 0))
            bitmap = liveView->liveViewOGLViewBitmapImageRep();
    }
    gRefreshRender = 1;
    view->update();
    if (bitmap.isNull())
        return std::nullopt;
    // The central square of the view, scaled to the preview's size.
    const int side = std::min(bitmap.width(), bitmap.height());
    // A view of 800 by 600 gives a side of 600 and a square starting at 100, 0, so the scaling
    // does not distort the picture.
    const QRect square((bitmap.width() - side) / 2, (bitmap.height() - side) / 2, side, side);
    QImage preview(kPreviewSide, kPreviewSide, QImage::Format_RGB32);
    preview.fill(Qt::white);
    {
        // The block ends the painter before the image is encoded.
        QPainter painter(&preview);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Copies the render's pixels over the white instead of blending them with it.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QRect(0, 0, kPreviewSide, kPreviewSide), bitmap, square);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a memory buffer has no file name to tell it from; the "qpv" file
    // is therefore a bitmap.
    QImageWriter writer(&buffer, "BMP");
    if (!writer.write(preview))
        return std::nullopt;
    return bytes.toStdString();
}

std::optional<std::string> SaveObjectController::descriptorFileContents(const std::string& name,
                                                                       const std::string& description)
{
    const DocState* settings = CurrentDocState();
    if (!settings)
        return std::nullopt;
    float width = 0.0f;
    float height = 0.0f;
    GetWindowWidthAndHeight(&width, &height);
    // An empty design has no extent; none below zero is written.
    const auto extent = [settings](float planUnits) {
        char text[64];
        // Converts plan units to world units, then clamps: a result of -2.5 is written as "0.0000"
        // and 36 as "36.0000". Even the largest float fits in the 64 characters.
        std::snprintf(text, sizeof text, "%0.4f", std::max(0.0f, ConvertScreenToWorld(planUnits, settings, false)));
        return std::string(text);
    };
    // Written by the INI writer into a scratch file, then taken whole.
    QTemporaryDir scratch;
    // The folder and its file are removed when this object goes out of scope, on failure as well
    // as success.
    if (!scratch.isValid())
        return std::nullopt;
    const std::string path = QFile::encodeName(QDir(scratch.path()).filePath(QStringLiteral("entry.qti"))).toStdString();
    const std::pair<const char*, std::string> keys[] = {{"AttachmentName", name},
                                                        {"AttachmentDescription", description},
                                                        {"AttachmentWidth", extent(width)},
                                                        {"AttachmentHeight", extent(height)}};
    // A single key that fails gives up the whole descriptor, so an entry never gets a partly
    // filled one.
    for (const auto& [key, value] : keys) {
        if (!WritePrivateProfileString("Description", key, value.c_str(), path.c_str()))
            return std::nullopt;
    }
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll().toStdString();
}

// ---- the command ----

bool SaveObjectToLibraryAndTerminate(bool terminate)
{
    SaveObjectController* window = SaveObjectController::sharedSaveObjectController();
    // Centres the dialog on its parent: a parent centred at 800, 500 and a 420 by 420 dialog,
    // whose own centre is 209, 209, place its corner at 591, 291.
    if (QWidget* parent = window->parentWidget())
        window->move(parent->geometry().center() - window->rect().center());
    const int code = window->exec();
    // Called after a save and after a cancel alike, so the next command starts with a fresh
    // window. The result was copied first.
    window->windowWillClose();
    if (code != kSaved)
        return false;
    if (terminate) {
        // Clears the edited mark before asking to quit, so the saved design is not counted as
        // having unsaved changes.
        if (QDVDocument* document = MainDocument())
            document->setDocumentEdited(false);
        QDVApplication::requestTerminate();
    }
    return true;
}

#endif
