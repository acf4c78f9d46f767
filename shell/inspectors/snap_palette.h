#pragma once
// The snap palette: the object-snap mode (gCurSnap) that the tracking core
// applies to every placed point, a lock that keeps the mode past the end of
// a drag, and the distance along a segment for the segment-offset mode.
//
// Snap state: 500 unlocked at start; a double click on the current mode
// locks it; a click on another mode unlocks and switches; Tab in a drag
// switches and keeps the lock (the engine's SnapToolChange, shown here
// through ShellServices::SetSnapTool); the end of a drag returns to 500
// unless locked, and always leaves the origin mode 510, which has no cell.

#include "shell/core/tool_palettes.h"

#include <QString>

class QLineEdit;
class QToolButton;
class ToolCellMatrix;

class SnapPaletteController : public ToolPaletteWindow, public SnapPalette {
public:
    SnapPaletteController();
    // The delegate's snap palette; null without one.
    static SnapPaletteController* sharedSnapPaletteController();

    // A click on a mode cell (the matrix's action).
    void selectTool(bool doubleClick);
    // ---- SnapPalette ----
    void setSnapTool(int16_t mode) override;
    void setSnapOffsetText(float inches) override;
    void updateSnapOffsetText() override;
    // Back to 500 after a drag, unless the mode is locked; 510 always goes.
    void resetSnapTool();
    // The typed offset into the current document (the field's end of editing).
    void controlTextDidEndEditing();

    ToolCellMatrix* toolButtons() const { return toolButtons_; }
    QLineEdit* offsetText() const { return offsetText_; }
    // The name of the picture a mode's cell shows ("SPEndpoint",
    // "SPEndpointLock"); empty for a mode without a cell.
    QString cellImageName(int16_t mode) const;

private:
    void setCellImage(int16_t mode, bool locked);
    void enableOffsetFor(int16_t mode);

    ToolCellMatrix* toolButtons_;
    QLineEdit* offsetText_;
    // The mode the cells show; the engine may have moved gCurSnap already.
    int16_t shownMode_;
};

// The typed snap offset as stored: the text read as a length in inches in
// the document's units; text that does not read gives 0, a length that is
// not finite (nan, inf) keeps `current`.
float TypedSnapOffset(const QString& text, float current);
