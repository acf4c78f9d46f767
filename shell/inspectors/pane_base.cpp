/*
 * Carries a typed or stored value between a pane's text fields and the document. When editing of a
 * field ends, controlTextDidEndEditing looks up its Field, takeTypedValue reads and checks the
 * text, and the derived pane gets either acceptValue or refusedValue. In the other direction
 * fillValue is called once per selected object and blanks a field whose values differ. After
 * writing, a pane calls FinishEdit or FinishEditWithoutUndo to mark the document and redraw.
 */
#include "shell/inspectors/pane_base.h"

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/readouts.h"
#include "engine/model/shell_services.h"
#include "engine/model/typed_input.h"
#include "engine/model/units.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QWidget>

#include <cmath>
#include <limits>

namespace {

// Given to the typed readers as their limits, so that the field's own range makes the decision.
constexpr double kAnything = std::numeric_limits<float>::max();

}  // namespace

// With bounds 0 and 100, open bounds refuse both 0 and 100, closedLower accepts 0 but not 100, and
// closed accepts both. With absolute set, -6 is tested as 6.
bool FieldRange::contains(double value) const
{
    if (!std::isfinite(value))
        return false;
    const double v = absolute ? std::fabs(value) : value;
    const bool aboveLower = closed || closedLower ? v >= lower : v > lower;
    return aboveLower && (closed ? v <= upper : v < upper);
}

// The view starts without a parent and the destructor deletes it, so a widget that takes it in as
// a child must not destroy it before the pane goes.
PaneBase::PaneBase(const char* interfaceName) : view_(new QWidget)
{
    view_->setObjectName(QLatin1String(interfaceName));
}

PaneBase::~PaneBase()
{
    // A field losing the keys as it goes, or a table emptied, would call
    // back into a pane already half gone.
    for (QObject* control : view_->findChildren<QObject*>())
        QObject::disconnect(control, nullptr, this, nullptr);
    delete view_;
}

QString PaneBase::Tr(const char* text) { return QCoreApplication::translate("Inspector", text); }

std::vector<Objex*> PaneBase::SelectedTopLevelObjects(int16_t type)
{
    std::vector<Objex*> found;
    if (!gCurDocument || !gCurDocument->itsCurLayer)
        return found;
    for (Objex* o = gCurDocument->itsCurLayer->firstObject; o; o = o->next) {
        if (o->type == type && IsObjectSelected(o))
            found.push_back(o);
    }
    return found;
}

DocState& PaneBase::Settings() { return *CurrentDocState(); }

bool PaneBase::HaveFloor() { return CurrentDocState() && gCurDocument && gCurDocument->itsCurLayer; }

float PaneBase::ToPlan(float inches) { return ConvertWorldToScreen(inches, CurrentDocState(), false); }

float PaneBase::FromPlan(float plan) { return ConvertScreenToWorld(plan, CurrentDocState(), false); }

void PaneBase::SetEnabled(QWidget* control, bool on)
{
    // WA_Disabled equal to the wanted enabled state means the two disagree: disabled and on is
    // true, or enabled and on is false.
    if (control->testAttribute(Qt::WA_Disabled) == on)
        control->setEnabled(on);
}

QLineEdit* PaneBase::addField(const char* name, FieldKind kind, FieldRange range,
                              std::function<float()> documentDefault)
{
    auto* edit = new QLineEdit(view_);
    edit->setObjectName(QLatin1String(name));
    // Growing the vector can move its Fields, so the connection below captures the edit and
    // field() looks the entry up each time. Don't keep a Field pointer across another addField.
    fields_.push_back(Field{edit, kind, range, std::move(documentDefault)});
    // The end of editing (Return or leaving the field) reaches the pane.
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] { controlTextDidEndEditing(edit); });
    return edit;
}

PaneBase::Field* PaneBase::field(const QLineEdit* edit)
{
    for (Field& f : fields_) {
        if (f.edit == edit)
            return &f;
    }
    return nullptr;
}

float PaneBase::shownValue(const QLineEdit* edit) const
{
    for (const Field& f : fields_) {
        if (f.edit != edit)
            continue;
        LineEditField text(f.edit);
        switch (f.kind) {
        case FieldKind::kPitch: return GetFloatPitchItem(&text);
        case FieldKind::kAngle: return GetFloatAngleItem(&text, false);
        case FieldKind::kCount: return static_cast<float>(text.IntValue());
        default: return GetFloatItem(&text);
        }
    }
    return 0.0f;
}

bool PaneBase::isMixed(const QLineEdit* edit) const { return edit->text().isEmpty(); }

void PaneBase::showValue(const Field& f, float value)
{
    LineEditField text(f.edit);
    if (f.kind == FieldKind::kPitch)
        SetFloatPitchItem(&text, value);
    else if (f.kind == FieldKind::kLength)
        SetFloatItem(&text, value);
    else if (f.kind == FieldKind::kAngle)
        SetFloatAngleItem(&text, value, false);
    else if (f.kind == FieldKind::kCount)
        SetLongItem(&text, static_cast<int32_t>(value));
    else
        f.edit->setText(QString::number(value));
}

// The caller passes first for the first object of a fill; otherwise the value is compared with
// what an earlier fill left in shown.
void PaneBase::fillValue(Field& f, float value, bool first)
{
    // The tolerances of the readouts: lengths to 0.0005 inch, pitches 0.005.
    const float tolerance = f.kind == FieldKind::kPitch ? 0.005f : 0.0005f;
    if (first) {
        showValue(f, value);
        // Read back so that later objects are compared with the value as formatted. If the field
        // reads 96, a second length of 96.0003 leaves it alone and 96.01 blanks it.
        f.shown = shownValue(f.edit);
    } else if (f.shown && std::fabs(*f.shown - value) > tolerance) {
        f.edit->clear();
        // With shown empty, later objects of this fill skip the comparison and the field stays
        // blank.
        f.shown.reset();
    }
}

std::optional<float> PaneBase::takeTypedValue(Field& f)
{
    const std::string typed = LineEditField(f.edit).Text();
    TypedReading reading;
    if (f.kind == FieldKind::kLength) {
        reading = ReadTypedLength(typed, -kAnything, kAnything);
    } else if (f.kind == FieldKind::kAngle) {
        reading = ReadTypedAngle(typed, -kAnything, kAnything);
    } else if (f.kind == FieldKind::kCount) {
        reading = ReadTypedNumber(typed, -kAnything, kAnything, true);
    } else {
        reading = ReadTypedNumber(typed, -kAnything, kAnything, false);
        // A metric pitch is a rise per 10, kept as a rise per 12.
        const DocState* settings = CurrentDocState();
        // A metric entry of 5 becomes 6 here, before the range check, so pitch ranges are always
        // given as rise per 12.
        if (reading.value && f.kind == FieldKind::kPitch && settings && settings->unitSystem != kUnitSystemImperial)
            reading.value = *reading.value * 1.2;
    }
    if (reading.value && f.range.contains(*reading.value)) {
        float value = static_cast<float>(*reading.value);
        if (f.kind == FieldKind::kPitch) {
            if (f.range.absolute)
                value = std::fabs(value);
            const DocState* settings = CurrentDocState();
            if (settings && settings->unitSystem == kUnitSystemImperial)
                NormalizeInputToPrecision(&value);
        }
        return value;
    }
    // Only the text is put back, to 0 when the field has no default; nothing is written to the
    // document here.
    showValue(f, f.documentDefault ? f.documentDefault() : 0.0f);
    return std::nullopt;
}

void PaneBase::controlTextDidEndEditing(QLineEdit* edit)
{
    // Without a document there is nothing to edit or to show.
    if (!CurrentDocState())
        return;
    Field* f = field(edit);
    if (!f)
        return;
    if (const std::optional<float> value = takeTypedValue(*f))
        acceptValue(*f, *value);
    else
        refusedValue(*f);
}

// With undoAlways and no change, an undo step is stored but the document is not marked changed.
// The name's UTF-8 bytes live only until StoreUndo returns.
void PaneBase::FinishEdit(bool changed, const char* undoName, bool undoAlways, bool redraw)
{
    if (changed || undoAlways)
        StoreUndo(Tr(undoName).toUtf8().constData());
    if (changed)
        gShellServices.DocumentChanged();
    if (redraw)
        Refresh();
}

void PaneBase::FinishEditWithoutUndo(bool changed)
{
    if (changed)
        gShellServices.DocumentChanged();
    Refresh();
}
