#pragma once
// One recorder for every hook table: keeps every call that reaches a recording
// default and every alert, and answers alerts from a scripted list of button
// choices. A test that needs an answer from some layer derives from it and
// fills that entry in Install.

#include "engine/model/hooks.h"
#include "engine/model/shell_services.h"

#include <deque>
#include <string>
#include <vector>

struct RecordedCall {
    std::string name;
    std::string detail;
};

class RecordingHooks : public HookRecorder {
public:
    // Puts every entry back to its recording default, makes this the recorder,
    // and fills the alert entries with this recorder's answers.
    virtual void Install();

    void OnCall(std::string_view name, std::string_view detail) override;

    // Button index the next alert answers (default 0, the default button).
    void QueueAlertAnswer(int button) { answers_.push_back(button); }

    const std::vector<RecordedCall>& calls() const { return calls_; }
    const std::vector<AlertRequest>& alerts() const { return alerts_; }
    int CountCalls(std::string_view name) const;
    // Calls of that name whose argument was the given object or record.
    int CountCalls(std::string_view name, const void* subject) const;
    // Names of the calls, in order, leaving out the given ones.
    std::vector<std::string> CallNames(const std::vector<std::string>& leaveOut = {}) const;
    bool ShowedAlert(std::string_view message) const;
    void Clear();

protected:
    // The installed recorder, for the entries a derived recorder fills.
    template <typename Recorder>
    static Recorder& Installed()
    {
        return static_cast<Recorder&>(*sInstalled);
    }

private:
    static int AnswerAlert(const AlertRequest& request);
    // Kept with the alerts; the sheet's answer comes later, from the test.
    static void KeepSheet(const AlertRequest& request);

    static RecordingHooks* sInstalled;
    std::vector<RecordedCall> calls_;
    std::vector<AlertRequest> alerts_;
    std::deque<int> answers_;
};
