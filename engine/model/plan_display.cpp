/*
 * Works out how thick an object's line is drawn, how far the pen is inset for that thickness, and
 * whether the object shows on the plans named by a set of flag bits. The drawing mode globals kept
 * here feed the line weight. The weight and plan tests are also offered through replaceable
 * function objects, which start out with the Host versions.
 */
#include "engine/model/plan_display.h"

#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/units.h"

#include <cmath>

uint8_t gPrinting;
float gHPrintScale;
float gVPrintScale;
uint8_t gRealTimeDraw;
float gAffineTranslateX;
float gAffineTranslateY;

namespace {
void ResetPlanServiceGlobals()
{
    gPrinting = 0;
    gHPrintScale = 1.0f;
    gVPrintScale = 1.0f;
    gRealTimeDraw = 0;
    gAffineTranslateX = 0.0f;
    gAffineTranslateY = 0.0f;
}
// The reset also runs once at start, because the print scales must begin at 1 and not at the 0
// that static storage gives them.
const bool sRegistered = [] {
    ResetPlanServiceGlobals();
    return RegisterGlobalsReset(&ResetPlanServiceGlobals);
}();

// Plans whose drawings show every wall, door and window.
constexpr int32_t kPlansWithAllWalls = 2 | 4 | 8 | 32;
}  // namespace

int16_t HostGetLineWeight(const Objex* object, uint8_t zoom)
{
    if (!object)
        return 1;
    float width = object->penWidth;
    if (width > 0.0f) {
        if (zoom)
            width = ZoomF(width);
        if (gPrinting)
            width *= gHPrintScale;
        // Adding 0.5 and truncating rounds halves up, so 2.5 becomes 3. A width of 0.3 becomes 0,
        // which the next test raises to 1 so that a positive width never turns into weight 0.
        const double rounded = std::trunc(static_cast<double>(width) + 0.5);
        if (!(rounded > 0.0))
            return 1;
        return rounded > 32767.0 ? int16_t{32767} : static_cast<int16_t>(rounded);
    }
    // A width that is not a number counts as the thin pen.
    if (std::isnan(width) || width >= -0.1f)
        return 0;
    return 1;
}

constinit Replaceable<int16_t(const Objex*, uint8_t)> GetLineWeight(&HostGetLineWeight);

void GetPenOffset(int16_t weight, int16_t* h, int16_t* v)
{
    if (weight <= 1)
        return;
    // A weight of 5 gives -2, since the shift drops the odd pixel.
    const int16_t inset = static_cast<int16_t>(-(weight >> 1));
    if (h)
        *h = inset;
    if (v)
        *v = inset;
}

bool HostIsObjectOnCurrentPlan(const Objex* object, int32_t planFlags)
{
    if (!object)
        return false;
    const bool wallLike =
        object->type == kWallObj || object->type == kDoorObj || object->type == kWindowObj;
    if (wallLike && (planFlags & kPlansWithAllWalls))
        return true;
    if (object->type == kWallObj && object->subtype == kExteriorWallSubtype && (planFlags & 1) && (object->planBits & 1))
        return true;
    // One shared bit is enough: planBits 5 with planFlags 4 leaves 4.
    return (object->planBits & planFlags) != 0;
}

constinit Replaceable<bool(const Objex*, int32_t)> IsObjectOnCurrentPlan(&HostIsObjectOnCurrentPlan);
