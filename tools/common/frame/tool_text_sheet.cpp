/*
 * Answers false unconditionally, so the sheet leaves its controls' enabling alone.
 */
#include "tools/common/frame/tool_text_sheet.h"

bool ToolTextSheetSetsEnabling() { return false; }
