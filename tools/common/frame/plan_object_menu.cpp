/*
 * Takes the menu rules as their type sets them up and switches three off.
 */
#include "tools/common/frame/plan_object_menu.h"

ObjectContextMenuRules PlanToolObjectContextMenuRules()
{
    ObjectContextMenuRules rules;
    rules.groupStandsForFirstChild = false;
    rules.toolLaunchItems = false;
    rules.professionalItems = false;
    return rules;
}
