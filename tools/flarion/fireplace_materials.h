#pragma once
// Materials and colours on whole fireplace components. A surface of the
// fireplace never keeps a material of its own: whatever is painted on it
// goes into the record entry of its component (one face of the body, one
// firebox, the hearth or mantel of one face, the chimney, one pot), so that
// it survives every rebuild, and into every piece of that component at once.
// A texture clears the colour and a colour the texture; either sets the
// scale back to 100 percent.
//
// The entries per component are fixed (3 faces, 2 fireboxes, 3 hearths, 3
// mantels, 1 chimney, 2 pots). Tags read back from the host may lie outside
// them: such a piece changes no entry, though its like pieces are repainted.

#include "engine/model/records.h"

#include <cstdint>

struct FireplaceState;
struct MaterialApply;
struct Objex;
struct PickResult;

// The record entry of a component and element, or null when the pair lies
// outside the component's entries.
struct ComponentEntry {
    int32_t* textureID;
    RGBColor* color;
    ShortPoint* scale;
};
bool FindComponentEntry(FireplaceState& state, int32_t component, int32_t element, ComponentEntry* entry);

// The texture into the entry of the piece's component and into every piece
// of the current layer with the same tags, each rebuilt in 3D.
void ApplyTextureToFireplaceComponent(Objex* piece, int32_t textureID);
// The colour likewise; the whole scene is rebuilt and redrawn.
void ApplyColorToFireplaceComponent(Objex* piece, const RGBColor& color);

// The tool's ApplyMaterialToPick (engine/render/apply_material.h): a picked
// polygon face (plane kind 6, or 0) gives the material to the component of
// its base object; other picks are the host's.
int FlarionApplyMaterialToPick(const PickResult& pick, const MaterialApply& apply);

// The materials the host's objects of a fireplace group carry (painted in
// the host) into the stored record of that fireplace (gFirePlugState): the
// body faces and fireboxes always, hearths, mantels, the chimney and the pots
// only where the record includes them. A member without points ends the
// extraction with the record unchanged.
void ExtractTexturesFromHub(const Objex* group);
