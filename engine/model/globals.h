#pragma once
// The engine keeps its state in process-wide globals, as the file formats and
// trackers expect. Every library registers one function that puts its globals
// back to their start-up values, so a test (or a program starting over) can
// reset them all with one call.

#include <utility>

using GlobalsResetFn = void (*)();

// Call from a static initializer in the translation unit that defines the
// globals: static const bool sRegistered = RegisterGlobalsReset(&ResetMyGlobals);
bool RegisterGlobalsReset(GlobalsResetFn fn);

// Runs every registered reset function, in registration order.
void ResetEngineGlobals();

// Sets a global for the lifetime of the guard and restores the previous value
// on every path out of the scope.
template <typename T>
class ScopedGlobal {
public:
    ScopedGlobal(T& global, T value) : global_(global), saved_(std::move(global))
    {
        global_ = std::move(value);
    }
    ~ScopedGlobal() { global_ = std::move(saved_); }
    ScopedGlobal(const ScopedGlobal&) = delete;
    ScopedGlobal& operator=(const ScopedGlobal&) = delete;

private:
    T& global_;
    T saved_;
};
