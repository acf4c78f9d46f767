#pragma once
// Membership in the short lists of tool codes, object types and subtypes that
// the tracking rules name.

#include <cstdint>
#include <initializer_list>

inline bool IsOneOf(int32_t value, std::initializer_list<int32_t> values)
{
    for (int32_t v : values) {
        if (v == value)
            return true;
    }
    return false;
}
