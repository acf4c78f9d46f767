#pragma once
// Shell services for tests: keeps every call and every alert, and answers
// alerts from a scripted list of button choices.

#include "engine/model/shell_services.h"

#include <deque>
#include <string>
#include <vector>

struct RecordedCall {
    std::string name;
    std::string detail;
};

class RecordingShellServices : public ShellServices {
public:
    void OnCall(std::string_view name, std::string_view detail) override;
    int Alert(const AlertRequest& request) override;
    // Kept with the alerts; the sheet's answer comes later, from the test.
    void BeginRemovePointSheet(const AlertRequest& request) override;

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

private:
    std::vector<RecordedCall> calls_;
    std::vector<AlertRequest> alerts_;
    std::deque<int> answers_;
};
