#pragma once
// Functions that a tool program replaces with its own version.
//
// The shared engine calls such a function through a Replaceable slot that holds
// the host's version by default. Each tool program installs its versions in one
// place at start-up (tools/<program>/replacements.cpp), so a reader sees which
// functions a tool changes, and a test can call the host's and a tool's version
// in one process (install, call, Restore or use ScopedReplacement).
//
// The rule for every tool: the engine's and the shell's functions that a tool
// varies are such slots, each listed in its library's slots.h (a test keeps
// the lists complete); a tool never fills a hook table and subclasses a shell
// class only where its design names the subclass. A member function of the
// shell that a tool varies calls a slot that takes the object.

#include <cassert>
#include <utility>

namespace replaceable_detail {
// Books a slot that now holds another version than the host's, with how to
// put it back.
void NoteReplaced(void* slot, void (*restore)(void*));
}  // namespace replaceable_detail

// Puts every slot that was given another version back on the host's version:
// what a bench or test that installed a tool's versions calls when it is
// done, so that whatever runs next starts from the host.
void RestoreEveryReplacedSlot();

template <typename Signature>
class Replaceable;

template <typename R, typename... Args>
class Replaceable<R(Args...)> {
public:
    using Fn = R (*)(Args...);

    constexpr explicit Replaceable(Fn host) : host_(host), current_(host) {}

    // Arguments are moved on, so a slot may take move-only values (ownership).
    R operator()(Args... args) const { return current_(std::forward<Args>(args)...); }

    void Install(Fn replacement)
    {
        current_ = replacement ? replacement : host_;
        if (current_ != host_)
            replaceable_detail::NoteReplaced(this, [](void* slot) { static_cast<Replaceable*>(slot)->Restore(); });
    }
    void Restore() { current_ = host_; }
    bool IsReplaced() const { return current_ != host_; }
    Fn Host() const { return host_; }
    Fn Current() const { return current_; }

private:
    Fn host_;
    Fn current_;
};

template <typename Signature>
class ScopedReplacement {
public:
    using Fn = typename Replaceable<Signature>::Fn;
    ScopedReplacement(Replaceable<Signature>& slot, Fn replacement)
        : slot_(slot), saved_(slot.Current())
    {
        slot_.Install(replacement);
    }
    ~ScopedReplacement() { slot_.Install(saved_); }
    ScopedReplacement(const ScopedReplacement&) = delete;
    ScopedReplacement& operator=(const ScopedReplacement&) = delete;

private:
    Replaceable<Signature>& slot_;
    Fn saved_;
};
