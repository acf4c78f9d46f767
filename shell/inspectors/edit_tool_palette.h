#pragma once
// The edit tool palette: the tools that draw no building object (selection,
// segment resize, rotation, zoom, pan, the 3D view point, text, dimensions,
// point insertion and removal, corners). A cell makes its tool current,
// takes the selection from the plan tool palette, refreshes the inspector,
// sets the plan view's cursor and, for some tools, acts at once: a double
// click on the arrow, rotation or zoom opens its sheet; the view point shows
// the 3D panel.

#include "engine/model/replaceable.h"
#include "shell/core/tool_palettes.h"
#include "shell/inspectors/tool_cell_matrix.h"

#include <cstdint>
#include <span>

// The palette's cells in their order and columns, and the two point tools
// (insertion and removal) that select the current floor's objects when they
// are chosen: the host's 7900 and 7901. A tool program with tools of its own
// varies them (shell/inspectors/slots.h).
struct EditToolPaletteLayout {
    std::span<const ToolCell> cells;
    int columns;
    int16_t insertPointTool;
    int16_t removePointTool;
};
EditToolPaletteLayout HostEditToolPaletteLayout();
extern Replaceable<EditToolPaletteLayout()> EditToolPaletteLayoutFor;

class ToolPaletteController : public ToolPaletteWindow, public EditToolPalette {
public:
    ToolPaletteController();
    // The delegate's edit tool palette; null without one.
    static ToolPaletteController* sharedToolPaletteController();

    // A click on a cell (the matrix's action).
    void selectTool(bool doubleClick);
    // ---- EditToolPalette ----
    void selectArrowTool() override;
    void removeToolSelection() override;

    ToolCellMatrix* toolButtons() const { return toolButtons_; }

private:
    ToolCellMatrix* toolButtons_;
};

// The plan view's cursor for an edit tool.
Qt::CursorShape EditToolCursorShape(int tool);
