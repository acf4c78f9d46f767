#pragma once
// How the engine reaches the layers above it.
//
// Each layer that answers the engine has one table of function pointers, in
// the model where its callers can see it: the window system (ShellServices),
// the 3D construction (ConstructionHooks), the renderer (RenderHooks), the
// tracking tools (TrackingHooks), the content library (LibraryHooks), the
// plan view (PlanViewHooks) and the file formats (FileFormatHooks: undo). A table is filled entry by entry at start-up by
// the library that builds each function, so one table may be filled by
// several libraries and no layer forwards calls back down. Until an entry is
// filled it holds a recording default: it reports its name and arguments to
// the installed HookRecorder (if any) and answers "nothing done", so engine
// tests run before the layer exists and count calls by name.
//
// Tool programs never change a hook: they replace functions through
// Replaceable slots (replaceable.h).

#include <string>
#include <string_view>

// Receives the calls that reach a recording default.
class HookRecorder {
public:
    virtual ~HookRecorder() = default;
    virtual void OnCall(std::string_view name, std::string_view detail) = 0;
};

// The recorder in force, or none (null).
void SetHookRecorder(HookRecorder* recorder);
HookRecorder* CurrentHookRecorder();

// What every recording default does: tell the recorder, if there is one.
void RecordHookCall(std::string_view name, std::string_view detail = {});

// The detail text the recording defaults keep for an object or record argument.
std::string PointerDetail(const void* p);

// Puts every entry of every table back to its recording default.
void ResetAllHooks();

// Fills one entry for the lifetime of the guard.
template <typename Fn>
class ScopedHook {
public:
    ScopedHook(Fn& entry, Fn replacement) : entry_(entry), saved_(entry) { entry_ = replacement; }
    ~ScopedHook() { entry_ = saved_; }
    ScopedHook(const ScopedHook&) = delete;
    ScopedHook& operator=(const ScopedHook&) = delete;

private:
    Fn& entry_;
    Fn saved_;
};
