#pragma once
// The tracking hook entries (engine/model/tracking_hooks.h) that the tracking
// tools build. A program that edits a plan fills them at start-up.

// Fills EvaluatePoint, SnapPointToGrid and Snap3DPointToGrid.
void InstallTrackingHooks();
