#pragma once
// The appliance of a unit: a ready-made model read from the built-in 3D
// symbol folder and placed in the opening the pieces leave for it. Every
// imported solid piece (type 15) of the document belongs to the appliance:
// it is found, moved and deleted by that type alone.
//
// The models are parsed once per run and copied from then on, since every
// resize of a unit with an appliance deletes it and reads it again.

#include <cstdint>
#include <string>
#include <vector>

// The model files a kind (its low 16 bits) and the state's appliance code
// load, in order; none for another combination.
std::vector<std::string> ApplianceModelFiles(int32_t kind, int16_t applianceCode);

// Reads the models into the current layer, selected, each centred on the
// plan's centre. A missing file, or one the reader refuses (with its
// sheet), leaves the unit without it.
void InsertAppObject(int32_t kind);
// Lifts the appliance by the height its code asks (undoing the last lift
// first), centres it and moves it along z into its opening; it stays selected.
void ResizeAppObject();
void DeleteAppObject();

// The lift and the move along z of an appliance code, world lengths.
struct AppliancePlacement {
    float lift;
    float alongZ;
};
struct CabinetState;
AppliancePlacement AppliancePlacementOf(const CabinetState& state);

// Frees the parsed models (the next insert reads the files again).
void ForgetApplianceModels();
