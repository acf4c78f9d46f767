#pragma once
// The fireplace tool's link state with the host, and its two sections of
// the result file (tools/common/tool_result.h writes the rest).
//
// The fireplace goes back as one root group of subtype 111 whose identifier
// its state record carries too: that pair is how the tool finds the
// fireplace again the next time. The data block keeps the records of the
// fireplaces the host still holds, the current one last.

#include "tools/flarion/fireplace_state.h"

#include <cstdint>
#include <vector>

// What marks a fireplace group in the host's design.
constexpr int32_t kFireplaceGroupSubtype = 111;

struct FirePlugState {
    int16_t floorNumber;     // 1 to 3: the host's first visible, active floor; 0 none
    int32_t planBits;        // the settings' default plan bits, as read
    float centerH;           // where the returned fireplace is centred
    float centerD;
    std::vector<uint32_t> hostFireplaceIDs;  // the fireplace groups of the host's design
    int32_t editedFireplaceID;  // 0 a new fireplace; -1 a new one started in the tool
    float placementAngle;       // degrees
    float placementElevation;   // world units
    std::vector<FireplaceState> storedStates;  // the records of the data block
};

extern FirePlugState gFirePlugState;
// Back to its start: nothing read.
void ClearFirePlugState();

// ---- reading the host's design ----
// The tool's object-section reader (DoReadPlugInObjects): the shared one,
// then every fireplace group read is noted, at any depth, in the order the
// file closed their groups; the first whose first child was selected in the
// host is the one edited, and its centre is where the result goes.
bool FireplaceReadPlugInObjects();
// The tool's data block reader (DoReadPlugInBlackBox): the state records of
// its block. A count beyond what the block's length holds reads only the
// whole records inside the length; a block longer than the data fails.
bool FireplaceReadPlugInBlackBox(int32_t toolID);
// Once the host's design was read: the host floor, plan bits and the edited
// fireplace's place are kept, then the design is emptied and "First Floor"
// made current, shown and active: the fireplace is always built and edited
// there.
void TakeFireplaceDesignFromHost();
// The stored record of the edited fireplace; null when there is none or it
// is damaged (a style outside 1 to 5, a length that is not finite): such a
// record is written back as it came, never edited.
const FireplaceState* StoredEditedFireplace();

// ---- the result ----
// The fireplace as one group on the host floor's layer: rotated by the
// placement angle about its centre, then centred on the placement point;
// 310 first when it replaces a fireplace of the design. Always ends with 500.
void FireplaceWriteObjectsToHub();
// The stored records of fireplaces still in the host's design (not the one
// being replaced), then the current record.
void FireplaceWriteBlackBoxToHub();
