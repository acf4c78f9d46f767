#pragma once
// The model template tool's versions of shared functions, and the slot each fills:
//   CorrectReadDocState (engine/fileformats/settings_block.h)  <- SolidaneCorrectReadDocState
//   DynamicDrawEngineKeepsFillColors (engine/plan/dynamic_draw_engine.h)  <- DynamicDrawEngineWithoutFillColors

#include "engine/fileformats/slots.h"

// After the host's corrections the readers also switch off the trace image,
// the dimension and callout display and the final rendering, and choose the
// tool's own 3D styles.
void SolidaneCorrectReadDocState(DocState* record, DocStateReadGroup group);

// Fills every slot above with the model template tool's version.
void InstallSolidaneReplacements();
