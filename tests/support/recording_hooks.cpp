/*
 * Keeps a log of hook calls and alerts so that a test can ask afterwards what the program did.
 * Install makes one recorder current, and the static alert entries, which have no object of their
 * own, reach it through sInstalled. Recording defaults report by OnCall, while alerts are also
 * kept whole, apart from the call log. The count and name queries only read these lists.
 */
#include "tests/support/recording_hooks.h"

RecordingHooks* RecordingHooks::sInstalled = nullptr;

void RecordingHooks::Install()
{
    // The reset has to come first, as it would put the two alert entries below back to their
    // defaults.
    ResetAllHooks();
    SetHookRecorder(this);
    sInstalled = this;
    gShellServices.Alert = &AnswerAlert;
    gShellServices.BeginRemovePointSheet = &KeepSheet;
}

void RecordingHooks::OnCall(std::string_view name, std::string_view detail)
{
    calls_.push_back({std::string(name), std::string(detail)});
}

int RecordingHooks::AnswerAlert(const AlertRequest& request)
{
    // The default's own result is dropped: the queue decides the answer.
    kRecordingShellServices.Alert(request);
    RecordingHooks& self = *sInstalled;
    self.alerts_.push_back(request);
    if (self.answers_.empty())
        return 0;
    const int answer = self.answers_.front();
    self.answers_.pop_front();
    return answer;
}

void RecordingHooks::KeepSheet(const AlertRequest& request)
{
    kRecordingShellServices.BeginRemovePointSheet(request);
    sInstalled->alerts_.push_back(request);
}

int RecordingHooks::CountCalls(std::string_view name, const void* subject) const
{
    const std::string detail = PointerDetail(subject);
    int count = 0;
    // The space after the pointer text keeps a longer pointer that begins alike from matching.
    for (const auto& call : calls_)
        count += call.name == name && (call.detail == detail || call.detail.rfind(detail + " ", 0) == 0);
    return count;
}

std::vector<std::string> RecordingHooks::CallNames(const std::vector<std::string>& leaveOut) const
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

int RecordingHooks::CountCalls(std::string_view name) const
{
    int count = 0;
    for (const auto& call : calls_)
        count += call.name == name;
    return count;
}

bool RecordingHooks::ShowedAlert(std::string_view message) const
{
    for (const auto& alert : alerts_) {
        if (alert.message == message)
            return true;
    }
    return false;
}

void RecordingHooks::Clear()
{
    calls_.clear();
    alerts_.clear();
    answers_.clear();
}
