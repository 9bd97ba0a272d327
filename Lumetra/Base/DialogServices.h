#pragma once

// Dialogs and pickers as models and view models ask for them: typed requests with
// plain data, answered through a Task. One dialog is open at a time: a dialog
// asked for while one is open fails with DialogAlreadyOpenError. Qt-free.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Lumetra/Base/Task.h"

namespace Lumetra::Base {

enum class ContentDialogResult
{
    None = 0,
    Primary = 1,
    Secondary = 2,
};

// One way to resolve a conflict, as the conflict dialog lists it.
struct ResolverMethod
{
    int ID = 0;
    std::string FeatureName;
    std::string OptionName;
    std::string DisplayName;
    std::string Complement;
    std::vector<std::pair<std::string, std::vector<std::string>>> ResolvedFeatures;  // shown
    std::vector<std::pair<std::string, std::string>> ResolvedFeaturesSource;         // used to resolve
    bool IsChecked = false;  // the choice the dialog starts with

    // The display name, with the complement on a line of its own when there is one.
    std::string DisplayNameAndComplement() const
    {
        return Complement.empty() ? DisplayName : DisplayName + "\n" + Complement;
    }
};

struct ConflictDialogRequest
{
    std::vector<ResolverMethod> Methods;
};

enum class PrintProfileRoute
{
    Add,
    Edit,
};

struct DialogAlreadyOpenError : std::logic_error
{
    DialogAlreadyOpenError() : std::logic_error("Only a single ContentDialog can be open at any time") {}
};

class IDialogService
{
public:
    virtual ~IDialogService() = default;
    // The confirmation dialog; `kind` is a UserDefinedWarningKind
    // (Lumetra/Base/UserDefinedWarningKind.h), which selects the texts and
    // buttons. Primary when its primary button closed it.
    virtual Task<ContentDialogResult> ShowUserDefinedWarningAsync(int kind, std::string text) = 0;
    // The chosen method's ID; 0 when the dialog is closed without a choice.
    virtual Task<int> ShowConflictDialogAsync(ConflictDialogRequest request) = 0;
    virtual Task<ContentDialogResult> ShowPrintProfileDialogAsync(PrintProfileRoute route, int entryId) = 0;
    virtual Task<ContentDialogResult> ShowNoticeAsync(std::string title, std::string text, std::string primary) = 0;
    // The companion-app promotion for the printer of the print queue; done
    // when the dialog has closed.
    virtual Task<> ShowCompanionInstallDialogAsync(std::string printQueueName) = 0;
    virtual void HideOpenDialog() = 0;
};

enum class PickerLocation
{
    PicturesLibrary,
    DocumentsLibrary,
};

struct FilePickerRequest
{
    PickerLocation Start = PickerLocation::PicturesLibrary;
    std::vector<std::string> FileTypes;  // ".png", ".jpg", ...
    bool ThumbnailView = false;          // a hint the desktop's dialog may ignore
};

// A picked path is the user's choice: callers copy from it and never build paths
// from its parts beyond its extension. Nothing when the user cancelled.
class IPickerService
{
public:
    virtual ~IPickerService() = default;
    virtual Task<std::optional<std::filesystem::path>> PickSingleFileAsync(FilePickerRequest request) = 0;
    virtual Task<std::optional<std::filesystem::path>> PickSingleFolderAsync(PickerLocation start) = 0;
};

}  // namespace Lumetra::Base
