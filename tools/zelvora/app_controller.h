#pragma once
// The sun tool's application controller: the registered preferences, the
// start-up (database, exchange file, controls), the main window with its
// pickers and readouts, and the ways the tool ends: "Update" writes the
// result and posts the sun's angles and lighting values, "Don't Update"
// posts the no-update notice, and the host's close request (judged by
// AuxletClient first) quits with neither.
//
// The pickers show and edit plain calendar fields of the place's local time;
// the computer's time zone never shifts them.

#include "tools/zelvora/azf_file.h"
#include "tools/zelvora/location_db.h"
#include "tools/zelvora/zlv_state.h"

#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTimeEdit;
class ZLVMapView;

// Preference keys (QSettings of the program).
inline constexpr const char* ZLVSynchronizeDateKey = "SynchronizeDateKey";
inline constexpr const char* ZLVSynchronizeTimeKey = "SynchronizeTimeKey";
inline constexpr const char* ZLVShowLLGridKey = "ShowLLGridKey";
inline constexpr const char* ZLVShowIndicatorKey = "ShowIndicatorKey";
inline constexpr const char* ZLVIndicatorTypeKey = "IndicatorTypeKey";
inline constexpr const char* ZLVIndicatorColorKey = "IndicatorColorKey";
inline constexpr const char* ZLVDBOverridePolicyKey = "DBOverridePolicyKey";
inline constexpr const char* ZLVConfirmDeletionKey = "ConfirmDeletionKey";

// Copies the preferences (their registered defaults where unset) into gZLVState.
void LoadZLVPreferences();

// The main window: its close button takes the road of the Quit command.
class ZLVWindow : public QMainWindow {
public:
    using CloseRequest = std::function<void()>;
    explicit ZLVWindow(CloseRequest onClose) : onClose_(std::move(onClose)) {}

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CloseRequest onClose_;
};

class AppController : public QObject {
public:
    // The exchange file and the database; empty exchange path: the
    // program's temporary folder.
    struct Paths {
        QString exchangeFile;
        ZLVDatabasePaths database = DefaultZLVDatabasePaths();
    };
    explicit AppController(Paths paths);
    ~AppController() override;
    static AppController* shared();

    // Loads the database and the exchange file and fills the window; on
    // failure shows the start-up alert and quits when it is dismissed.
    bool applicationDidFinishLaunching();

    int32_t sessionID() const { return sessionID_; }
    ZLVWindow* window() const { return window_.get(); }
    ZLVLocationDatabase& database() { return database_; }
    ZLVLocationTable& locationHashTable() { return database_.table(); }
    const QString& exchangeFilePath() const { return paths_.exchangeFile; }

    ZLVLocationRecord* selectedRecord();
    QString selectedCountryName() const;
    int selectedCountryIndex() const;
    int32_t selectionIndexForSelectedCountry() const;
    void setSelectionIndex(int32_t index, int16_t country);

    void initializeInterfaceElements();
    void loadCountryNamesAndSelectIndex(int16_t index);
    void loadCityNamesAndSelectForCountryCode(int16_t country, const char* city);
    // The local date and time the pickers show.
    ZLVSystemTime pickedLocalTime() const;
    void setAltAzUIStrings();
    bool calculateSunAzimuth(float* azimuth, float* altitude);
    void updateMapView();

    // The Quit command and the window's close button.
    void terminate();
    // The end of the quit sheet: 0 Update, 1 Don't Update, 2 Cancel.
    void confirmCloseSheetDidEnd(int choice);
    // The host's close request that was obeyed.
    void forceQuit();

    // The update notice's dictionary for the current state.
    QVariantMap updateUserInfo();

private:
    void buildWindow();
    void pickersChanged();
    void failStartUp(const QString& message);
    void closeAttachedSheets();

    Paths paths_;
    int32_t sessionID_ = 0;
    std::array<int32_t, 152> selectionTable_{};
    ZLVLocationDatabase database_;
    std::unique_ptr<ZLVWindow> window_;
    ZLVMapView* mapView_ = nullptr;
    QCheckBox* useDSTButton_ = nullptr;
    QPushButton* deleteCityButton_ = nullptr;
    QPushButton* editCityButton_ = nullptr;
    QDateEdit* datePicker_ = nullptr;
    QTimeEdit* timePicker_ = nullptr;
    QComboBox* countryPopUpButton_ = nullptr;
    QComboBox* cityPopUpButton_ = nullptr;
    QLabel* altitudeLabel_ = nullptr;
    QLabel* azimuthLabel_ = nullptr;
    QLabel* trueNorthLabel_ = nullptr;
    bool filling_ = false;
};

// The program: application, controller, start-up, event loop.
int RunZelvora(int argc, char** argv);
