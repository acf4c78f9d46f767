/*
 * Builds the tool's dialogs in code and carries out what their buttons ask for. The sheets open
 * without blocking, so the functions return while the dialog is still up; the work is done later
 * by lambdas that hold the controls through shared pointers or as children of the dialog. City
 * changes go into the controller's table first and are then written to disk, after which the main
 * window is refreshed by city name, because row numbers and record pointers may have shifted. The
 * import window is the exception: it blocks and returns the choice.
 */
#include "tools/zelvora/sheets.h"

#include "tools/zelvora/app_controller.h"
#include "tools/zelvora/lighting_view.h"
#include "tools/zelvora/location_db.h"
#include "tools/zelvora/map_view.h"
#include "tools/zelvora/zlv_tables.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QPointer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("Zelvora", text); }

// The sheet deletes itself when closed, so callers open it and never delete it, and handlers must
// not count on it once control is back in the event loop after closing. Window modality blocks the
// parent while the sheet is up, which keeps the user from changing the main window's selection
// underneath it.
QDialog* NewSheet(QWidget* parent, const char* name)
{
    auto* sheet = new QDialog(parent);
    sheet->setObjectName(QString::fromLatin1(name));
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    return sheet;
}

// Blocks in its own event loop until dismissed, so code after a call runs only once the user has
// answered.
void Alert(QWidget* parent, const QString& message, const QString& informative)
{
    QMessageBox box(QMessageBox::Warning, message, message, QMessageBox::Ok, parent);
    box.setInformativeText(informative);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

// To be called after the table has changed. The city is found by name since its index may have
// moved; without a controller nothing happens.
void RefreshMainWindow(int16_t country, const char* city)
{
    if (AppController* app = AppController::shared()) {
        app->loadCityNamesAndSelectForCountryCode(country, city);
        app->setAltAzUIStrings();
        app->updateMapView();
    }
}

}  // namespace

// Counts UTF-16 units, not bytes: 49 units pass whole, 50 are cut to 48. Accented letters take
// more than one byte in UTF-8, so FitCityName still has to enforce the byte limit afterwards.
QString EditedCityName(const QString& typed) { return typed.size() >= 50 ? typed.left(48) : typed; }

// Removes the given rows but never empties the list: if no place would remain it returns false and
// leaves the list as it was. Rows may come in any order, repeated or out of range. When none is
// valid and the list has places, it returns true with nothing removed.
bool DeleteCityRows(std::vector<ZLVLocationRecord>& list, std::vector<int> rows)
{
    std::sort(rows.begin(), rows.end());
    // Needs the sort before it. A repeated row would otherwise remove a neighbour too and also
    // spoil the count compared with the list size below.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [&](int r) { return r < 0 || static_cast<std::size_t>(r) >= list.size(); }),
               rows.end());
    if (rows.size() >= list.size())
        return false;
    // Each removal moves the later rows up by one, so the i-th row is corrected by i: for rows 1
    // and 3, index 1 goes first and then index 2, which is where the old row 3 now stands.
    for (std::size_t i = 0; i < rows.size(); ++i)
        list.erase(list.begin() + (rows[i] - static_cast<int>(i)));
    return true;
}

QStringList ImportWindowRows(const ZLVLocationRecord& r)
{
    // The order must match the labels in RunImportLocationWindow, which pairs them by position.
    return {QString::fromUtf8(r.city()), ConvertCountryIDToString(r.countryCode()), LatitudeText(r.latitude()),
            LongitudeText(r.longitude()), ConvertUTCOffsetIDToString(r.UTCOffsetID())};
}

// ---- lighting ----

void ShowLightingSheet(QWidget* parent)
{
    if (!parent)
        return;
    QDialog* sheet = NewSheet(parent, "LightingSheet");
    sheet->setWindowTitle(Tr("Lighting"));
    auto* layout = new QVBoxLayout(sheet);
    auto* tabs = new QTabWidget(sheet);
    tabs->setObjectName(QStringLiteral("graphTabView"));
    const char* titles[3] = {"Scene Brightness", "Shadow Contrast", "Shading Intensity"};
    ZLVCurve* curves[3] = {&gZLVState.sceneBrightness, &gZLVState.shadowContrast, &gZLVState.shadingIntensity};
    // The lambdas below run after this function has returned, so they share ownership of this
    // array. The sliders themselves belong to their pages and go with the sheet.
    auto sliders = std::make_shared<std::array<std::array<QSlider*, 24>, 3>>();
    for (int g = 0; g < 3; ++g) {
        auto* page = new QWidget(tabs);
        auto* pageLayout = new QVBoxLayout(page);
        auto* view = new LightingView(page);
        // Type 0 makes the view label its scale Bright and Dark; the other two graphs get High and
        // Low.
        view->setGraphType(static_cast<int16_t>(g));
        view->setGraphTitle(Tr(titles[g]));
        pageLayout->addWidget(view);
        auto* row = new QHBoxLayout();
        for (int h = 0; h < 24; ++h) {
            auto* slider = new QSlider(Qt::Vertical, page);
            slider->setRange(0, 100);
            slider->setValue((*curves[g])[static_cast<std::size_t>(h)]);
            slider->setObjectName(QStringLiteral("slider%1_%2").arg(g).arg(h));
            (*sliders)[static_cast<std::size_t>(g)][static_cast<std::size_t>(h)] = slider;
            // Connected after setValue, so the initial filling causes no repaints. The view reads
            // its values only while painting and would not notice a moved slider without this.
            QObject::connect(slider, &QSlider::valueChanged, view, qOverload<>(&QWidget::update));
            row->addWidget(slider);
        }
        pageLayout->addLayout(row);
        // Reads the sliders and not the stored curve, so the graph follows a drag before OK is
        // pressed.
        view->setValueSource([sliders, g](int hour) {
            return static_cast<int16_t>((*sliders)[static_cast<std::size_t>(g)][static_cast<std::size_t>(hour)]->value());
        });
        // The third curve has defaults of its own, the other two share one function. The defaults
        // are written into the stored curve and the sliders are then set from it. Capturing curves
        // copies the array of pointers, which stays usable after this function ends because they
        // point at global state.
        view->setReset([sliders, g, curves, view] {
            if (g == 2)
                SetShadingIntensityDefaults(*curves[g]);
            else
                SetSceneBrightAndShdwContrastDefaults(*curves[g]);
            for (int h = 0; h < 24; ++h)
                (*sliders)[static_cast<std::size_t>(g)][static_cast<std::size_t>(h)]->setValue(
                    (*curves[g])[static_cast<std::size_t>(h)]);
            view->update();
        });
        tabs->addTab(page, Tr(titles[g]));
    }
    layout->addWidget(tabs);
    auto* adjust = new QCheckBox(Tr("Adjust lighting to the time of day"), sheet);
    adjust->setObjectName(QStringLiteral("adjustLightingButton"));
    adjust->setChecked(gZLVState.adjustLighting);
    layout->addWidget(adjust);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, sheet);
    layout->addWidget(buttons);
    // Dragging a slider changes nothing but the slider; this is where all 3 x 24 = 72 positions
    // reach the stored curves, together with the check box.
    QObject::connect(buttons, &QDialogButtonBox::accepted, sheet, [sheet, sliders, curves, adjust] {
        for (int g = 0; g < 3; ++g) {
            for (int h = 0; h < 24; ++h)
                (*curves[g])[static_cast<std::size_t>(h)] = static_cast<int16_t>(
                    (*sliders)[static_cast<std::size_t>(g)][static_cast<std::size_t>(h)]->value());
        }
        gZLVState.adjustLighting = adjust->isChecked();
        sheet->accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, sheet, &QDialog::reject);
    // Returns at once; the sheet lives on until it is accepted or rejected.
    sheet->open();
}

// ---- editing a city ----

namespace {

// The edit sheet's controls together with the position they stand for. The widgets belong to the
// sheet; this struct only points at them and is kept alive by the lambdas that share it. Boxes 0,
// 1 and 2 are degrees, minutes and seconds.
struct EditCityControls {
    QLineEdit* name = nullptr;
    QSpinBox* lon[3] = {};
    QSpinBox* lat[3] = {};
    QComboBox* lonDirection = nullptr;
    QComboBox* latDirection = nullptr;
    QComboBox* zone = nullptr;
    ZLVMapEditView* map = nullptr;
    // Position in signed degrees, which fill and read keep in step with the boxes and the map; the
    // OK handler stores these two values.
    float longitude = 0.0f;
    float latitude = 0.0f;

    // Sets position, boxes and map from signed degrees, for the first display and for a click on
    // the map. It is the counterpart of read, which goes from the boxes to degrees.
    void fill(float longitudeValue, float latitudeValue)
    {
        longitude = longitudeValue;
        latitude = latitudeValue;
        const DMS lo = SplitDegrees(longitude);
        const DMS la = SplitDegrees(latitude);
        // Holds back signals until the function ends. Otherwise changing the longitude direction
        // would run read(true) in the middle, which would recompute latitude from a direction box
        // not yet updated, and the line choosing north or south would then work with that wrong
        // value.
        const QSignalBlocker blocks[] = {QSignalBlocker(lon[0]), QSignalBlocker(lon[1]), QSignalBlocker(lon[2]),
                                         QSignalBlocker(lat[0]), QSignalBlocker(lat[1]), QSignalBlocker(lat[2]),
                                         QSignalBlocker(lonDirection), QSignalBlocker(latDirection)};
        lon[0]->setValue(lo.degrees);
        lon[1]->setValue(lo.minutes);
        lon[2]->setValue(lo.seconds);
        lat[0]->setValue(la.degrees);
        lat[1]->setValue(la.minutes);
        lat[2]->setValue(la.seconds);
        // Zero counts as East here, while a latitude of zero counts as South on the next line, so
        // a new city at 0, 0 shows East and South.
        lonDirection->setCurrentIndex(longitude < 0 ? 1 : 0);
        latDirection->setCurrentIndex(latitude > 0 ? 0 : 1);
        map->setPlace(longitude, latitude);
    }

    // The typed components, constrained; written back when asked.
    void read(bool writeBack)
    {
        // Works on copies because the constrain functions change their arguments in place. The
        // boxes see the corrected numbers only when writeBack is set.
        int32_t lo[3] = {lon[0]->value(), lon[1]->value(), lon[2]->value()};
        int32_t la[3] = {lat[0]->value(), lat[1]->value(), lat[2]->value()};
        const bool west = lonDirection->currentIndex() == 1;
        const bool south = latDirection->currentIndex() == 1;
        ConstrainLongitudeValues(&lo[0], &lo[1], &lo[2]);
        // Unlike longitude, the latitude limits also take the hemisphere, so the direction has to
        // be read before this call.
        ConstrainLatitudeValues(&la[0], &la[1], &la[2], south);
        if (writeBack) {
            for (int k = 0; k < 3; ++k) {
                const QSignalBlocker a(lon[k]);
                const QSignalBlocker b(lat[k]);
                lon[k]->setValue(lo[k]);
                lat[k]->setValue(la[k]);
            }
        }
        // Converts the constrained numbers, not the typed ones, so the stored position and the
        // mark on the map agree with what write-back shows in the boxes.
        longitude = ConvertLongDMSToDegs(lo[0], lo[1], lo[2], west);
        latitude = ConvertLatDMSToDegs(la[0], la[1], la[2], south);
        map->setPlace(longitude, latitude);
    }
};

}  // namespace

void ShowEditCitySheet(QWidget* parent, bool editMode, ZLVLocationRecord* record)
{
    // A record passed in must lie in the controller's table and stay in place while the sheet is
    // open, since OK writes through the pointer. Without edit mode the record is ignored, and edit
    // mode without a record behaves like adding.
    AppController* app = AppController::shared();
    if (!parent || !app)
        return;
    if (!editMode)
        record = nullptr;
    // Taken once at opening: the duplicate check, the sort and a new record all use this country.
    const int16_t country = static_cast<int16_t>(app->selectedCountryIndex());
    QDialog* sheet = NewSheet(parent, "EditCitySheet");
    sheet->setWindowTitle(record ? Tr("Edit City") : Tr("Add City"));
    auto c = std::make_shared<EditCityControls>();
    auto* layout = new QVBoxLayout(sheet);
    auto* form = new QFormLayout();
    c->name = new QLineEdit(sheet);
    c->name->setObjectName(QStringLiteral("cityNameText"));
    form->addRow(Tr("City Name:"), c->name);
    // Fills the caller's three boxes and its direction pointer. The item order is a contract:
    // index 0 is East or North and index 1 is West or South, which is what fill and read test.
    auto makeRow = [&](QSpinBox** boxes, QComboBox** direction, const QString& a, const QString& b, const char* n) {
        auto* row = new QHBoxLayout();
        const int maxima[3] = {999, 999, 999};
        for (int k = 0; k < 3; ++k) {
            boxes[k] = new QSpinBox(sheet);
            // Deliberately wider than any valid angle, so the box accepts an out-of-range entry
            // and read(true) corrects it through the constrain functions.
            boxes[k]->setRange(-999, maxima[k]);
            boxes[k]->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(n)).arg(k));
            row->addWidget(boxes[k]);
        }
        *direction = new QComboBox(sheet);
        (*direction)->addItems({a, b});
        row->addWidget(*direction);
        return row;
    };
    form->addRow(Tr("Longitude:"), makeRow(c->lon, &c->lonDirection, Tr("East"), Tr("West"), "longitude"));
    form->addRow(Tr("Latitude:"), makeRow(c->lat, &c->latDirection, Tr("North"), Tr("South"), "latitude"));
    c->zone = new QComboBox(sheet);
    c->zone->setObjectName(QStringLiteral("UTCOffsetPopUpButton"));
    // Items are added in id order, so the combo box index is the zone id and can be stored without
    // a lookup.
    for (int id = 0; id < kZLVTimeZoneCount; ++id)
        c->zone->addItem(ConvertUTCOffsetIDToString(id));
    form->addRow(Tr("Time Zone:"), c->zone);
    layout->addLayout(form);
    c->map = new ZLVMapEditView(sheet);
    layout->addWidget(c->map, 0, Qt::AlignHCenter);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, sheet);
    layout->addWidget(buttons);

    if (record) {
        c->name->setText(QString::fromUtf8(record->city()));
        c->fill(record->longitude(), record->latitude());
        // The record constructor and the file reader accept any zone id, so an id outside the list
        // is brought to the nearest end: 40 would select entry 32.
        c->zone->setCurrentIndex(std::clamp<int>(record->UTCOffsetID(), 0, 32));
    } else {
        c->name->setText(Tr("New City"));
        c->fill(0.0f, 0.0f);
        c->zone->setCurrentIndex(0);
    }
    // The map keeps this lambda and with it a share of c, but c has only plain pointers back, so
    // no ownership cycle arises and it is released with the sheet.
    c->map->setClicked([c](float longitude, float latitude) { c->fill(longitude, latitude); });
    // Waits for editingFinished, so a number is not corrected while it is still being typed.
    // Connected after the first fill, like the direction boxes below.
    for (QSpinBox* box : {c->lon[0], c->lon[1], c->lon[2], c->lat[0], c->lat[1], c->lat[2]})
        QObject::connect(box, &QSpinBox::editingFinished, sheet, [c] { c->read(true); });
    for (QComboBox* box : {c->lonDirection, c->latDirection})
        QObject::connect(box, &QComboBox::currentIndexChanged, sheet, [c] { c->read(true); });

    QObject::connect(buttons, &QDialogButtonBox::rejected, sheet, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, sheet, [sheet, c, record, country, app] {
        // Brings the text into a form setCity accepts, which would silently ignore anything else:
        // at most 49 bytes and, through c_str(), nothing after a NUL. Forty two-byte letters are
        // 80 bytes and end up as 48, that is 24 letters. The empty case is caught next.
        const QByteArray name = FitCityName(EditedCityName(c->name->text()).toUtf8().toStdString()).c_str();
        if (name.isEmpty()) {
            Alert(sheet, Tr("Invalid city name."), Tr("The city name must contain at least one character."));
            return;
        }
        // An edited record whose name differs at most in case skips the check, because the search
        // would find the record itself. Changing "Paris" to "PARIS" is therefore allowed.
        if ((!record || !SameCityName(record->city(), name.constData())) &&
            app->database().DuplicateRecordExistsInDB(name.constData(), country)) {
            Alert(sheet, Tr("This city already exists in the database."),
                  Tr("Please choose a unique city name and try again."));
            return;
        }
        // Takes the boxes once more, so the stored position does not depend on an editing signal
        // having come first. The boxes keep what was typed.
        c->read(false);
        QString error;
        bool written = true;
        if (record) {
            // Changes the record in place; its daylight-saving rule and country are not touched.
            record->setCity(name.constData());
            record->setLongitude(c->longitude);
            record->setLatitude(c->latitude);
            record->setUTCOffsetID(static_cast<int16_t>(c->zone->currentIndex()));
            // Needed because the name may have changed. Sorting moves records within the vector,
            // so from here on record may refer to a different place and must not be used again.
            SortLocationList(app->locationHashTable()[static_cast<std::size_t>(country)]);
            written = app->database().WriteZLVDatabase(&error);
        } else {
            // Adds, sorts and writes in one call. A new city starts with daylight-saving rule 0,
            // as the sheet has no control for it.
            written = app->database().AddLocationToDB(
                ZLVLocationRecord(country, name.constData(), c->longitude, c->latitude,
                                  static_cast<int16_t>(c->zone->currentIndex()), 0),
                &error);
        }
        // Done even if writing failed, because the table in memory already holds the change and
        // the main window should show it.
        RefreshMainWindow(country, name.constData());
        sheet->accept();
        // Comes after accept() and is attached to the main window, so the message does not depend
        // on the closing sheet.
        if (!written)
            Alert(app->window(), Tr("The location database could not be saved."), error);
    });
    sheet->open();
}

// ---- deleting cities ----

void ShowDeleteCitySheet(QWidget* parent)
{
    AppController* app = AppController::shared();
    if (!parent || !app)
        return;
    const int16_t country = static_cast<int16_t>(app->selectedCountryIndex());
    // The index is used directly on the 152 lists, so anything outside 0..151, such as no
    // selection, ends here.
    if (country < 0 || country > 151)
        return;
    QDialog* sheet = NewSheet(parent, "DeleteCitySheet");
    sheet->setWindowTitle(Tr("Delete Cities"));
    auto* layout = new QVBoxLayout(sheet);
    auto* countryLabel = new QLabel(app->selectedCountryName(), sheet);
    layout->addWidget(countryLabel);
    auto* table = new QListWidget(sheet);
    table->setObjectName(QStringLiteral("cityTableView"));
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Rows are added in list order, so a row number is also the index in the country's vector. The
    // OK handler relies on this, and the list must not change while the sheet is open.
    for (const ZLVLocationRecord& r : app->locationHashTable()[static_cast<std::size_t>(country)])
        table->addItem(QString::fromUtf8(r.city()));
    layout->addWidget(table);
    auto* count = new QLabel(sheet);
    count->setObjectName(QStringLiteral("selectionCountLabel"));
    layout->addWidget(count);
    auto* buttons = new QDialogButtonBox(sheet);
    QPushButton* remove = buttons->addButton(Tr("Delete"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    // Runs on every change of selection and once by hand further down, because with no city
    // preselected no signal would come and the label and button would keep their initial state.
    auto update = [table, count, remove] {
        const int n = static_cast<int>(table->selectedItems().size());
        count->setText(n == 0 ? Tr("No cities selected")
                       : n == 1 ? Tr("1 city selected")
                                : Tr("%1 cities selected").arg(n));
        remove->setEnabled(n > 0);
    };
    QObject::connect(table, &QListWidget::itemSelectionChanged, sheet, update);
    // item() gives null for an index outside the list, in which case the sheet opens with nothing
    // selected.
    if (QListWidgetItem* item = table->item(app->selectionIndexForSelectedCountry())) {
        item->setSelected(true);
        table->scrollToItem(item);
    }
    update();
    QObject::connect(buttons, &QDialogButtonBox::rejected, sheet, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, sheet, [sheet, table, app, country] {
        if (gZLVState.confirmDeletion) {
            QMessageBox confirm(QMessageBox::Warning, Tr("Delete"), Tr("Are you sure you want to delete these locations?"),
                                QMessageBox::NoButton, sheet);
            confirm.setInformativeText(Tr("This operation cannot be undone."));
            QPushButton* yes = confirm.addButton(Tr("Delete"), QMessageBox::AcceptRole);
            confirm.addButton(Tr("Cancel"), QMessageBox::RejectRole);
            confirm.setDefaultButton(yes);
            confirm.exec();
            // Only a click on Delete goes on; Escape or closing the box counts as cancelling and
            // leaves the sheet open with its selection.
            if (confirm.clickedButton() != yes)
                return;
        }
        const ZLVLocationRecord* selected = app->selectedRecord();
        // Copies the name before any row is removed: both the record and its text live in a vector
        // that the deletion may shift.
        const std::string keep = selected ? selected->city() : "";
        std::vector<int> rows;
        for (const QModelIndex& index : table->selectionModel()->selectedRows())
            rows.push_back(index.row());
        auto& list = app->locationHashTable()[static_cast<std::size_t>(country)];
        // On refusal the list is unchanged and the sheet stays open, so the user can select fewer
        // cities.
        if (!DeleteCityRows(list, rows)) {
            Alert(sheet, Tr("Unable to delete cities."), Tr("Each country must have at least one location."));
            return;
        }
        sheet->accept();
        QString error;
        const bool written = app->database().WriteZLVDatabase(&error);
        // The former index may lie beyond the shortened list, while 0 exists because at least one
        // place remains. The refresh then asks for the previously selected city by name.
        app->setSelectionIndex(0, country);
        RefreshMainWindow(country, keep.c_str());
        if (!written)
            Alert(app->window(), Tr("The location database could not be saved."), error);
    });
    sheet->open();
}

// ---- preferences ----

void ShowPreferencesWindow()
{
    // Only one preferences window exists at a time. The window deletes itself on closing, which
    // sets this QPointer back to null, so the next call builds a new one from the saved settings.
    static QPointer<QDialog> shared;
    if (shared) {
        shared->raise();
        shared->activateWindow();
        return;
    }
    auto* window = new QDialog(AppController::shared() ? AppController::shared()->window() : nullptr);
    shared = window;
    window->setObjectName(QStringLiteral("PreferencesWindow"));
    window->setWindowTitle(Tr("Preferences"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    QSettings settings;
    auto* layout = new QVBoxLayout(window);
    // The settings key also serves as the object name, and fallback applies until a value has been
    // saved. The lambda captures by reference, so it is for use during construction only.
    auto check = [&](const char* text, const char* key, bool fallback) {
        auto* box = new QCheckBox(Tr(text), window);
        box->setObjectName(QString::fromLatin1(key));
        box->setChecked(settings.value(key, fallback).toBool());
        layout->addWidget(box);
        return box;
    };
    QCheckBox* syncDate = check("Synchronize date with the computer's clock", ZLVSynchronizeDateKey, false);
    QCheckBox* syncTime = check("Synchronize time with the computer's clock", ZLVSynchronizeTimeKey, false);
    QCheckBox* grid = check("Show latitude and longitude grid", ZLVShowLLGridKey, false);
    QCheckBox* indicator = check("Show location indicator", ZLVShowIndicatorKey, true);
    auto* type = new QComboBox(window);
    type->setObjectName(QStringLiteral("indicatorTypePopUpButton"));
    type->addItem(Tr("Circle"), 0);
    type->addItem(Tr("Cross"), 1);
    type->addItem(Tr("Dot"), 2);
    // findData gives -1 for a stored type that is not in the list, and max turns that into entry
    // 0, the circle. With nothing stored, type 1, the cross, is selected.
    type->setCurrentIndex(std::max(0, type->findData(settings.value(ZLVIndicatorTypeKey, 1).toInt())));
    // Holds the chosen colour until OK. It is shared because the colour button's handler writes it
    // and the OK handler reads it, both after this function has returned.
    auto color = std::make_shared<QColor>(settings.value(ZLVIndicatorColorKey, QStringLiteral("#ff0000")).toString());
    auto* colorWell = new QPushButton(Tr("Indicator Color..."), window);
    colorWell->setObjectName(QStringLiteral("indicatorColorWell"));
    QObject::connect(colorWell, &QPushButton::clicked, window, [window, color] {
        const QColor chosen = QColorDialog::getColor(*color, window);
        // The colour dialog returns an invalid colour when cancelled; the earlier choice is then
        // kept.
        if (chosen.isValid())
            *color = chosen;
    });
    layout->addWidget(type);
    layout->addWidget(colorWell);
    auto enable = [type, colorWell](bool on) {
        type->setEnabled(on);
        colorWell->setEnabled(on);
    };
    // Called by hand because the box got its state before the connection was made, so no toggled
    // signal reports it.
    enable(indicator->isChecked());
    QObject::connect(indicator, &QCheckBox::toggled, window, enable);
    auto* policy = new QButtonGroup(window);
    const char* policies[3] = {"Keep the database's entry", "Update the database from the design",
                               "Ask what to do"};
    for (int k = 0; k < 3; ++k) {
        auto* radio = new QRadioButton(Tr(policies[k]), window);
        radio->setObjectName(QStringLiteral("databaseOverride%1").arg(k));
        policy->addButton(radio, k);
        layout->addWidget(radio);
    }
    // button() is null for a stored number without a radio button, and then none is checked.
    if (QAbstractButton* b = policy->button(settings.value(ZLVDBOverridePolicyKey, 2).toInt()))
        b->setChecked(true);
    QCheckBox* confirm = check("Confirm deletion of cities", ZLVConfirmDeletionKey, true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, window);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, window,
                     [=] {
                         QSettings out;
                         // Every choice is saved to the settings; those that affect drawing and
                         // the deletion prompt are copied to gZLVState as well, so they take
                         // effect at once.
                         out.setValue(ZLVSynchronizeDateKey, syncDate->isChecked());
                         out.setValue(ZLVSynchronizeTimeKey, syncTime->isChecked());
                         out.setValue(ZLVShowLLGridKey, grid->isChecked());
                         out.setValue(ZLVShowIndicatorKey, indicator->isChecked());
                         out.setValue(ZLVIndicatorTypeKey, type->currentData().toInt());
                         out.setValue(ZLVIndicatorColorKey, color->name());
                         // checkedId() is -1 when no button is checked; that is saved as 0,
                         // keeping the database's entry.
                         out.setValue(ZLVDBOverridePolicyKey, std::max(0, policy->checkedId()));
                         out.setValue(ZLVConfirmDeletionKey, confirm->isChecked());
                         // The synchronize and policy values act from the next start.
                         gZLVState.showLLGrid = grid->isChecked();
                         gZLVState.showIndicator = indicator->isChecked();
                         gZLVState.indicatorType = static_cast<int16_t>(type->currentData().toInt());
                         gZLVState.indicatorColor = *color;
                         gZLVState.confirmDeletion = confirm->isChecked();
                         if (AppController* app = AppController::shared())
                             app->updateMapView();
                         window->accept();
                     });
    // Centred across the screen, standing above its middle: the top lies a
    // sixth of the free height down.
    window->adjustSize();
    if (const QScreen* screen = window->screen()) {
        const QRect visible = screen->availableGeometry();
        const QSize size = window->frameGeometry().size();
        // In a free area 900 high that starts at 0, a window 300 high gets its top at (900 - 300)
        // / 6 = 100. For a window taller than the area, max keeps the top at the area's edge and
        // not above it.
        window->move(visible.x() + (visible.width() - size.width()) / 2,
                     visible.y() + std::max(0, visible.height() - size.height()) / 6);
    }
    window->show();
}

// ---- import ----

int RunImportLocationWindow(const ZLVLocationRecord& databaseRecord, const ZLVLocationRecord& designRecord)
{
    // Lives on the stack and runs with exec(), so unlike the sheets it must not delete itself on
    // close. The caller is held until the user is done.
    QDialog window;
    window.setObjectName(QStringLiteral("ImportLocationWindow"));
    window.setWindowTitle(Tr("Import Location"));
    auto* layout = new QVBoxLayout(&window);
    const QStringList labels = {Tr("City Name"), Tr("Country"), Tr("Latitude"), Tr("Longitude"), Tr("UTC Offset")};
    // Builds one titled table. It runs twice with the same row order, so the two entries can be
    // compared line by line.
    auto makeTable = [&](const ZLVLocationRecord& record, const char* name, const QString& title) {
        layout->addWidget(new QLabel(title, &window));
        auto* table = new QTableWidget(5, 2, &window);
        table->setObjectName(QString::fromLatin1(name));
        table->horizontalHeader()->hide();
        table->verticalHeader()->hide();
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        const QStringList values = ImportWindowRows(record);
        // The row count is tied to both labels and ImportWindowRows: a new field needs an entry in
        // each and a larger table. The table takes ownership of the items.
        for (int row = 0; row < 5; ++row) {
            table->setItem(row, 0, new QTableWidgetItem(labels[row]));
            table->setItem(row, 1, new QTableWidgetItem(values[row]));
        }
        table->horizontalHeader()->setStretchLastSection(true);
        layout->addWidget(table);
    };
    makeTable(databaseRecord, "databaseEntryTableView", Tr("Database entry:"));
    makeTable(designRecord, "designEntryTableView", Tr("Design entry:"));
    auto* group = new QButtonGroup(&window);
    auto* keep = new QRadioButton(Tr("Keep the database's entry"), &window);
    auto* take = new QRadioButton(Tr("Update the database from the design"), &window);
    // These ids are the function's return values: 0 keeps the database's entry, 1 takes the
    // design's.
    group->addButton(keep, 0);
    group->addButton(take, 1);
    keep->setChecked(true);
    layout->addWidget(keep);
    layout->addWidget(take);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &window);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &window, &QDialog::accept);
    window.exec();
    // The result of exec() is not used, so closing the window in any way returns the button
    // checked at that moment, which is 0 if the user changed nothing.
    return group->checkedId();
}
