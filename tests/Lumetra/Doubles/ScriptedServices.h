#pragma once

// Doubles of the dialogs, pickers, web addresses and the app's lifetime: answers
// queued by the test, requests recorded. A dialog answered later (Hold) keeps the
// one-dialog-at-a-time rule of the real service.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "Lumetra/Base/Completion.h"
#include "Lumetra/Base/DialogServices.h"
#include "Lumetra/Base/Services.h"

namespace Lumetra::Testing {

class ScriptedDialogService final : public Base::IDialogService
{
public:
    std::deque<Base::ContentDialogResult> Answers;  // for every dialog but the conflict one
    std::deque<int> ConflictAnswers;                // none queued: closed without a choice (0)
    std::vector<Base::ConflictDialogRequest> ConflictRequests;  // each conflict dialog's methods
    std::vector<std::string> Requests;              // "Notice:title", "Conflict:2 methods", ...
    struct Notice
    {
        std::string Title, Text, Primary;
    };
    std::vector<Notice> Notices;                    // each notice dialog's texts
    bool HoldNext = false;                          // the next dialog stays open until Release()

    Base::Task<Base::ContentDialogResult> ShowUserDefinedWarningAsync(int kind, std::string text) override;
    Base::Task<int> ShowConflictDialogAsync(Base::ConflictDialogRequest request) override;
    Base::Task<Base::ContentDialogResult> ShowPrintProfileDialogAsync(Base::PrintProfileRoute route, int entryId) override;
    Base::Task<Base::ContentDialogResult> ShowNoticeAsync(std::string title, std::string text,
                                                          std::string primary) override;
    Base::Task<> ShowCompanionInstallDialogAsync(std::string printQueueName) override;
    void HideOpenDialog() override;
    // Closes the held dialog with the answer.
    void Release(Base::ContentDialogResult answer);

private:
    Base::Task<Base::ContentDialogResult> Answer(std::string request);
    std::optional<Base::Completion<Base::ContentDialogResult>> m_open;
};

class FakePickerService final : public Base::IPickerService
{
public:
    std::deque<std::optional<std::filesystem::path>> Picks;
    std::vector<Base::FilePickerRequest> FileRequests;
    int FolderRequests = 0;

    Base::Task<std::optional<std::filesystem::path>> PickSingleFileAsync(Base::FilePickerRequest request) override;
    Base::Task<std::optional<std::filesystem::path>> PickSingleFolderAsync(Base::PickerLocation start) override;

private:
    std::optional<std::filesystem::path> Next();
};

class RecordingUriLauncher final : public Base::IUriLauncher
{
public:
    std::vector<std::string> Uris;
    Base::Task<bool> LaunchUriAsync(std::string uri) override;
};

class RecordingAppLifetime final : public Base::IAppLifetime
{
public:
    int Exits = 0;
    void Exit() override { ++Exits; }
};

}  // namespace Lumetra::Testing
