#pragma once
// The roof tool's versions of the shell's small routines. Slots filled
// (shell/core/slots.h):
//   PerformToolPlanAction  <- TeguloPerformToolPlanAction: the plan view's roof
//     actions ("generateRoof:", "generateRoofUsingOptions:",
//     "deleteGeneratedRoofPanels:", "lockRoof:", "unlockRoof:")
//   DeleteKeyDeselectsAll  <- TeguloDeleteKeyDeselectsAll: what Delete leaves
//     (the wall structures) is deselected
//   KeyEntrySheetAllowed   <- TeguloKeyEntrySheetAllowed (roof_commands.h)
//   PanelMenuItemTitle     <- TeguloPanelMenuItemTitle: the plan-tool palette
//     is the roofing tools

#ifdef DOMISTO_TOOL_FRAME
#include <cstdint>
#include <string_view>

class QDVDocumentView;
struct Objex;

bool TeguloPerformToolPlanAction(QDVDocumentView& view, std::string_view action, int32_t tag);
bool TeguloDeleteKeyDeselectsAll();
bool TeguloKeyEntrySheetAllowed(Objex* object);
const char* TeguloPanelMenuItemTitle(int tag, bool hide);

// The roof tool's manual ("TeguloManual.pdf" beside the program) opened by
// the desktop; nothing when it is missing. Whether it was opened.
bool LaunchTeguloManual();
#endif
