#pragma once
// The progress indicator and text at the foot of a tool's document window,
// made there the first time they are asked for. Each call does nothing
// without a document window.

#include <QString>

void SetToolProgressText(const QString& text);
// Busy, with no share known.
void StartIndeterminantProgress();
// From 0 to 100.
void StartDeterminantProgress();
void SetProgressIndicatorValue(int percent);
