#pragma once
// Inserting content library entries into the plan: by a drop from the
// library's preview grid, and by auto-click (every click while Option is held
// inserts the selected entry). Image files dropped on the plan become the
// floor plan trace image.
//
// A payload that does not decode whole, with no bytes left over, is refused.

#include "engine/model/records.h"
#include "engine/model/replaceable.h"
#include "engine/model/view_rects.h"
#include "shell/library/sym_entry.h"

#include <QByteArray>
#include <QPainterPath>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QMimeData;
class QPainter;
class QDVDocumentView;
struct DocState;

// The content library's selected entry; nothing when none is selected.
std::optional<SymEntryInfo> SelectedSymEntry();

// The longest trace image path the settings keep, in bytes.
inline constexpr qsizetype kTraceImagePathLimit = 511;

// Places the entry at the view point: the objects read, moved to the
// evaluated point (its depth too in an elevation), deselected unless a
// template. Answers whether the size readout was updated (a template stays
// selected).
bool PlaceSymEntryAtViewPoint(const SymEntryInfo& entry, POINT where, bool autoClick);

// Whether the plan view takes a drag with this data: a 2D library entry or
// files.
bool PlanViewAcceptsDrag(const QMimeData* data);
// The drop at a view point; false refuses it. A slot: a tool loads its own
// library entries.
bool HostPerformPlanDrop(QDVDocumentView& view, const QMimeData* data, POINT where);
extern Replaceable<bool(QDVDocumentView&, const QMimeData*, POINT)> PerformPlanDrop;

// The first local file of a drag; nothing when it holds none.
std::optional<QString> FirstDroppedFile(const QMimeData* data);
// Loads the file as the document's trace image (shown, scale 1), recorded as
// the undo step of that name; false, leaving no trace image, when the image
// cannot be read or its path is longer than kTraceImagePathLimit.
bool DropTraceImage(QDVDocumentView& view, const QString& file, DocState* settings, const char* undoName);

// The undo name of an auto-click run by the selected entry's type; null for
// types that store none.
const char* AutoClickUndoName(int16_t type);
// The undo name of one dropped entry; null for types that store none.
const char* DropUndoName(int16_t type);

// The object IDs of an insertion of the entry's type, while its objects are
// selected: the plant's own, the first selected object's for an object file,
// every selected object's of the current layer for a template or symbol.
std::vector<uint32_t> InsertedObjectIDs(int16_t type);
// The end of an auto-click run: one undo step for the recorded IDs named by
// the entry selected now, then the 3D of each recorded object still on the
// current layer rebuilt; the list is emptied.
void EndAutoClickRun(std::vector<uint32_t>& ids, std::optional<int16_t> selectedType);

// The marker the 3D view draws at each of its auto-click points: a white plus
// sign 3 units thick and 17 long under a black crosshair.
class QDVAutoClickElement {
public:
    explicit QDVAutoClickElement(QPoint point);
    void drawAutoClickElement(QPainter& painter) const;
    const QPainterPath& crosshairPath() const { return crosshairPath_; }
    const QPainterPath& highlightPath() const { return highlightPath_; }

private:
    QPainterPath crosshairPath_;
    QPainterPath highlightPath_;
};
