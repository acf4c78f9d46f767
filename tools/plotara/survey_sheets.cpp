// Sheets of widgets: the full build only.
#ifdef DOMISTO_TOOL_FRAME
#include "tools/plotara/survey_sheets.h"

#include "engine/model/document.h"
#include "engine/model/readouts.h"
#include "engine/model/typed_input.h"
#include "shell/core/sheet_controller.h"
#include "shell/core/window_controller.h"
#include "tools/plotara/survey_edits.h"
#include "tools/plotara/survey_points.h"
#include "tools/plotara/survey_window.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace {

// Builds the dialogs that enter a new survey leg or change an existing one in azimuth, bearing or
// relative notation. SurveySheet hands the notation and mode to SurveySheetNib, whose setupUi
// creates just the controls that variant needs and leaves the other pointers null.
// initializeControlStates fills the controls from defaults or from the selected leg in
// gSurveyListHead. applySheet gathers them into a SurveyEntry, has SurveyLegFromEntry turn that
// into a leg, and adds or edits it. The selected rows come from the main survey window, which is
// reloaded after a change.
QString Tr(const char* text) { return QCoreApplication::translate("SurveyCoordinateSheets", text); }

const char* const kNotationNames[] = {"Azimuth", "Bearing", "Relative"};

// The sheet's controls, laid out in code; which of them a member shows
// depends on its notation.
struct SurveySheetNib {
    // This and edit must be set before setupUi runs, because they decide which of the pointers
    // below stay null. Code that uses a control must test it for null or know from the notation
    // that it exists.
    uint16_t notation = kCoordBearing;
    bool edit = false;
    QLabel* pointIDText = nullptr;
    QComboBox* refMeridianPopUpButton = nullptr;
    QComboBox* lineDirectionPopUpButton = nullptr;
    QLineEdit* angleText = nullptr;
    QLineEdit* minutesText = nullptr;
    QLineEdit* secondsText = nullptr;
    QLineEdit* lineLengthText = nullptr;
    QLineEdit* horizLengthText = nullptr;
    QLineEdit* vertLengthText = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    void setupUi(QDialog* sheet)
    {
        auto* layout = new QVBoxLayout(sheet);
        auto* form = new QFormLayout;
        layout->addLayout(form);
        // The form shows rows in the order they are added, so the order of the calls below is also
        // the order of the fields on the sheet.
        const auto line = [&](const char* name, const char* label) {
            auto* edit = new QLineEdit(sheet);
            edit->setObjectName(QString::fromLatin1(name));
            form->addRow(Tr(label), edit);
            return edit;
        };
        if (edit) {
            pointIDText = new QLabel(sheet);
            pointIDText->setObjectName(QStringLiteral("pointIDText"));
            form->addRow(Tr("Point ID:"), pointIDText);
        }
        // A new azimuth leg needs no meridian, since the angle alone gives its direction. The
        // azimuth edit sheet still shows the stored meridian, but disabled, so it can be seen and
        // not changed.
        if (notation != kCoordAzimuth || edit) {
            refMeridianPopUpButton = new QComboBox(sheet);
            refMeridianPopUpButton->setObjectName(QStringLiteral("refMeridianPopUpButton"));
            refMeridianPopUpButton->addItem(Tr("North"), kMeridianNorth);
            refMeridianPopUpButton->addItem(Tr("South"), kMeridianSouth);
            refMeridianPopUpButton->setEnabled(notation != kCoordAzimuth);
            form->addRow(Tr("Reference meridian:"), refMeridianPopUpButton);
        }
        if (notation == kCoordRelative) {
            horizLengthText = line("horizLengthText", "East-west length:");
            vertLengthText = line("vertLengthText", "North-south length:");
        } else {
            angleText = line("angleText", "Degrees:");
            minutesText = line("minutesText", "Minutes:");
            secondsText = line("secondsText", "Seconds:");
        }
        if (notation != kCoordAzimuth) {
            lineDirectionPopUpButton = new QComboBox(sheet);
            lineDirectionPopUpButton->setObjectName(QStringLiteral("lineDirectionPopUpButton"));
            lineDirectionPopUpButton->addItem(Tr("East"), kDirectionEast);
            lineDirectionPopUpButton->addItem(Tr("West"), kDirectionWest);
            form->addRow(Tr("Line direction:"), lineDirectionPopUpButton);
        }
        // Relative notation has no length field because its two offsets already fix the length: 36
        // inches east-west and 48 north-south span 60.
        if (notation != kCoordRelative)
            lineLengthText = line("lineLengthText", "Length:");
        auto* buttons = new QDialogButtonBox(sheet);
        okButton = buttons->addButton(edit ? Tr("Update") : Tr("Add"), QDialogButtonBox::AcceptRole);
        cancelButton = buttons->addButton(Tr("Cancel"), QDialogButtonBox::RejectRole);
        okButton->setDefault(true);
        layout->addWidget(buttons);
        // The notation's name is translated apart from the title around it; bearing in edit mode
        // gives "Edit Bearing Coordinate". Notation indexes a table of three, so it must not
        // exceed kCoordRelative.
        sheet->setWindowTitle(Tr(edit ? "Edit %1 Coordinate" : "New %1 Coordinate").arg(Tr(kNotationNames[notation])));
    }
};

void SelectTag(QComboBox* box, int tag)
{
    // findData returns -1 for an unknown tag; qMax turns that into the first entry, so the box is
    // not left blank.
    if (box)
        box->setCurrentIndex(qMax(0, box->findData(tag)));
}

// A field that the notation does not show is null and reads as 0, which lets applySheet read the
// whole set without asking which sheet is open.
int32_t WholeNumber(QLineEdit* edit)
{
    LineEditField field(edit);
    return edit ? field.IntValue() : 0;
}

float Length(QLineEdit* edit)
{
    LineEditField field(edit);
    return edit ? GetFloatItem(&field) : 0;
}

// Skips a null field, so callers may pass the length fields of every notation.
void ShowLength(QLineEdit* edit, float inches)
{
    LineEditField field(edit);
    if (edit)
        SetFloatItem(&field, inches);
}

std::vector<int> SelectedRows()
{
    SurveyWindowController* main = SurveyWindowController::mainSurveyWindow();
    return main ? main->selectedSurveyCoordRows() : std::vector<int>{};
}

class SurveySheet : public SheetController {
public:
    SurveySheet(QWidget* parent, uint16_t notation, bool edit)
        : SheetController(parent, edit ? "SurveyEditSheet" : "SurveyNewSheet")
    {
        // setupUi reads these two values, so they are set before the nib goes to loadInterface.
        nib_.notation = notation;
        nib_.edit = edit;
        loadInterface(nib_);
    }

protected:
    void initializeControlStates() override
    {
        if (!nib_.edit) {
            if (!gCurDocument || !gCurDocument->itsDocState)
                return;
            // Only some of these fields exist in a given notation: relative has none of the three
            // angle fields, and the other two notations have no offset fields. Hence the null
            // tests here and in ShowLength.
            for (QLineEdit* whole : {nib_.angleText, nib_.minutesText, nib_.secondsText})
                if (whole)
                    whole->setText(QStringLiteral("0"));
            for (QLineEdit* length : {nib_.lineLengthText, nib_.horizLengthText, nib_.vertLengthText})
                ShowLength(length, DefaultSurveyLength());
            return;
        }
        // The rows arrive in ascending order, so front() is the topmost selected row. A row's
        // number is also the point ID of its leg, which is why it can be looked up directly.
        const std::vector<int> rows = SelectedRows();
        const SurveyListNode* node =
            gCurSurvey && gSurveyListHead && !rows.empty() ? GetSurveyListNodeByPointID(gSurveyListHead, rows.front())
                                                           : nullptr;
        if (!node)
            return;
        const SurveyPoint& leg = node->point;
        nib_.pointIDText->setText(QString::number(leg.pointID));
        if (nib_.notation == kCoordRelative) {
            RelativeOffsets relative{};
            ConvertBearingToRelative(leg, &relative);
            SelectTag(nib_.refMeridianPopUpButton, relative.meridian);
            SelectTag(nib_.lineDirectionPopUpButton, relative.lineDirection);
            ShowLength(nib_.horizLengthText, relative.horizontalLength);
            ShowLength(nib_.vertLengthText, relative.verticalLength);
            return;
        }
        // Legs are stored as bearings, so the bearing sheet shows the stored angle unchanged and
        // only azimuth needs a conversion. The angle fields exist here because the relative case
        // has already returned.
        int16_t degrees = leg.degrees, minutes = leg.minutes, seconds = leg.seconds;
        if (nib_.notation == kCoordAzimuth) {
            AzimuthAngle azimuth{};
            ConvertBearingToAzimuth(leg, &azimuth);
            degrees = azimuth.degrees;
            minutes = azimuth.minutes;
            seconds = azimuth.seconds;
        }
        SelectTag(nib_.refMeridianPopUpButton, leg.meridian);
        SelectTag(nib_.lineDirectionPopUpButton, leg.lineDirection);
        nib_.angleText->setText(QString::number(degrees));
        nib_.minutesText->setText(QString::number(minutes));
        nib_.secondsText->setText(QString::number(seconds));
        ShowLength(nib_.lineLengthText, leg.length);
    }

    void applySheet(DocState*) override
    {
        SurveyEntry entry;
        // Without a popup the entry keeps the value SurveyEntry starts with; this is the case for
        // the meridian on the new azimuth sheet and for the direction on both azimuth sheets.
        if (nib_.refMeridianPopUpButton)
            entry.meridian = static_cast<uint16_t>(nib_.refMeridianPopUpButton->currentData().toInt());
        if (nib_.lineDirectionPopUpButton)
            entry.lineDirection = static_cast<int16_t>(nib_.lineDirectionPopUpButton->currentData().toInt());
        entry.degrees = WholeNumber(nib_.angleText);
        entry.minutes = WholeNumber(nib_.minutesText);
        entry.seconds = WholeNumber(nib_.secondsText);
        entry.length = Length(nib_.lineLengthText);
        entry.horizontalLength = Length(nib_.horizLengthText);
        entry.verticalLength = Length(nib_.vertLengthText);
        const SurveyPoint leg = SurveyLegFromEntry(nib_.notation, entry);
        // The selection is read again on OK, not remembered from when the sheet opened, so the leg
        // is applied to the rows selected at this moment.
        const std::vector<int> rows = SelectedRows();
        const bool changed = nib_.edit ? EditSurveyLeg(leg, rows) : AddSurveyLeg(leg, rows);
        if (SurveyWindowController* main = SurveyWindowController::mainSurveyWindow(); main && changed) {
            main->reloadSurveyCoordTable();
            main->window().refreshDocumentVisibleView();
        }
    }

private:
    SurveySheetNib nib_;
};

}  // namespace

void OpenSurveySheet(QWidget* window, uint16_t notation, bool edit)
{
    // Keeps larger values away from kNotationNames, which has entries for 0 to 2 only.
    if (notation > kCoordRelative)
        return;
    BeginSheetForParent<SurveySheet>(window, notation, edit);
}

#endif  // DOMISTO_TOOL_FRAME
