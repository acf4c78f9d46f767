/*
 * Keeps the box of dimension fields beside the 3D view in step with the cabinet.
 * SetUpCabinetWindow builds a text field and a stepper for each dimension and connects them; an
 * edit in either is stored in the cabinet, marks the document edited and ends in CabinetChanged.
 * That writes the stored values back into both controls with their signals blocked and redraws the
 * view. The controls are held in one shared set, which the lookup functions and updates use, so
 * they do nothing harmful before the box is built. The tool's preference defaults, camera reset
 * and window title are here too.
 */
#include "tools/kistra/window/cabinet_window.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/render_flags.h"
#include "engine/model/shell_services.h"
#include "engine/model/type_data.h"
#include "engine/model/typed_input.h"
#include "shell/core/document.h"
#include "shell/core/document_controller.h"
#include "shell/core/live_view_controller.h"
#include "shell/core/preferences.h"
#include "shell/core/sheet_controller.h"
#include "shell/core/window_controller.h"
#include "tools/common/frame/live_view_centred_window.h"
#include "tools/kistra/cabinet_editing.h"
#include "tools/kistra/cabinet_model.h"
#include "tools/kistra/cabinet_start_up.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QPainter>
#include <QSignalBlocker>

#include <array>
#include <cmath>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("QDVWindowController", text); }

// 30 mm in inches.
constexpr double kMetricIncrement = 1.1811024;

// The box the controls sit in: white at 0.8 over the window, a grey frame.
class QDVDocumentBoxView : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillRect(rect(), QColor::fromRgbF(1, 1, 1, 0.8));
        painter.setPen(QColor::fromRgbF(0.56, 0.56, 0.56));
        // With a one-pixel pen a rectangle covers one pixel more than its width and height. In a
        // box of 100 by 50 the frame runs over columns 0 to 99 and rows 1 to 49, so the right and
        // bottom edges are not cut off.
        painter.drawRect(0, 1, width() - 1, height() - 2);
    }
};

struct Controls {
    // The box pointer also tells whether setup has finished; the arrays are indexed by dimension
    // number and start out null.
    QWidget* box = nullptr;
    std::array<QLineEdit*, kCabinetDimensionCount> texts{};
    std::array<QDoubleSpinBox*, kCabinetDimensionCount> steppers{};
    std::array<QLabel*, kCabinetDimensionCount> labels{};
};
Controls sControls;

}  // namespace

void KistraRegisterPreferenceDefaults()
{
    // The host's defaults go in first, so the tool's own values for the keys below come after
    // them.
    HostRegisterPreferenceDefaults();
    RegisterPreferenceDefault(QDVUndoEnabledKey, false);
    RegisterPreferenceDefault(QDVUndoLevelsKey, 200);
    // Locales with either imperial system get a step of one inch, since only the metric system
    // matches here.
    const bool metric = QLocale().measurementSystem() == QLocale::MetricSystem;
    RegisterPreferenceDefault(QDVIncrementAmountKey, metric ? kMetricIncrement : 1.0);
    RegisterPreferenceDefault(QDVMeasurementSystemKey, 3);
}

QWidget* CabinetDimensionBox() { return sControls.box; }

QLineEdit* CabinetDimensionText(int field)
{
    // Gives null for a number outside the table and also before the box is built, so callers have
    // one test for both.
    return field >= 0 && field < kCabinetDimensionCount ? sControls.texts[field] : nullptr;
}

QDoubleSpinBox* CabinetDimensionStepper(int field)
{
    return field >= 0 && field < kCabinetDimensionCount ? sControls.steppers[field] : nullptr;
}

void SetUpCabinetWindow(QDVWindowController& controller)
{
    SetUpLiveViewCentredWindow(controller);
    QMainWindow* window = controller.window();
    QWidget* container = window ? window->findChild<QWidget*>(QStringLiteral("docContainerView")) : nullptr;
    auto* layout = container ? qobject_cast<QBoxLayout*>(container->layout()) : nullptr;
    // Without a box layout to join, the window goes without the dimension box. A second call stops
    // here too, as the existing controls would otherwise be replaced in the shared set.
    if (!layout || sControls.box)
        return;
    auto* box = new QDVDocumentBoxView(container);
    box->setObjectName(QStringLiteral("cabinetDimensionBox"));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(8, 8, 8, 8);
    QWidget* previous = LiveViewController::sharedLiveViewController()
                            ? LiveViewController::sharedLiveViewController()->liveViewOGLView()
                            : nullptr;
    for (int field = 0; field < kCabinetDimensionCount; ++field) {
        const CabinetDimensionInfo& info = CabinetDimensionOf(field);
        const QString stem = QString::fromLatin1(info.name);
        auto* label = new QLabel(Tr(info.tooltip), box);
        label->setObjectName(stem + QStringLiteral("ImageView"));
        label->setToolTip(Tr(info.tooltip));
        auto* text = new QLineEdit(box);
        text->setObjectName(stem + QStringLiteral("Text"));
        text->setFixedWidth(90);
        auto* stepper = new QDoubleSpinBox(box);
        stepper->setObjectName(stem + QStringLiteral("Stepper"));
        stepper->setRange(0.0, kLargestCabinetDimension);
        stepper->setDecimals(4);
        // Typing reports a value once, when editing ends, rather than at each key, so half-typed
        // numbers do not resize the cabinet.
        stepper->setKeyboardTracking(false);
        // Only the arrows show: the field beside it holds the readout.
        stepper->setFixedWidth(22);
        // The handlers keep just the dimension number and find the controls again through the
        // lookup functions. With the box as context, the connections end when it is destroyed.
        QObject::connect(text, &QLineEdit::editingFinished, box, [field] { CabinetDimensionTextDidEndEditing(field); });
        QObject::connect(stepper, &QDoubleSpinBox::valueChanged, box, [field] { CabinetDimensionStepperChanged(field); });
        grid->addWidget(label, field, 0);
        grid->addWidget(text, field, 1);
        grid->addWidget(stepper, field, 2);
        // Tab leads from the 3D view through the fields in table order.
        if (previous) {
            QWidget::setTabOrder(previous, text);
            QWidget::setTabOrder(text, stepper);
        }
        previous = stepper;
        sControls.texts[field] = text;
        sControls.steppers[field] = stepper;
        sControls.labels[field] = label;
    }
    // The empty row under the last dimension takes up the spare height and keeps the controls
    // together at the top.
    grid->setRowStretch(kCabinetDimensionCount, 1);
    layout->addWidget(box, 0);
    // Must be set before the updates below, because UpdateCabinetDimensionControls returns at once
    // while the box is null.
    sControls.box = box;
    if (QWidget* view = LiveViewController::sharedLiveViewController()
                            ? LiveViewController::sharedLiveViewController()->liveViewOGLView()
                            : nullptr)
        view->setFocus();
    UpdateSteppersIncrementValues();
    UpdateCabinetDimensionControls();
}

void UpdateSteppersIncrementValues()
{
    // Read from the preference each time, so both setup and the preferences sheet can call this
    // after the value is stored.
    const double step = Preference(QDVIncrementAmountKey).toDouble();
    for (QDoubleSpinBox* stepper : sControls.steppers) {
        if (stepper)
            stepper->setSingleStep(step);
    }
}

void UpdateCabinetDimensionControls()
{
    if (!sControls.box)
        return;
    const bool exists = CabinetExists() && gCurDocument && gCurDocument->itsDocState;
    for (int field = 0; field < kCabinetDimensionCount; ++field) {
        QLineEdit* text = sControls.texts[field];
        QDoubleSpinBox* stepper = sControls.steppers[field];
        if (!exists) {
            // Without a cabinet the controls are switched off and their last contents are left
            // standing.
            text->setEnabled(false);
            stepper->setEnabled(false);
            continue;
        }
        // The table entry holds a pointer to a member, so one loop reads every dimension from the
        // state without a case for each.
        const float value = gCurCabinetState->*CabinetDimensionOf(field).measure;
        {
            const QSignalBlocker quietText(text);
            LineEditField readout(text);
            SetFloatItem(&readout, value);
        }
        {
            // The stepper rounds to its four decimals: a stored 25.1811024 becomes 25.1811.
            // Unblocked, that change would run CabinetDimensionStepperChanged, which would store
            // the rounded value and mark the document edited.
            const QSignalBlocker quietStepper(stepper);
            stepper->setValue(value);
        }
        const bool enabled = CabinetDimensionEnabled(*gCurCabinetState, field);
        text->setEnabled(enabled);
        stepper->setEnabled(enabled);
    }
}

void CabinetDimensionTextDidEndEditing(int field)
{
    QLineEdit* text = CabinetDimensionText(field);
    if (!gCurCabinetState || !text || !gCurDocument)
        return;
    // Leaving a field that was not typed in stores nothing.
    if (!text->isModified())
        return;
    // Cleared before storing, because Return and the later loss of focus can both report the end
    // of the same edit.
    text->setModified(false);
    LineEditField typed(text);
    const float inches = GetFloatItem(&typed);
    // A number that is not finite stores nothing, and as no refresh follows, the typed text stays
    // in the field.
    if (!std::isfinite(inches))
        return;
    // Storing comes before CabinetChanged, which reads the measure back, so both controls show
    // what the cabinet now holds.
    SetCabinetDimension(field, inches);
    MarkCabinetDocumentEdited();
    CabinetChanged();
}

void CabinetDimensionStepperChanged(int field)
{
    QDoubleSpinBox* stepper = CabinetDimensionStepper(field);
    if (!gCurCabinetState || !stepper || !gCurDocument)
        return;
    SetCabinetDimension(field, static_cast<float>(stepper->value()));
    MarkCabinetDocumentEdited();
    CabinetChanged();
}

void ResetCabinet3DView()
{
    if (!gCurDocument || !gCurDocument->itsDocState)
        return;
    ResetCabinetCamera();
    gRefreshRender = 1;
    gShellServices.Refresh();
}

void MarkCabinetDocumentEdited()
{
    QDVDocumentController* documents = QDVDocumentController::sharedDocumentController();
    for (QDVDocument* document : documents ? documents->documents() : std::vector<QDVDocument*>{}) {
        // Matches on the model, so other open documents keep their state. SaveBefore later reads
        // this mark to decide whether to ask.
        if (document->documentModel() == gCurDocument)
            document->setDocumentEdited(true);
    }
}

void CabinetChanged()
{
    // The edited mark is left to the callers: OpenCabinetFile comes through here just after making
    // the document clean, and marking it here would make a freshly opened file look changed.
    UpdateCabinetDimensionControls();
    gRefreshRender = 1;
    gShellServices.Refresh();
}

// The title is the same whichever cabinet file is open, so the document passed in is ignored.
QString KistraDocumentDisplayName(const QDVDocument&) { return QCoreApplication::translate("Kistra", "Kistra"); }
