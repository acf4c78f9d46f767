/*
 * Decodes a plant's C string with Qt's local 8-bit codec.
 */
#include "tools/common/library/plant_details.h"

QString ToolPlantDetailsText(const char* text) { return QString::fromLocal8Bit(text); }
