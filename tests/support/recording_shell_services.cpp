#include "tests/support/recording_shell_services.h"

void RecordingShellServices::OnCall(std::string_view name, std::string_view detail)
{
    calls_.push_back({std::string(name), std::string(detail)});
}

int RecordingShellServices::Alert(const AlertRequest& request)
{
    ShellServices::Alert(request);
    alerts_.push_back(request);
    if (answers_.empty())
        return 0;
    const int answer = answers_.front();
    answers_.pop_front();
    return answer;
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
    answers_.clear();
}
