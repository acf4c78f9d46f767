#pragma once
// Roof panels: each roof section the builder keeps becomes a roof panel (57)
// with its slope arrow (58) as first child. The host takes the panels back as
// they are, so their fields are a contract with it: plan bits, pitch, colours,
// textures and the owner wall ID in texture slot 5 (which a panel never uses
// for a texture).

#include "tools/tegulo/roof/roof_records.h"

#include "engine/model/objects.h"

#include <cstdint>

constexpr int32_t kRoofPanelPlanBits = 16;  // the roofing plan
constexpr int32_t kRoofPanelTexture = 1255;
constexpr uint16_t kRoofPanelTextureGrey = 0xE290;
constexpr int16_t kSlopeArrowPenStyle = 6;
constexpr float kSlopeArrowHalfLength = 40.0f;


// Makes the panel and its arrow of one section; drops its duplicate points
// and lowers its base by the soffit drop, in the section itself.
void DrawRoofPlane(RoofSection& section);
// Installs DrawRoofPlane as the drawer of the sections.
void InstallRoofPanelDrawer();

// Even-odd test of the plan point against the section's valid points.
bool PointIsInsideRoofPanel(const RoofSection& section, long count, float x, float z);

// Locks or unlocks the object's own points (not its children's).
void SetObjectLockState(Objex* object, bool locked);

// The wall structure that generated a panel.
inline uint32_t PanelOwnerWallID(const Objex* panel)
{
    return uint32_t(panel->textureID5);
}
