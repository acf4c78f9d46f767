#pragma once
// A tool's document window, the one the tool-side frame opens: the window,
// the model of the program's first document, and the progress indicator and
// text at the window's foot, made there the first time they are asked for.
// Each call does nothing (or answers null) without a document window.

#include <QString>

class QMainWindow;
struct DocumentModel;

QMainWindow* DocumentWindow();
DocumentModel* FirstDocumentModel();

void SetToolProgressText(const QString& text);
// Busy, with no share known.
void StartIndeterminantProgress();
// From 0 to 100.
void StartDeterminantProgress();
void SetProgressIndicatorValue(int percent);
