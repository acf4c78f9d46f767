#pragma once
// The cabinet settings section: a big-endian length (164, ignored on
// reading), then the 158-byte little-endian cabinet block. The exchange file
// stores the same block after a little-endian length; one field list drives
// every form.

struct CabinetState;
struct Objex;

// Nothing for null.
void DoWriteCabinetState(const CabinetState* state);
// A new record (new), or null when memory runs out or the stream fails
// (StreamReadFailed() is then set); the section is consumed either way. With
// gOpenSymbol the base elevation is the document's working elevation.
CabinetState* DoReadCabinetState();

// The block alone; a null record writes or reads nothing.
void ApplePortWritePaddedCabinetState(const CabinetState* state);
void ApplePortReadPaddedCabinetState(CabinetState* state);

// A cabinet state read after its tag goes to the last object read when that
// is a group that can hold one (becoming a cabinet group at the state's base
// elevation); otherwise it is dropped. Takes ownership of the state.
void ApplyCabinetState(Objex* object, CabinetState* state);
