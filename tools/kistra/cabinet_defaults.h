#pragma once
// The defaults the wizard starts a unit from: SetCabinetDefaults fills
// WizardCabinet by kind and appliance code, from the imperial table in an
// imperial document and from the metric one (centimetres stored as inches)
// otherwise. It never sets the kind or the appliance code.

#include <cstdint>

void SetCabinetDefaults(int32_t kind, int32_t applianceCode);
