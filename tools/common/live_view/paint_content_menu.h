#pragma once
// The content library's action menu of the tools that only paint their
// design: the colour and custom material pages keep their actions, every
// other page has none. Fills the shell's ContentActionMenu slot.

#include <cstdint>

class QMenu;
class QWidget;

QMenu* PaintOnlyContentActionMenu(void* target, int16_t categoryType, int16_t libraryType, QWidget* parent);
