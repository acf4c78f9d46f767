#include "tools/common/shared_versions.h"

bool DynamicDrawEngineWithoutFillColors() { return false; }

int32_t StandardTextWithoutBottomGrowth() { return 0; }
