#pragma once
// The text sheet of the roof and terrain tools (the TextSheetSetsEnabling
// slot of shell/core/edit_sheets.h): opened on a text it fills the same
// values as the host's but switches no control on or off.

bool ToolTextSheetSetsEnabling();
