#pragma once
// What every pane does the same way, kept once: its view, its text fields
// with their ranges and document defaults, the mixed state of a field shared
// by several objects, the reading of typed values (a refused entry changes
// nothing and shows the document default again), and the end of an accepted
// edit (undo only when something changed, the plan redrawn, the document
// marked changed). A pane adds its controls and what an accepted value does.

#include "shell/core/sheet_controller.h"
#include "shell/inspectors/inspector_pane.h"

#include <QObject>

#include <functional>
#include <optional>
#include <vector>

class QLineEdit;
class QWidget;
struct Objex;
struct DocState;

// The values a field accepts. Bounds are open unless closed is asked;
// "nan" and "inf" are never inside.
struct FieldRange {
    double lower;
    double upper;
    bool closed = false;
    // Pitches: the absolute value is checked (and stored).
    bool absolute = false;
    // The lower bound alone is included.
    bool closedLower = false;
    bool contains(double value) const;
};

// Lengths in inches, pitches as rise per 12, angles in degrees, counts as
// whole numbers.
enum class FieldKind : uint8_t { kLength, kPitch, kNumber, kAngle, kCount };

class PaneBase : public QObject, public InspectorPane {
public:
    ~PaneBase() override;
    QWidget* inspectorView() const override { return view_; }

    struct Field {
        QLineEdit* edit;
        FieldKind kind;
        FieldRange range;
        std::function<float()> documentDefault;
        // What the field shows during a fill, read back once; none while it
        // is blank for a mixed selection.
        std::optional<float> shown = std::nullopt;
    };

    // What the field shows, as the readers take it: empty reads 0.
    float shownValue(const QLineEdit* edit) const;
    // What the view asks the pane to do when a field's editing ends.
    void controlTextDidEndEditing(QLineEdit* edit);
    // The end of an edit of the selection: undo under the name when
    // something changed (or when asked always), the document marked changed
    // when something changed, and the plan redrawn (unless the value is not
    // drawn).
    static void FinishEdit(bool changed, const char* undoName, bool undoAlways = false, bool redraw = true);
    // The wall pane's one switch without undo still marks the document.
    static void FinishEditWithoutUndo(bool changed);
    // A user-visible text of the panes, translated.
    static QString Tr(const char* text);
    // The selected objects of the type among the top-level objects of the
    // current floor, in their order; none without a document or floor.
    static std::vector<Objex*> SelectedTopLevelObjects(int16_t type);
    // The current document's settings; the caller has made sure of them.
    static DocState& Settings();
    // A current document with its settings and a current floor to edit.
    static bool HaveFloor();
    // Lengths between inches (fields, defaults) and plan units (records).
    static float ToPlan(float inches);
    static float FromPlan(float plan);
    // Touches the control only when its own state changes: a pane is filled
    // once per selected object.
    static void SetEnabled(QWidget* control, bool on);

protected:
    // The pane's view, named after its interface ("WallToolInspector").
    explicit PaneBase(const char* interfaceName);
    QWidget* view() const { return view_; }

    QLineEdit* addField(const char* name, FieldKind kind, FieldRange range, std::function<float()> documentDefault);
    Field* field(const QLineEdit* edit);

    // The typed value when the field accepts it; otherwise the field shows
    // its document default again and there is none.
    std::optional<float> takeTypedValue(Field& f);
    // Shows a value in the field's units, formatted.
    void showValue(const Field& f, float value);
    // One object's value of a field shared by the selection: the first sets
    // it, a later one that differs from what it shows empties it for the
    // rest of the fill.
    void fillValue(Field& f, float value, bool first);
    bool isMixed(const QLineEdit* edit) const;

    // An accepted value of a field: the pane writes it. Unknown fields are
    // ignored.
    virtual void acceptValue(Field& f, float value) = 0;
    // A refused value of a field, after the field shows its default again.
    virtual void refusedValue(Field& f) { (void)f; }


private:
    QWidget* view_;
    std::vector<Field> fields_;
};
