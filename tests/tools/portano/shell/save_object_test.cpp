// Saving a door design to the content library, in one process with the
// shell: the tool's versions installed, the preview wall read from the
// program's wall file, a casing drawn, the 3D view in the main window. The
// three files, the one notification, and what a refused or failed save
// leaves (nothing new, nothing posted, the document still changed).

#include "tools/portano/save_object.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/template_file.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/ini_files.h"
#include "engine/model/deleting.h"
#include "engine/model/groups_floors.h"
#include "engine/model/objects.h"
#include "engine/model/render_hooks.h"
#include "engine/model/support_folders.h"
#include "shell/core/document.h"
#include "shell/core/slots.h"
#include "shell/core/window_controller.h"
#include "tests/tools/common/auxlet_program_fixture.h"
#include "tests/tools/portano/component_slots.h"
#include "tools/common/live_view/main_window_live_view.h"
#include "tools/portano/component_outlines.h"
#include "tools/portano/preview_wall.h"
#include "tools/portano/preview_wall_file.h"
#include "tools/portano/replacements.h"
#include "tools/portano/start_up.h"
#include "toollink/auxlet_link.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

std::string ReadAll(const QString& path)
{
    std::ifstream in(QFile::encodeName(path).constData(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

uint32_t BigLong(const std::string& bytes, size_t at)
{
    return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
           uint32_t(uint8_t(bytes[at + 2])) << 8 | uint8_t(bytes[at + 3]);
}
uint16_t BigShort(const std::string& bytes, size_t at) { return uint16_t(uint8_t(bytes[at]) << 8 | uint8_t(bytes[at + 1])); }

std::string ProfileString(const QString& path, const char* key)
{
    char value[256] = {};
    GetPrivateProfileString("Description", key, "", value, sizeof value, QFile::encodeName(path).constData());
    return value;
}

class SaveObjectTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        ASSERT_TRUE(root_.isValid());
        savedRoot_ = qgetenv(kSupportRootVariable);
        qputenv(kSupportRootVariable, root_.path().toLocal8Bit());
        doors = QString::fromStdString(LocalDomainCustomDoorPath().value_or(std::string()));
        ASSERT_FALSE(doors.isEmpty());
        leaf = QDir(doors).filePath(QStringLiteral("Interior"));
        QDir().mkpath(leaf);
        QDir().mkpath(QDir(doors).filePath(QStringLiteral("Exterior/Panelled")));

        InstallPortanoReplacements();
        document = documents->newDocument();
        ASSERT_NE(document, nullptr);
        gCurDocument = document->documentModel();
        QDVWindowController* window = document->windowController();
        view = PlaceMainWindowLiveView(window);
        window->showWindow();
        ASSERT_TRUE(WaitForExposed(window->window()));
        ApplyComponentToolSettings(CurrentDocState(), true, 1);
        InitializeBoundarySize();
        ASSERT_EQ(TempWallDataRead(MakePreviewWallFile()), 1);
        ASSERT_NE(gPreviewWallObject, nullptr);
        MainWindowLiveViewController::sharedLiveViewController()->controlledFlyAround();
        casing = DrawCasing();
        gRenderHooks.RenderAllLayers();
        document->setDocumentEdited(true);
        ASSERT_TRUE(watcher.listen()) << "run under dbus-run-session";
    }

    void TearDown() override
    {
        if (SaveObjectController* save = SaveObjectController::existingSaveObjectController())
            delete save;
        RestoreComponentToolSlots();
        TerminateApplication.Restore();
        RegisterPreferenceDefaults.Restore();
        DocumentDisplayName.Restore();
        SharedLiveViewController.Restore();
        SetToHomeView.Restore();
        DisposePreviewWall();
        if (savedRoot_.isNull())
            qunsetenv(kSupportRootVariable);
        else
            qputenv(kSupportRootVariable, savedRoot_);
        HostTest::TearDown();
    }

    // A door casing outline on the current floor, built and fitted.
    Objex* DrawCasing()
    {
        Layer* layer = gCurDocument->itsCurLayer;
        Objex* shape = CreateObject(kDetailShapeObj, 1, 1, RGBColor{}, RGBColor{}, 3.0f, 0, 0, FloatRect{}, nullptr,
                                    nullptr, nullptr, layer, nullptr);
        shape->subtype = 3;
        shape->ringCount = 1;
        shape->param4 = static_cast<float>(kDoorCasingComponent);
        shape->param5 = 1.0f;
        for (const auto& [x, z] : {std::pair{-20.0f, -70.0f}, {20.0f, -70.0f}, {20.0f, 70.0f}, {-20.0f, 70.0f}})
            AppendPointToObject(CreatePointAt(x, 0, z, shape), shape);
        AppendObjectToLayer(shape, layer);
        UpdateObjectBounds(shape);
        UpdateWindowGrill(shape);
        UpdateCasingRelated(false);
        return shape;
    }

    // The window with the leaf category chosen and the name typed.
    SaveObjectController* openWindow(const QString& name, const QString& category = QStringLiteral("Interior"))
    {
        SaveObjectController* save = SaveObjectController::sharedSaveObjectController();
        const QList<QTreeWidgetItem*> items =
            save->categoryOutlineView()->findItems(category, Qt::MatchExactly | Qt::MatchRecursive);
        if (!items.isEmpty())
            save->categoryOutlineView()->setCurrentItem(items.front());
        save->objectNameText()->setText(name);
        save->objectDescText()->setText(QStringLiteral(" Six panels\n"));
        return save;
    }

    QStringList entryFiles() const { return QDir(leaf).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }

    // This process's, as the bus routed them (a signal it sent also reaches
    // its own receivers straight from the connection, with no sender; other
    // tests' processes post on the same bus).
    std::vector<AuxletNotification> contentUpdates() const
    {
        std::vector<AuxletNotification> found;
        for (const AuxletNotification& n : seen)
            if (n.name == QLatin1String(kContentViewUpdated) && n.sender == AuxletBusName())
                found.push_back(n);
        return found;
    }

    QString doors;
    QString leaf;
    QDVDocument* document = nullptr;
    QWidget* view = nullptr;
    Objex* casing = nullptr;
    std::vector<AuxletNotification> seen;
    AuxletNotificationListener watcher{[this](const AuxletNotification& n) { seen.push_back(n); }};

    QTemporaryDir root_;

private:
    QByteArray savedRoot_;
};

TEST_F(SaveObjectTest, SavingWritesTheThreeFilesAndTellsTheContentPanelsOnce)
{
    sWriteVersion = 11200;
    SaveObjectController* save = openWindow(QStringLiteral("Oak Door "));
    EXPECT_EQ(save->windowTitle(), QStringLiteral("Save Door to Library"));
    ASSERT_TRUE(save->saveButton()->isEnabled());
    save->saveButtonChanged();
    EXPECT_EQ(save->result(), 1);
    EXPECT_TRUE(shell.alerts().empty());
    EXPECT_EQ(entryFiles(), (QStringList{QStringLiteral("Oak Door.qpv"), QStringLiteral("Oak Door.qtg"),
                                          QStringLiteral("Oak Door.qti")}));

    // The definition: header 10700, the latest settings block, the pieces,
    // 1999, the design's layers, 400.
    const std::string data = ReadAll(QDir(leaf).filePath(QStringLiteral("Oak Door.qtg")));
    ASSERT_GT(data.size(), 3768u + 10);
    EXPECT_EQ(BigLong(data, 0), 10700u);
    EXPECT_EQ(BigShort(data, 4), 2);
    EXPECT_EQ(BigLong(data, 6), 3768u);
    EXPECT_EQ(BigShort(data, data.size() - 2), 400);
    EXPECT_NE(data.find(std::string("\x07\xCF", 2), 10 + 3768), std::string::npos);
    // The next snapshot is written at the document's version again.
    EXPECT_EQ(sWriteVersion, 11200);

    const QImage preview(QDir(leaf).filePath(QStringLiteral("Oak Door.qpv")), "BMP");
    EXPECT_EQ(preview.size(), QSize(100, 100));

    const QString info = QDir(leaf).filePath(QStringLiteral("Oak Door.qti"));
    EXPECT_EQ(ProfileString(info, "AttachmentName"), "Oak Door");
    EXPECT_EQ(ProfileString(info, "AttachmentDescription"), "Six panels");
    const QRegularExpression fourPlaces(QStringLiteral("^\\d+\\.\\d{4}$"));
    EXPECT_TRUE(fourPlaces.match(QString::fromStdString(ProfileString(info, "AttachmentWidth"))).hasMatch());
    EXPECT_TRUE(fourPlaces.match(QString::fromStdString(ProfileString(info, "AttachmentHeight"))).hasMatch());

    ASSERT_TRUE(PumpUntil([&] { return !contentUpdates().empty(); }, 3000));
    Pump(300);
    ASSERT_EQ(contentUpdates().size(), 1u);
    const QVariantMap keys = contentUpdates().front().userInfo;
    EXPECT_EQ(keys.value(QString::fromLatin1(AuxDictContentCatTypeKey)).toInt(), 7);
    EXPECT_EQ(keys.value(QString::fromLatin1(AuxDictContentLibTypeKey)).toInt(), 25);
    EXPECT_EQ(QDir(keys.value(QString::fromLatin1(AuxDictContentCatPathKey)).toString()), QDir(leaf));
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_EQ(document->fileName(), QStringLiteral("Oak Door"));

    // The entry reads back as a template: its pieces and the drawn outline.
    QDVDocument* other = documents->newDocument();
    gCurDocument = other->documentModel();
    ASSERT_TRUE(TemplateFileRead(QFile::encodeName(QDir(leaf).filePath(QStringLiteral("Oak Door.qtg"))).constData()));
    EXPECT_NE(gCurDocument->itsCurLayer->firstObject, nullptr);
}

TEST_F(SaveObjectTest, ARefusedNameOrACancelledReplaceWritesNothing)
{
    SaveObjectController* save = openWindow(QStringLiteral("a/b"));
    save->saveButtonChanged();
    ASSERT_EQ(shell.alerts().size(), 1u);
    EXPECT_EQ(shell.alerts()[0].message, "\"a/b\" is an invalid design name.");
    EXPECT_EQ(shell.alerts()[0].buttons, std::vector<std::string>{"Ok"});
    EXPECT_TRUE(entryFiles().isEmpty());
    EXPECT_NE(save->result(), 1);

    // Any of the three files makes the name taken.
    {
        std::ofstream(QFile::encodeName(QDir(leaf).filePath(QStringLiteral("Oak Door.qpv"))).constData()) << "old";
    }
    save->objectNameText()->setText(QStringLiteral("Oak Door"));
    shell.QueueAlertAnswer(1);
    save->saveButtonChanged();
    ASSERT_EQ(shell.alerts().size(), 2u);
    EXPECT_EQ(shell.alerts()[1].message, "\"Oak Door\" already exists.  Do you want to replace it?");
    EXPECT_EQ(shell.alerts()[1].buttons, (std::vector<std::string>{"Replace", "Cancel"}));
    EXPECT_EQ(entryFiles(), QStringList{QStringLiteral("Oak Door.qpv")});
    EXPECT_EQ(ReadAll(QDir(leaf).filePath(QStringLiteral("Oak Door.qpv"))), "old");
    EXPECT_NE(save->result(), 1);

    // Replace rewrites all three.
    shell.QueueAlertAnswer(0);
    save->saveButtonChanged();
    EXPECT_EQ(save->result(), 1);
    EXPECT_EQ(entryFiles().size(), 3);
    EXPECT_NE(ReadAll(QDir(leaf).filePath(QStringLiteral("Oak Door.qpv"))), "old");
    Pump(500);
    EXPECT_EQ(contentUpdates().size(), 1u);
}

TEST_F(SaveObjectTest, SaveIsEnabledForALeafCategoryANameAndADrawing)
{
    struct Case {
        const char* what;
        QString name;
        QString category;
        bool enabled;
    };
    const std::vector<Case> cases = {
        {"a leaf and a name", QStringLiteral("Oak Door"), QStringLiteral("Interior"), true},
        {"a blank name", QStringLiteral("   "), QStringLiteral("Interior"), false},
        {"a category with subcategories", QStringLiteral("Oak Door"), QStringLiteral("Exterior"), false},
        {"a leaf below it", QStringLiteral("Oak Door"), QStringLiteral("Panelled"), true},
        {"no category", QStringLiteral("Oak Door"), QStringLiteral("None"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveObjectController* save = openWindow(c.name, c.category);
        if (c.category == QLatin1String("None"))
            save->categoryOutlineView()->clearSelection();
        EXPECT_EQ(save->shouldEnableSaveButton(), c.enabled);
        EXPECT_EQ(save->saveButton()->isEnabled(), c.enabled);
        delete save;
    }
    // Nothing drawn: nothing to save.
    DeleteObj(casing);
    EXPECT_FALSE(openWindow(QStringLiteral("Oak Door"))->shouldEnableSaveButton());
}

TEST_F(SaveObjectTest, AFailedSaveIsNamedAndLeavesTheDesignChangedAndNothingPosted)
{
    // The info file's place is taken by a folder made once the window is
    // up: it cannot be written.
    SaveObjectController* save = openWindow(QStringLiteral("Oak Door"));
    ASSERT_TRUE(QDir(leaf).mkdir(QStringLiteral("Oak Door.qti")));
    shell.QueueAlertAnswer(0);  // replace
    save->saveButtonChanged();
    ASSERT_EQ(shell.alerts().size(), 2u);
    EXPECT_NE(shell.alerts()[1].message.find("Oak Door.qti"), std::string::npos) << shell.alerts()[1].message;
    EXPECT_NE(save->result(), 1);
    EXPECT_TRUE(document->isDocumentEdited());
    Pump(500);
    EXPECT_TRUE(contentUpdates().empty());

    // Without a preview wall there is no definition: the save says so.
    ASSERT_TRUE(QDir(leaf).rmdir(QStringLiteral("Oak Door.qti")));
    for (const QString& file : entryFiles())
        QFile::remove(QDir(leaf).filePath(file));
    DisposePreviewWall();
    save->saveButtonChanged();
    ASSERT_EQ(shell.alerts().size(), 3u);
    EXPECT_EQ(shell.alerts()[2].message, "\"Oak Door\" could not be saved.");
    EXPECT_TRUE(entryFiles().isEmpty());
    EXPECT_NE(save->result(), 1);
}

}  // namespace
