#pragma once
// Switches the numeric locale of the process to one with a decimal comma for
// the lifetime of the guard, back to "C" afterwards. Tests that numbers are
// written and read without regard to the process locale prove nothing in the
// C locale, so they fail when no such locale is installed
// (scripts/install-deps --test makes de_DE.UTF-8).

#include <gtest/gtest.h>

#include <clocale>

class ScopedCommaLocale {
public:
    ScopedCommaLocale()
    {
        const char* set = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
        active_ = set && std::localeconv()->decimal_point[0] == ',';
    }
    ~ScopedCommaLocale() { std::setlocale(LC_NUMERIC, "C"); }
    ScopedCommaLocale(const ScopedCommaLocale&) = delete;
    ScopedCommaLocale& operator=(const ScopedCommaLocale&) = delete;

    ::testing::AssertionResult Active() const
    {
        if (active_)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no locale with a decimal comma (de_DE.UTF-8): run scripts/install-deps --test";
    }

private:
    bool active_ = false;
};
