/*
 * Maps window commands to edit tool numbers and returns to the arrow tool, setting gCurTool before
 * the window's callback runs so that the callback finds the new tool current.
 */
#include "tools/common/edit_tools.h"

#include "engine/model/edit_state.h"
#include "engine/tracking/tool_table.h"

void (*gToolSelectArrowTool)() = nullptr;

int16_t EditToolForCommand(int32_t command)
{
    switch (command) {
    case 3000: return kArrowTool;
    case 3001: return kKeyEntryTool;
    case 3002: return kRotateTool;
    case 3003: return 204;
    default: return 203;
    }
}

void ToolResetStandardTool(bool force)
{
    if (!force && ToolStaysCurrent(gCurTool))
        return;
    gCurTool = kArrowTool;
    if (gToolSelectArrowTool)
        gToolSelectArrowTool();
}
