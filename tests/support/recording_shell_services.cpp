/*
 * Stands in for the shell in tests by overriding its virtual calls. Alert and
 * BeginRemovePointSheet first run the base version and then keep the request, so a request stays
 * readable after the call has returned. Alert takes its answers from a queue, first in, first out,
 * and falls back to 0 once that is empty.
 */
#include "tests/support/recording_shell_services.h"

void RecordingShellServices::OnCall(std::string_view name, std::string_view detail)
{
    calls_.push_back({std::string(name), std::string(detail)});
}

int RecordingShellServices::Alert(const AlertRequest& request)
{
    // The base result is ignored, so only queued answers steer the caller.
    ShellServices::Alert(request);
    alerts_.push_back(request);
    if (answers_.empty())
        return 0;
    const int answer = answers_.front();
    answers_.pop_front();
    return answer;
}

void RecordingShellServices::BeginRemovePointSheet(const AlertRequest& request)
{
    ShellServices::BeginRemovePointSheet(request);
    alerts_.push_back(request);
}

int RecordingShellServices::CountCalls(std::string_view name, const void* subject) const
{
    const std::string detail = PointerDetail(subject);
    int count = 0;
    // Matches the bare pointer text, or that text followed by a space and more detail.
    for (const auto& call : calls_)
        count += call.name == name && (call.detail == detail || call.detail.rfind(detail + " ", 0) == 0);
    return count;
}

std::vector<std::string> RecordingShellServices::CallNames(const std::vector<std::string>& leaveOut) const
{
    std::vector<std::string> names;
    for (const auto& call : calls_) {
        bool skip = false;
        for (const auto& name : leaveOut)
            skip = skip || call.name == name;
        if (!skip)
            names.push_back(call.name);
    }
    return names;
}

int RecordingShellServices::CountCalls(std::string_view name) const
{
    int count = 0;
    for (const auto& call : calls_)
        count += call.name == name;
    return count;
}

bool RecordingShellServices::ShowedAlert(std::string_view message) const
{
    for (const auto& alert : alerts_) {
        if (alert.message == message)
            return true;
    }
    return false;
}

void RecordingShellServices::Clear()
{
    calls_.clear();
    alerts_.clear();
    // Answers queued but not yet used are dropped too.
    answers_.clear();
}
