/*
 * Keeps a units pop-up, three format pop-ups and a button matrix in step with bit-coded readout
 * formats for angles, imperial lengths and metric lengths. load copies the formats in and fills
 * the controls from them; saveIntermediateValues goes the other way, reading the controls back
 * into the working copies. The chosen units decide what the second pop-up lists and which length
 * format a save writes. An owner must therefore call load before use and saveIntermediateValues
 * before it reads the format fields.
 */
#include "shell/core/readout_format_controls.h"

#include "engine/model/readouts.h"
#include "shell/core/sheet_controller.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QSignalBlocker>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("Sheets", text); }

constexpr int16_t kImperial = 3;
constexpr int16_t kMetric = 4;
constexpr int16_t kFeetInchesBit = 0x20;
constexpr int16_t kFractionsBit = 0x40;

void SelectTag(QComboBox* box, int tag)
{
    // A tag that the box does not hold selects the first item, so an unknown stored value still
    // shows a choice.
    const int index = box->findData(tag);
    box->setCurrentIndex(index >= 0 ? index : 0);
}

int SelectedTag(const QComboBox* box) { return box->currentData().toInt(); }

}  // namespace

int16_t ImperialPrecisionBit(int tag)
{
    static constexpr int16_t kBits[4] = {1, 2, 4, 8};
    // Any tag outside 0 to 3, including a negative one, gives 16, the sixteenth-inch bit.
    return tag >= 0 && tag < 4 ? kBits[tag] : 16;
}

int ImperialPrecisionTag(int16_t format)
{
    // The lowest bit set wins, and a format with none of the four is taken as sixteenths. The
    // default 112 is 64 + 32 + 16, so none of 1, 2, 4 or 8 matches and the tag is 4.
    for (int tag = 0; tag < 4; ++tag) {
        if (format & ImperialPrecisionBit(tag))
            return tag;
    }
    return 4;
}

ReadoutFormatControls::ReadoutFormatControls(QWidget* owner, QComboBox* units, QComboBox* field1, QComboBox* field2,
                                             QComboBox* field3, QLabel* label2, QLabel* label3, QButtonGroup* matrix)
    : unitsPopUpButton(units), field1PopUpButton(field1), field2PopUpButton(field2), field3PopUpButton(field3),
      field2Label(label2), field3Label(label3), readoutFormatMatrix(matrix)
{
    TagComboItems(unitsPopUpButton, {kImperial, kMetric});
    TagButtonGroup(readoutFormatMatrix);
    // The activated signal comes from the user's choice and not from setCurrentIndex, so load can
    // select items without setting off these handlers. The second pop-up must be refilled before
    // anything saves, or a tag of the old units would be read as one of the new.
    QObject::connect(unitsPopUpButton, &QComboBox::activated, owner, [this] {
        loadField2ItemsAndSelect();
        setFieldVisibility();
    });
    // Saving at once lets a precision survive a switch to the other units and back, since that
    // switch refills the pop-up from the working copies.
    QObject::connect(field2PopUpButton, &QComboBox::activated, owner, [this] { saveIntermediateValues(); });
}

void ReadoutFormatControls::load(int16_t units, int16_t angle, int16_t imperial, int16_t metric)
{
    angleFormat = angle;
    imperialFormat = imperial;
    metricFormat = metric;
    // The units go first because loadField2ItemsAndSelect and setFieldVisibility read them back
    // from the pop-up.
    SelectTag(unitsPopUpButton, units);
    loadField1ItemsAndSelect();
    loadField2ItemsAndSelect();
    loadField3ItemsAndSelect();
    setFieldVisibility();
    readoutFormatMatrix->button(imperialFormat & kFractionsBit ? 0 : 1)->setChecked(true);
}

int16_t ReadoutFormatControls::units() const { return static_cast<int16_t>(SelectedTag(unitsPopUpButton)); }

void ReadoutFormatControls::loadField1ItemsAndSelect()
{
    const QString degree(QChar(0x00B0));
    const QString point = gDecimalSeparator == "." ? QStringLiteral(".") : QStringLiteral(",");
    field1PopUpButton->clear();
    QString decimals;
    for (int tag = 0; tag <= 4; ++tag) {
        // The pattern is one step behind the tag: tag 0 gives #°, tag 1 gives #.#° and tag 2 gives
        // #.##°.
        const QString title = QStringLiteral("#") + (tag ? point + decimals : QString()) + degree;
        field1PopUpButton->addItem(title, tag);
        decimals += QLatin1Char('#');
    }
    SelectTag(field1PopUpButton, angleFormat);
}

void ReadoutFormatControls::loadField2ItemsAndSelect()
{
    field2PopUpButton->clear();
    if (units() == kImperial) {
        const char* const kTitles[5] = {
            QT_TRANSLATE_NOOP("Sheets", "Whole Inches (1\")"), QT_TRANSLATE_NOOP("Sheets", "Half Inches (1/2\")"),
            QT_TRANSLATE_NOOP("Sheets", "Quarter Inches (1/4\")"),
            QT_TRANSLATE_NOOP("Sheets", "Eighth Inches (1/8\")"),
            QT_TRANSLATE_NOOP("Sheets", "Sixteenth Inches (1/16\")")};
        for (int tag = 0; tag < 5; ++tag)
            field2PopUpButton->addItem(Tr(kTitles[tag]), tag);
        SelectTag(field2PopUpButton, ImperialPrecisionTag(imperialFormat));
    } else {
        const char* const kTitles[3] = {QT_TRANSLATE_NOOP("Sheets", "#.#### m"), QT_TRANSLATE_NOOP("Sheets", "#.## cm"),
                                        QT_TRANSLATE_NOOP("Sheets", "#.# mm")};
        for (int tag = 0; tag < 3; ++tag)
            field2PopUpButton->addItem(Tr(kTitles[tag]), tag);
        // Metric formats 1, 2 and 4 stand for tags 0, 1 and 2; any other value shows as
        // millimetres.
        SelectTag(field2PopUpButton, metricFormat == 1 ? 0 : metricFormat == 2 ? 1 : 2);
    }
}

void ReadoutFormatControls::loadField3ItemsAndSelect()
{
    field3PopUpButton->clear();
    field3PopUpButton->addItem(Tr("Feet-Inches"), 0);
    field3PopUpButton->addItem(Tr("Inches"), 1);
    SelectTag(field3PopUpButton, imperialFormat & kFeetInchesBit ? 0 : 1);
}

void ReadoutFormatControls::setFieldVisibility()
{
    const bool imperial = units() == kImperial;
    field2Label->setText(imperial ? Tr("Precision:") : Tr("Readout Format:"));
    const bool metric = units() == kMetric;
    field3Label->setVisible(!metric);
    field3PopUpButton->setVisible(!metric);
    for (QAbstractButton* cell : readoutFormatMatrix->buttons())
        cell->setVisible(!metric);
}

void ReadoutFormatControls::saveIntermediateValues()
{
    angleFormat = static_cast<int16_t>(SelectedTag(field1PopUpButton));
    const int precision = SelectedTag(field2PopUpButton);
    if (units() == kImperial) {
        // The format is built afresh from its parts: quarter inches (4) with feet-inches (32) and
        // fractions (64) give 100. The metric format is left as it was.
        int16_t format = ImperialPrecisionBit(precision);
        if (SelectedTag(field3PopUpButton) == 0)
            format |= kFeetInchesBit;
        if (readoutFormatMatrix->checkedId() == 0)
            format |= kFractionsBit;
        imperialFormat = format;
    } else {
        metricFormat = precision == 0 ? 1 : precision == 1 ? 2 : 4;
    }
}

void ReadoutFormatControls::restoreDefaults()
{
    angleFormat = 2;
    if (units() == kImperial) {
        // 112 is sixteenths with both the feet-inches and the fractions bit. The matrix has no
        // loader of its own, so its cell is checked here, while the reloads below bring the
        // pop-ups into line.
        imperialFormat = 112;
        readoutFormatMatrix->button(0)->setChecked(true);
    } else {
        metricFormat = 1;
    }
    loadField1ItemsAndSelect();
    loadField2ItemsAndSelect();
    loadField3ItemsAndSelect();
}
