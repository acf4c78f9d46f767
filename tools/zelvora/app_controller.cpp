/*
 * Runs a small desktop tool that works out the sun's position for a chosen city, date and time,
 * and hands the result back to the host program that launched it. Start-up loads the location
 * database, then reads the host's exchange file into the shared gZLVState, then fills the controls
 * from that state. After that a change in a control updates the state or the remembered city row
 * and recomputes the displayed angles through calculateSunAzimuth. The flag filling_ mutes the
 * list and picker handlers while code, not the user, fills the controls. Quitting goes through
 * terminate and its question, which either writes the exchange file and posts the new values or
 * tells the host that nothing changed; a quit ordered through the client skips the question.
 */
#include "tools/zelvora/app_controller.h"

#include "platform/session.h"
#include "tools/zelvora/map_view.h"
#include "tools/zelvora/sheets.h"
#include "tools/zelvora/zlv_tables.h"
#include "toollink/auxlet_client.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTimeEdit>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Set by the constructor and cleared by the destructor, so it is null outside the controller's
// lifetime.
AppController* sShared = nullptr;

QString Tr(const char* text) { return QCoreApplication::translate("Zelvora", text); }

// Two decimals and a degree sign, so 45.5 reads 45.50°. The sign is given by code point and does
// not depend on the encoding of the source.
QString DegreesText(float value) { return QString::asprintf("%0.2f", static_cast<double>(value)) + QChar(0x00B0); }

// Returns an empty string when either folder cannot be had. The constructor then leaves the
// exchange path empty, and applicationDidFinishLaunching turns that into the start-up alert.
QString ExchangeFolder()
{
    const std::optional<std::filesystem::path> temp = PrivateTempFolder();
    if (!temp)
        return QString();
    const std::filesystem::path folder = *temp / "com.velmorworks.zlv";
    if (!EnsurePrivateFolder(folder))
        return QString();
    return QString::fromStdString(folder.string());
}

}  // namespace

// The default QSettings constructor finds its store by the organization and application names, so
// both must be set before this runs, as RunZelvora does. A key that was never saved takes the
// default given beside it.
void LoadZLVPreferences()
{
    QSettings settings;
    ZLVState& s = gZLVState;
    s.synchronizeDate = settings.value(ZLVSynchronizeDateKey, false).toBool();
    s.synchronizeTime = settings.value(ZLVSynchronizeTimeKey, false).toBool();
    s.showLLGrid = settings.value(ZLVShowLLGridKey, false).toBool();
    s.showIndicator = settings.value(ZLVShowIndicatorKey, true).toBool();
    s.indicatorType = static_cast<int16_t>(settings.value(ZLVIndicatorTypeKey, 1).toInt());
    // Text that is no colour gives an invalid QColor, which the next line replaces with red.
    const QColor color(settings.value(ZLVIndicatorColorKey, QStringLiteral("#ff0000")).toString());
    s.indicatorColor = color.isValid() ? color : QColor(Qt::red);
    s.DBOverridePolicy = static_cast<int16_t>(settings.value(ZLVDBOverridePolicyKey, 2).toInt());
    s.confirmDeletion = settings.value(ZLVConfirmDeletionKey, true).toBool();
}

void ZLVWindow::closeEvent(QCloseEvent* event)
{
    // The window never closes on its own: the quit decides.
    event->ignore();
    // Deferred to the next turn of the event loop, so the callback, which may open a sheet or
    // exit, runs after the close event is finished. The timer is bound to this window and is
    // dropped if the window goes first.
    if (onClose_)
        QTimer::singleShot(0, this, onClose_);
}

// database_ is built from paths_.database, so the class must declare paths_ ahead of database_:
// members are initialized in the order of declaration, not of this list.
AppController::AppController(Paths paths) : paths_(std::move(paths)), database_(paths_.database)
{
    sShared = this;
    sessionID_ = static_cast<int32_t>(SessionID());
    // A path given by the caller wins; otherwise the exchange file is data.azf in the private
    // folder.
    if (paths_.exchangeFile.isEmpty()) {
        const QString folder = ExchangeFolder();
        if (!folder.isEmpty())
            paths_.exchangeFile = folder + QStringLiteral("/data.azf");
    }
    AuxletClient* client = AuxletClient::sharedAuxletClient();
    // The identifiers are read when the client asks, not now, so a change of
    // gAuxletOwnerDocumentID after construction is picked up.
    client->setIdentifiersSource(
        [this] { return AuxletIdentifiers{kZLVAuxletID, sessionID_, gAuxletOwnerDocumentID}; });
    client->setQuitAuxlet([this] { forceQuit(); });
    client->registerAllClientObservers();
    buildWindow();
}

AppController::~AppController()
{
    // The callback captures this, so it must be gone before the controller is.
    AuxletClient::sharedAuxletClient()->setQuitAuxlet({});
    // Cleared only if it still points here, so that destroying one controller does not hide a
    // newer one.
    if (sShared == this)
        sShared = nullptr;
}

AppController* AppController::shared() { return sShared; }

// Creates the controls first and connects them afterwards, so that setting them up, such as giving
// the date range, does not run the handlers. Child widgets belong to their Qt parents; only the
// window itself is owned by window_.
void AppController::buildWindow()
{
    window_ = std::make_unique<ZLVWindow>([this] { terminate(); });
    window_->setObjectName(QStringLiteral("ZLVWindow"));
    window_->setWindowTitle(Tr("Zelvora"));
    auto* central = new QWidget(window_.get());
    auto* layout = new QVBoxLayout(central);

    auto* form = new QFormLayout();
    countryPopUpButton_ = new QComboBox(central);
    countryPopUpButton_->setObjectName(QStringLiteral("countryPopUpButton"));
    cityPopUpButton_ = new QComboBox(central);
    cityPopUpButton_->setObjectName(QStringLiteral("cityPopUpButton"));
    datePicker_ = new QDateEdit(central);
    datePicker_->setObjectName(QStringLiteral("datePicker"));
    datePicker_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    datePicker_->setDateRange(QDate(1901, 1, 1), QDate(2099, 12, 31));
    timePicker_ = new QTimeEdit(central);
    timePicker_->setObjectName(QStringLiteral("timePicker"));
    timePicker_->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    useDSTButton_ = new QCheckBox(Tr("Daylight Saving Time"), central);
    useDSTButton_->setObjectName(QStringLiteral("useDSTButton"));
    form->addRow(Tr("Country:"), countryPopUpButton_);
    form->addRow(Tr("City:"), cityPopUpButton_);
    auto* dateRow = new QHBoxLayout();
    auto* today = new QPushButton(Tr("Today"), central);
    today->setObjectName(QStringLiteral("useCurrentDateButton"));
    dateRow->addWidget(datePicker_, 1);
    dateRow->addWidget(today);
    form->addRow(Tr("Date:"), dateRow);
    auto* timeRow = new QHBoxLayout();
    auto* now = new QPushButton(Tr("Now"), central);
    now->setObjectName(QStringLiteral("useCurrentTimeButton"));
    timeRow->addWidget(timePicker_, 1);
    timeRow->addWidget(now);
    form->addRow(Tr("Time:"), timeRow);
    form->addRow(QString(), useDSTButton_);
    altitudeLabel_ = new QLabel(central);
    altitudeLabel_->setObjectName(QStringLiteral("altitudeLabel"));
    azimuthLabel_ = new QLabel(central);
    azimuthLabel_->setObjectName(QStringLiteral("azimuthLabel"));
    trueNorthLabel_ = new QLabel(central);
    trueNorthLabel_->setObjectName(QStringLiteral("trueNorthLabel"));
    form->addRow(Tr("Altitude:"), altitudeLabel_);
    form->addRow(Tr("Azimuth:"), azimuthLabel_);
    form->addRow(Tr("True North:"), trueNorthLabel_);
    layout->addLayout(form);

    mapView_ = new ZLVMapView(central);
    // The map gets a function instead of a record, so it can ask for the current selection at any
    // time. The answer is null while no city is selected.
    mapView_->setPlaceSource([this]() -> const ZLVLocationRecord* { return selectedRecord(); });
    layout->addWidget(mapView_, 0, Qt::AlignHCenter);

    auto* buttons = new QHBoxLayout();
    auto* addCity = new QPushButton(Tr("Add City..."), central);
    addCity->setObjectName(QStringLiteral("addCityButton"));
    editCityButton_ = new QPushButton(Tr("Edit City..."), central);
    editCityButton_->setObjectName(QStringLiteral("editCityButton"));
    deleteCityButton_ = new QPushButton(Tr("Delete Cities..."), central);
    deleteCityButton_->setObjectName(QStringLiteral("deleteCityButton"));
    auto* lighting = new QPushButton(Tr("Lighting..."), central);
    lighting->setObjectName(QStringLiteral("lightingButton"));
    for (QPushButton* b : {addCity, editCityButton_, deleteCityButton_, lighting}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    window_->setCentralWidget(central);
    // The keyboard goes place, date, time, then the rest.
    QWidget::setTabOrder(countryPopUpButton_, cityPopUpButton_);
    QWidget::setTabOrder(cityPopUpButton_, datePicker_);
    QWidget::setTabOrder(datePicker_, timePicker_);
    QWidget::setTabOrder(timePicker_, useDSTButton_);
    QWidget::setTabOrder(useDSTButton_, today);
    QWidget::setTabOrder(today, now);

    QMenu* file = window_->menuBar()->addMenu(Tr("&File"));
    QAction* preferences = file->addAction(Tr("Preferences..."));
    // The role lets Qt move the item to the application menu on macOS; the quit item below has one
    // for the same reason.
    preferences->setMenuRole(QAction::PreferencesRole);
    QAction* quit = file->addAction(Tr("Quit Zelvora"));
    quit->setShortcut(QKeySequence::Quit);
    quit->setMenuRole(QAction::QuitRole);
    QMenu* help = window_->menuBar()->addMenu(Tr("&Help"));
    QAction* manual = help->addAction(Tr("Zelvora Manual"));

    // The null city name makes the loader fall back to the row last chosen for this country. The
    // loader mutes the city handler, so the labels and the map have to be refreshed here.
    connect(countryPopUpButton_, &QComboBox::currentIndexChanged, this, [this] {
        if (filling_)
            return;
        loadCityNamesAndSelectForCountryCode(static_cast<int16_t>(countryPopUpButton_->currentIndex()), nullptr);
        setAltAzUIStrings();
        updateMapView();
    });
    connect(cityPopUpButton_, &QComboBox::currentIndexChanged, this, [this] {
        if (filling_)
            return;
        // Remembers the row for this country, so that switching to another country and back shows
        // the same city again.
        setSelectionIndex(cityPopUpButton_->currentIndex(), static_cast<int16_t>(selectedCountryIndex()));
        setAltAzUIStrings();
        updateMapView();
    });
    connect(datePicker_, &QDateEdit::dateChanged, this, [this] { pickersChanged(); });
    connect(timePicker_, &QTimeEdit::timeChanged, this, [this] { pickersChanged(); });
    // Has no filling_ test: the start sets the box from the same useDST value that is stored here,
    // and the city list is still empty then, so setAltAzUIStrings returns without doing anything.
    connect(useDSTButton_, &QCheckBox::toggled, this, [this](bool on) {
        gZLVState.useDST = on;
        setAltAzUIStrings();
    });
    // Setting the picker is enough, since its change signal leads to pickersChanged. If the date
    // is already today's, there is no signal and nothing to recompute.
    connect(today, &QPushButton::clicked, this, [this] { datePicker_->setDate(QDate::currentDate()); });
    connect(now, &QPushButton::clicked, this, [this] { timePicker_->setTime(QTime::currentTime()); });
    connect(addCity, &QPushButton::clicked, this, [this] { ShowEditCitySheet(window_.get(), false, nullptr); });
    connect(editCityButton_, &QPushButton::clicked, this,
            [this] { ShowEditCitySheet(window_.get(), true, selectedRecord()); });
    connect(deleteCityButton_, &QPushButton::clicked, this, [this] { ShowDeleteCitySheet(window_.get()); });
    connect(lighting, &QPushButton::clicked, this, [this] { ShowLightingSheet(window_.get()); });
    connect(preferences, &QAction::triggered, this, [] { ShowPreferencesWindow(); });
    connect(quit, &QAction::triggered, this, [this] { terminate(); });
    connect(manual, &QAction::triggered, this, [] {
        const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/ZelvoraManual.pdf");
        if (QFileInfo::exists(path))
            QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    });

    // The first run places the window at the top left of the screen.
    QSettings settings;
    const QByteArray frame = settings.value(QStringLiteral("NSWindow Frame DocumentWindow")).toByteArray();
    // Saved bytes that restoreGeometry refuses are treated like a first run.
    if (frame.isEmpty() || !window_->restoreGeometry(frame)) {
        if (QScreen* screen = QGuiApplication::primaryScreen())
            window_->move(screen->availableGeometry().topLeft() + QPoint(5, 5));
    }
}

// Copies just the six fields the pickers supply into the shared local time, instead of assigning
// the whole structure.
void AppController::pickersChanged()
{
    if (filling_)
        return;
    const ZLVSystemTime picked = pickedLocalTime();
    ZLVSystemTime& t = gZLVState.localTime;
    t.year = picked.year;
    t.month = picked.month;
    t.day = picked.day;
    t.hour = picked.hour;
    t.minute = picked.minute;
    t.second = picked.second;
    setAltAzUIStrings();
}

// The order matters: the database is loaded first because reading the exchange file is given it,
// and the lists are filled before the angles are computed because these need a selected city. On
// false the alert of failStartUp is already open, and the application ends when it is dismissed.
bool AppController::applicationDidFinishLaunching()
{
    if (!database_.CreateZLVLocationHashTable()) {
        failStartUp(Tr("An error was encountered while loading the location database."));
        return false;
    }
    AZFReadContext context;
    context.database = &database_;
    context.now = QDateTime::currentDateTime();
    context.askImport = [](const ZLVLocationRecord& db, const ZLVLocationRecord& design) {
        return RunImportLocationWindow(db, design);
    };
    if (paths_.exchangeFile.isEmpty() || !ReadAZFFile(paths_.exchangeFile, context)) {
        // Once the header named the host's document, the host waits for an answer.
        if (gAuxletOwnerDocumentID != 0)
            AuxletClient::sharedAuxletClient()->sendCloseAuxletNoUpdateNotification(
                AuxletClient::sharedAuxletClient()->identifiers());
        failStartUp(Tr("Please make sure that you launched this application from a Velmor! Auxlet-enabled product."));
        return false;
    }
    // The code is used as a table index from 0 to 151. Without this, a value such as 152 would
    // make both list loaders return early and leave the lists empty.
    if (gZLVState.countryCode < 0 || gZLVState.countryCode > 151)
        gZLVState.countryCode = kZLVDefaultCountry;
    // The variable t below refers to the shared state itself. Unmuted, setDate would run
    // pickersChanged, which would copy the time picker's initial 00:00:00 over a stored 14:30:00
    // before setTime had read it.
    filling_ = true;
    const ZLVSystemTime& t = gZLVState.localTime;
    datePicker_->setDate(QDate(t.year, t.month, t.day));
    timePicker_->setTime(QTime(t.hour, t.minute, t.second));
    useDSTButton_->setChecked(gZLVState.useDST);
    filling_ = false;
    initializeInterfaceElements();
    setAltAzUIStrings();
    updateMapView();
    window_->show();
    countryPopUpButton_->setFocus();
    return true;
}

// Returns at once, as the alert is opened without waiting. gForceQuit is set first, so that
// closing the window while the alert is up exits directly and does not ask about updating the
// design.
void AppController::failStartUp(const QString& message)
{
    gForceQuit = true;
    window_->show();
    auto* alert = new QMessageBox(QMessageBox::Warning, Tr("Unable to launch %1.").arg(Tr("Zelvora")), message,
                                  QMessageBox::Ok, window_.get());
    alert->setObjectName(QStringLiteral("startUpAlert"));
    alert->setWindowModality(Qt::WindowModal);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    // Queued, so the exit is asked for after the alert has finished its own closing.
    connect(alert, &QMessageBox::finished, qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    alert->open();
}

// Maps the two list positions straight to the database: the country row is the table index, and
// the city row is the index in that country's list. This holds only while the city list shows the
// table's order. The pointer leads into the database's own list, so do not keep it across a change
// to that list.
ZLVLocationRecord* AppController::selectedRecord()
{
    // Covers the time before the lists are filled; callers take null as no selection.
    if (!countryPopUpButton_ || countryPopUpButton_->count() == 0 || cityPopUpButton_->count() == 0)
        return nullptr;
    const int country = countryPopUpButton_->currentIndex();
    const int city = cityPopUpButton_->currentIndex();
    if (country < 0 || country > 151 || city < 0)
        return nullptr;
    auto& list = database_.table()[static_cast<std::size_t>(country)];
    return static_cast<std::size_t>(city) < list.size() ? &list[static_cast<std::size_t>(city)] : nullptr;
}

QString AppController::selectedCountryName() const { return countryPopUpButton_->currentText(); }

int AppController::selectedCountryIndex() const { return countryPopUpButton_->currentIndex(); }

// The remembered city row of the selected country, or 0, the first row, when no valid country is
// selected.
int32_t AppController::selectionIndexForSelectedCountry() const
{
    const int country = selectedCountryIndex();
    return country >= 0 && country <= 151 ? selectionTable_[static_cast<std::size_t>(country)] : 0;
}

void AppController::setSelectionIndex(int32_t index, int16_t country)
{
    if (country < 0 || country > 151)
        return;
    // A row outside the list is ignored and the old one kept. This drops the -1 that a combo box
    // reports when it has no current item.
    if (index >= 0 && static_cast<std::size_t>(index) < database_.table()[static_cast<std::size_t>(country)].size())
        selectionTable_[static_cast<std::size_t>(country)] = index;
}

void AppController::initializeInterfaceElements()
{
    loadCountryNamesAndSelectIndex(gZLVState.countryCode);
    // Needed as a separate step, because the country handler that normally loads the cities is
    // muted while the country list is filled.
    loadCityNamesAndSelectForCountryCode(gZLVState.countryCode, gZLVState.city.data());
}

void AppController::loadCountryNamesAndSelectIndex(int16_t index)
{
    if (index < 0 || index > 151)
        return;
    // Clearing a combo box and adding its first item both change the current index, and each
    // change would otherwise load cities for a passing selection.
    filling_ = true;
    countryPopUpButton_->clear();
    for (int id = 0; id < kZLVCountryCount; ++id)
        countryPopUpButton_->addItem(ConvertCountryIDToString(id));
    countryPopUpButton_->setCurrentIndex(index);
    filling_ = false;
}

// Selects the first city whose name matches, and remembers its row; with a null name or no match,
// the remembered row is used. If row 4 was remembered and the name matches row 2, row 2 is shown
// and replaces 4; if nothing matches, row 4 is shown.
void AppController::loadCityNamesAndSelectForCountryCode(int16_t country, const char* city)
{
    if (country < 0 || country > 151)
        return;
    filling_ = true;
    cityPopUpButton_->clear();
    const auto& list = database_.table()[static_cast<std::size_t>(country)];
    int matched = -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
        cityPopUpButton_->addItem(QString::fromUtf8(list[i].city()));
        if (matched < 0 && city && SameCityName(list[i].city(), city))
            matched = static_cast<int>(i);
    }
    if (matched >= 0)
        selectionTable_[static_cast<std::size_t>(country)] = matched;
    cityPopUpButton_->setCurrentIndex(matched >= 0 ? matched : selectionTable_[static_cast<std::size_t>(country)]);
    filling_ = false;
    // Deleting needs at least two cities in this country, editing at least one.
    deleteCityButton_->setEnabled(list.size() > 1);
    editCityButton_->setEnabled(!list.empty());
}

// The narrowing casts lose nothing, since the date picker is limited to the years 1901 to 2099.
ZLVSystemTime AppController::pickedLocalTime() const
{
    ZLVSystemTime t;
    const QDate date = datePicker_->date();
    const QTime time = timePicker_->time();
    t.year = static_cast<uint16_t>(date.year());
    t.month = static_cast<uint16_t>(date.month());
    t.day = static_cast<uint16_t>(date.day());
    t.hour = static_cast<uint16_t>(time.hour());
    t.minute = static_cast<uint16_t>(time.minute());
    t.second = static_cast<uint16_t>(time.second());
    return t;
}

// Works from the pickers, not from gZLVState.localTime, so the result fits what the window shows.
// On false neither output has been written.
bool AppController::calculateSunAzimuth(float* azimuth, float* altitude)
{
    const ZLVLocationRecord* record = selectedRecord();
    if (!azimuth || !altitude || !record)
        return false;
    CalculateSunPosition(record, pickedLocalTime(), gZLVState.useDST, gTrueNorth, azimuth, altitude);
    return true;
}

void AppController::setAltAzUIStrings()
{
    float azimuth = 0.0f;
    float altitude = 0.0f;
    // Without a selected city the labels keep their previous text.
    if (!calculateSunAzimuth(&azimuth, &altitude))
        return;
    altitudeLabel_->setText(DegreesText(altitude));
    azimuthLabel_->setText(DegreesText(azimuth));
    trueNorthLabel_->setText(DegreesText(gTrueNorth));
}

void AppController::updateMapView() { mapView_->update(); }

// Rejects the visible dialogs whose parent is the window. An open quit sheet then ends as choice 2
// in confirmCloseSheetDidEnd, so it neither writes the file nor notifies the host.
void AppController::closeAttachedSheets()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible() && dialog->parentWidget() == window_.get())
            dialog->reject();
    }
}

// The one way out for the menu item and the window's close button. It exits at once after a forced
// quit or a failed start, refuses while a sheet is open, and otherwise asks.
void AppController::terminate()
{
    if (gForceQuit) {
        QCoreApplication::exit(0);
        return;
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Only modal dialogs on this window block the quit. The quit sheet is one of them, so a
        // second quit request beeps and does not open a second sheet.
        if (qobject_cast<QDialog*>(w) && w->isVisible() && w->parentWidget() == window_.get() &&
            w->windowModality() != Qt::NonModal) {
            QApplication::beep();
            return;
        }
    }
    auto* sheet = new QMessageBox(window_.get());
    sheet->setObjectName(QStringLiteral("quitSheet"));
    sheet->setIcon(QMessageBox::Question);
    sheet->setText(Tr("Update your design before closing?"));
    sheet->setInformativeText(
        Tr("Updating will incorporate the changes you made in %1 to your Domisto file.").arg(Tr("Zelvora")));
    QPushButton* update = sheet->addButton(Tr("Update"), QMessageBox::AcceptRole);
    QPushButton* dontUpdate = sheet->addButton(Tr("Don't Update"), QMessageBox::DestructiveRole);
    QPushButton* cancel = sheet->addButton(Tr("Cancel"), QMessageBox::RejectRole);
    sheet->setDefaultButton(update);
    sheet->setEscapeButton(cancel);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(sheet, &QMessageBox::finished, this, [this, sheet, update, dontUpdate] {
        QAbstractButton* clicked = sheet->clickedButton();
        // 0 is Update, 1 is Don't Update, and everything else, including Escape, counts as 2,
        // Cancel.
        confirmCloseSheetDidEnd(clicked == update ? 0 : clicked == dontUpdate ? 1 : 2);
    });
    sheet->open();
}

// Recomputes the angles at the moment of quitting, derives the lighting values from them, and adds
// both to the identifiers that tell the host which tool, session and document the message
// concerns.
QVariantMap AppController::updateUserInfo()
{
    float azimuth = 0.0f;
    float altitude = 0.0f;
    // The result is not tested; with no selected city both angles stay 0.
    calculateSunAzimuth(&azimuth, &altitude);
    const ZLVLightingValues v = ComputeLightingValues(azimuth, altitude);
    QVariantMap info = AuxletUserInfo(kZLVAuxletID, sessionID_, gAuxletOwnerDocumentID);
    info.insert(QString::fromLatin1(AuxDictZLVSunLotAngleKey), static_cast<double>(v.azimuth));
    info.insert(QString::fromLatin1(AuxDictZLVSunOverheadAngleKey), static_cast<double>(v.altitude));
    info.insert(QString::fromLatin1(AuxDictZLVAdjustBkgLightKey), v.adjustBackgroundLighting);
    info.insert(QString::fromLatin1(AuxDictZLVSceneBrightnessKey), static_cast<double>(v.sceneBrightness));
    info.insert(QString::fromLatin1(AuxDictZLVSunBrightnessKey), static_cast<double>(v.sunBrightness));
    info.insert(QString::fromLatin1(AuxDictZLVShadingIntensityKey), static_cast<double>(v.shadingIntensity));
    return info;
}

void AppController::confirmCloseSheetDidEnd(int choice)
{
    if (choice == 2)
        return;
    AuxletClient* client = AuxletClient::sharedAuxletClient();
    // The file is written before the update is announced, so the host is not told of an update
    // that could not be saved. If writing fails, the notice of no update goes out instead, and the
    // application still exits.
    if (choice == 0 && WriteAZFFile(paths_.exchangeFile, selectedRecord())) {
        PostAuxletNotification(QString::fromLatin1(kAuxletClosingUpdate), updateUserInfo());
    } else {
        client->sendCloseAuxletNoUpdateNotification(client->identifiers());
    }
    // Read back by buildWindow under the same key. A forced quit does not come through here, so it
    // leaves the saved position as it was.
    QSettings().setValue(QStringLiteral("NSWindow Frame DocumentWindow"), window_->saveGeometry());
    QCoreApplication::exit(0);
}

// Ends the application without a question, writing the exchange file or sending a notice from
// here. The flag is set before the exit, so a close request that still arrives takes the direct
// path in terminate.
void AppController::forceQuit()
{
    closeAttachedSheets();
    gForceQuit = true;
    QCoreApplication::exit(0);
}

int RunZelvora(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Velmor Works"));
    QCoreApplication::setApplicationName(QStringLiteral("Zelvora"));
    // Must follow the two names above, which decide where the settings are stored.
    LoadZLVPreferences();
    AppController::Paths paths;
    AppController controller(paths);
    // Runs the start inside the event loop: an exit requested before exec would have no effect.
    // Being bound to the controller, the call is dropped if the controller is gone.
    QTimer::singleShot(0, &controller, [&controller] { controller.applicationDidFinishLaunching(); });
    const int result = app.exec();
    // The client can still be reached after the loop ends, so the callback is removed before the
    // controller is destroyed.
    AuxletClient::sharedAuxletClient()->setQuitAuxlet({});
    return result;
}
