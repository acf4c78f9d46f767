#include "engine/model/replaceable.h"

#include <unordered_map>

namespace {

std::unordered_map<void*, void (*)(void*)>& ReplacedSlots()
{
    static std::unordered_map<void*, void (*)(void*)> slots;
    return slots;
}

}  // namespace

namespace replaceable_detail {

void NoteReplaced(void* slot, void (*restore)(void*)) { ReplacedSlots().emplace(slot, restore); }

}  // namespace replaceable_detail

void RestoreEveryReplacedSlot()
{
    std::unordered_map<void*, void (*)(void*)> slots;
    slots.swap(ReplacedSlots());
    for (const auto& [slot, restore] : slots)
        restore(slot);
}
