#include "tools/common/shared_versions.h"

bool DynamicDrawEngineWithoutFillColors() { return false; }

int32_t StandardTextWithoutBottomGrowth() { return 0; }

OptionalPath ToolLocalDomainAuxletPath()
{
    const OptionalPath root = LocalDomainApplicationSupportPath();
    if (!root)
        return std::nullopt;
    return *root + "/" + kMakerFolder + "/Plugins";
}
