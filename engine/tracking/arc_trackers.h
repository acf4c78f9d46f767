#pragma once
// The switch connector (a quarter ellipse from a switch to what it turns on)
// and the sprinkler head and circular arc tools: a drag sets the radius, then
// the mouse, with no button held, sweeps the arc round until the next press.
// A sprinkler (type 125) keeps its arc points and then its centre, with the
// sweep in degrees as its first type parameter; the circular arc tool makes
// an open 2D arc (type 29, subtype 5).

#include "engine/model/replaceable.h"

#include <cstdint>

constexpr int16_t kSprinklerHeadTool = 7508;  // the circular arc tool is kCircularArcTool (edit_state.h)

// (view h, view v, evaluated x, y, z, stage)
void TrackSwitchConnector(int32_t h, int32_t v, float x, float y, float z, int16_t stage);
void TrackSprinkler(int32_t h, int32_t v, float x, float y, float z, int16_t stage);

// The readout of the sweep on every move of the loop after the release
// (degrees, negative the other way round; the radius and centre in plan
// units): the host's shows the angle at the centre. A tool with a readout of
// its own reports the radius too.
void HostShowArcSweep(float degrees, float radius, float centreX, float centreZ);
extern Replaceable<void(float, float, float, float)> ShowArcSweep;
