#pragma once
// The print actions: each collects its templates into a print view and
// prints it, page by page, into a paged device (the printer the user chose,
// or a PDF writer). Nothing is kept afterwards but the print scales.

#include "engine/model/records.h"

#include <cstdint>

class QPagedPaintDevice;
struct Layer;

enum class PrintOutcome {
    kPrinted,
    kNothingToPrint,  // no current document, or no such template
    kNoPrintableArea, // the margins leave nothing of the paper
    kFailed,          // the device could not be painted
};

// Whether a layer holds a wall, or a four-point roof or roof panel.
bool WallTemplatesExist();
bool RoofTemplatesExist();

// The first wall segment, roof or roof panel of the ID.
PrintOutcome PrintSLNSingleTemplate(QPagedPaintDevice* device, int32_t templateID);
// Every wall segment's template in one job, after the walls are refitted.
PrintOutcome PrintSLNAllWallTemplates(QPagedPaintDevice* device);
// Every four-point roof's and roof panel's template in one job.
PrintOutcome PrintSLNAllRoofTemplates(QPagedPaintDevice* device);
// The base template of a floor; the shell's actual-size command resets a
// plan zoom other than 1.0 first.
PrintOutcome PrintSLNBaseTemplateForLayer(QPagedPaintDevice* device, Layer* layer, void (*actualSize)());
// The material sheet of one template: types 12, 14 and 57 only.
PrintOutcome PrintSLNTextureTemplate(QPagedPaintDevice* device, int16_t objectType, int32_t texture1,
                                     const RGBColor& color1, int32_t texture2, const RGBColor& color2);

// The floor of a base-template command: 20000 to 20002 the first to third
// floor; null for any other or a floor that does not exist.
inline constexpr int kFirstFloorTemplateCommand = 20000;
Layer* LayerForBaseTemplateCommand(int command);
