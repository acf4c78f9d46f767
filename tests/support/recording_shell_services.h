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

    // Button index the next alert answers (default 0, the default button).
    void QueueAlertAnswer(int button) { answers_.push_back(button); }

    const std::vector<RecordedCall>& calls() const { return calls_; }
    const std::vector<AlertRequest>& alerts() const { return alerts_; }
    int CountCalls(std::string_view name) const;
    bool ShowedAlert(std::string_view message) const;
    void Clear();

private:
    std::vector<RecordedCall> calls_;
    std::vector<AlertRequest> alerts_;
    std::deque<int> answers_;
};
