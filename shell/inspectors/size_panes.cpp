#include "shell/inspectors/size_panes.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/rebuild_3d.h"
#include "engine/model/render_hooks.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QWidget>

namespace {

constexpr int kPaneWidth = 260;

}  // namespace

ObjectSizePane::ObjectSizePane(const char* interfaceName, int16_t type, FieldRange range,
                               std::initializer_list<SizeRow> rows, bool undoOnNewDefault)
    : PaneBase(interfaceName), type_(type), undoOnNewDefault_(undoOnNewDefault), form_(new QFormLayout(view()))
{
    for (const SizeRow& row : rows) {
        float DocState::*documentDefault = row.documentDefault;
        QLineEdit* edit = addField(row.name, FieldKind::kLength, range, [documentDefault] {
            const DocState* s = CurrentDocState();
            return s ? s->*documentDefault : 0.0f;
        });
        form_->addRow(Tr(row.label), edit);
        rows_.push_back(Row{row, edit});
    }
    view()->resize(kPaneWidth, view()->sizeHint().height());
}

std::vector<Objex*> ObjectSizePane::sizedObjects() const
{
    std::vector<Objex*> sized;
    for (Objex* o : SelectedTopLevelObjects(type_)) {
        if (takesSizes(o))
            sized.push_back(o);
    }
    return sized;
}

void ObjectSizePane::updatePropertiesForObject(Objex* o, bool init)
{
    const DocState* s = CurrentDocState();
    if (!s)
        return;
    for (Row& row : rows_) {
        if (!o)
            showValue(*field(row.edit), s->*row.size.documentDefault);
        else if (o->type == type_)
            fillValue(*field(row.edit), o->*row.size.member, init);
    }
}

void ObjectSizePane::acceptValue(Field& f, float value)
{
    DocState* s = CurrentDocState();
    if (!s || !gCurDocument->itsCurLayer)
        return;
    const Row* row = nullptr;
    for (const Row& r : rows_) {
        if (r.edit == f.edit)
            row = &r;
    }
    if (!row)
        return;
    if (!sizeFits(row->size, value)) {
        showValue(f, s->*row->size.documentDefault);
        return;
    }
    bool changed = false;
    for (Objex* o : sizedObjects()) {
        if (o->*row->size.member == value)
            continue;
        o->*row->size.member = value;
        Rebuild3D(o, Rebuild3DReason::kCommand);
        gRenderHooks.ObjectChanged3D(o);
        changed = true;
    }
    float& documentDefault = s->*row->size.documentDefault;
    const bool newDefault = undoOnNewDefault_ && documentDefault != value;
    documentDefault = value;
    FinishEdit(changed, row->size.undoName, newDefault);
}
