#pragma once
// The terrain tool's settings: the 24 bytes its settings record carries after
// the shared fields. They belong to the tool's one document and only the
// tool's own file I/O reads or writes them; everything else reads them here.

#include <cstdint>

struct TopoSettings {
    // The sweep step of the ray cast is 10.5 minus this, in degrees; kept in
    // [kMinTopoQuality, kMaxTopoQuality] (ClampTopoQuality).
    float topoGenerationQuality = 5.0f;
    float topoReserved1 = 72.0f;
    uint8_t generateWhenNeeded = 0;  // every edit recomputes the grid at once
    uint8_t traceStretchHorizontal = 0;
    uint8_t traceStretchVertical = 0;
    uint8_t traceFlipHorizontal = 0;
    uint8_t traceFlipVertical = 0;
    float topoReserved2 = 0.0f;
    float topoReserved3 = 0.0f;
    uint8_t showTopoElevations = 1;
};

extern TopoSettings gTopoSettings;

// The quality slider's range. Above 10.5 the sweep would never advance.
constexpr float kMinTopoQuality = 1.0f;
constexpr float kMaxTopoQuality = 10.0f;

// The quality inside the slider's range; NaN gives the default 5.
float ClampTopoQuality(float quality);
