#pragma once
// The style tables of the panes: one picture per style, all in view at once
// (so no style hides below a scroll), each row named after its picture for
// the accessibility tools. The window, door and skylight pictures are drawn
// here in code; the wall pictures come from the panes' resources.

#include <QIcon>
#include <QList>
#include <QSize>

class QListWidget;
class QWidget;

// A table of the pictures, `stem` and the row's number counting from 1
// naming each row ("WindowStyle1"), tall enough for every row.
QListWidget* MakeStyleTable(QWidget* parent, const char* objectName, const QList<QIcon>& pictures, const char* stem,
                            QSize picture, int width);

// Selects the row (replacing the selection) and scrolls to it; -1 scrolls
// to the first row and leaves none selected.
void SelectStyleRow(QListWidget* table, int row);

// The selected row, or -1. The table's current row is not the choice: a
// table given the keys makes its first row current without selecting it.
int SelectedStyleRow(const QListWidget* table);

QList<QIcon> WindowStylePictures();
QList<QIcon> DoorStylePictures();
QList<QIcon> SkylightStylePictures();
constexpr QSize kOpeningPictureSize(32, 32);
