/*
 * Collects reset functions from the engine's libraries and runs them on request.
 */
#include "engine/model/globals.h"

#include <vector>

namespace {
std::vector<GlobalsResetFn>& ResetFunctions()
{
    // A function-local static is built on first use, so static initializers elsewhere can register
    // in any order.
    static std::vector<GlobalsResetFn> functions;
    return functions;
}
}  // namespace

bool RegisterGlobalsReset(GlobalsResetFn fn)
{
    if (fn)
        ResetFunctions().push_back(fn);
    return true;
}

void ResetEngineGlobals()
{
    for (GlobalsResetFn fn : ResetFunctions())
        fn();
}
