// The user's own profiles: adding the current settings as a profile, renaming,
// deleting, ticking, and the list's queries. Every change of the profile file
// reads it, changes it and writes it whole under the file's update lock; a file
// that does not read (missing or damaged, logged by the YAML store) counts as
// holding no profile.

#include <algorithm>
#include <stdexcept>

#include "Lumetra/Base/IScheduler.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/PrintProfiles.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/Models/YamlFileUiUtil.h"

namespace Lumetra::Models {

namespace {

using Tasks::Shared::LogName;
using Tasks::Shared::YamlFileUtil;

// User profiles of a family's file have identifiers above its presets'.
std::int32_t UserProfileBaseID()
{
    auto& ticket = PrintTicket::GetInstance();
    return ticket.IsInkModel() ? 105 : ticket.IsColorModel() ? 208 : 318;
}

} // namespace

void PrintProfiles::AddPrintProfileYaml(const std::string& title, const std::string& icon,
                                        const std::string& path)
{
    Base::LogUi("PrintProfiles.AddPrintProfileYaml", "start");
    PrintProfileYamlItem record;
    {
        // The lock spans the read, the change and the write, so another writer that takes the same
        // lock cannot slip in between and have its record lost. It is released before the list is
        // touched.
        YamlFileUtil::UpdateLock lock(LogName::USERINTERFACE, path);
        auto file = YamlFileUiUtil::GetYamlContentFromPath<PrintProfileYamlFile>(path);
        if (!file) {
            file.emplace();
        }
        if (!file->PrintProfileInfos) {
            file->PrintProfileInfos.emplace();
        }
        // The new identifier is one above the highest found in the file, or above the base if that
        // is higher. With records 301 and 320 in the file the new one gets 321, so it never
        // repeats an identifier already stored there.
        std::int32_t id = UserProfileBaseID();
        for (const auto& profile : *file->PrintProfileInfos) {
            id = std::max(id, profile.PresetID);
        }
        record.PresetID = id + 1;
        // The empty LangKey is what marks a record as the user's own. InitPrintProfilesList then
        // takes the title from the record and skips the region, version and printer tests, and
        // GetUserProfileNum counts it.
        record.LangKey = "";
        record.Title = title;
        record.Icon = icon;
        record.Region = "JPother";
        record.DeleteFlag = 1;
        record.MinKvxVersion = "";
        record.SettingInfos = MakeUserProfileSettingInfos();
        file->PrintProfileInfos->push_back(record);
        // The store replaces the file in one step: there is no moment without it.
        YamlFileUiUtil::SaveYamlContentFromPath(path, *file);
    }
    // This is reached only once the save has returned; an exception from it leaves the list as it
    // was. The others are unticked first because the new entry goes in already ticked.
    for (const auto& entry : PrintProfilesList) {
        entry->ChangeCheckedProperty(false);
    }
    // The new entry takes over the first entry's widths so that its button matches those on show;
    // an empty list leaves them unset.
    std::optional<std::vector<double>> widths;
    if (!PrintProfilesList.empty()) {
        widths = PrintProfilesList[0]->Widths();
    }
    // Position 1 is just behind the manual entry, where a reload would also put the newest record.
    // On an empty list the minimum gives 0, which keeps the insertion in range.
    PrintProfilesList.Insert(
        std::min<std::size_t>(1, PrintProfilesList.size()),
        MakeEntry(record.PresetID, icon, title, true, false, true, record, widths, true));
    Base::LogUi("PrintProfiles.AddPrintProfileYaml", "end");
}

void PrintProfiles::EditPrintProfileYaml(std::int32_t id, const std::string& title, const std::string& icon,
                                         const std::string& path)
{
    {
        YamlFileUtil::UpdateLock lock(LogName::USERINTERFACE, path);
        auto file = YamlFileUiUtil::GetYamlContentFromPath<PrintProfileYamlFile>(path);
        if (!file) {
            // With no readable file nothing is written and the list keeps its old title and icon,
            // so both sides stay in step.
            return;
        }
        if (file->PrintProfileInfos) {
            for (auto& profile : *file->PrintProfileInfos) {
                if (profile.PresetID == id) {
                    profile.Title = title;
                    profile.Icon = icon;
                }
            }
        }
        YamlFileUiUtil::SaveYamlContentFromPath(path, *file);
    }
    for (const auto& entry : PrintProfilesList) {
        if (entry->ID == id) {
            entry->ChangetitleProperty(title);
            entry->ChangeIconProperty(icon);
        }
    }
}

// Removes the first record with this identifier from the file, then the matching entry from the
// list. An identifier found in neither changes nothing, though the file is still written.
void PrintProfiles::DeletePrintProfileYaml(std::int32_t id, const std::string& path)
{
    {
        YamlFileUtil::UpdateLock lock(LogName::USERINTERFACE, path);
        auto file = YamlFileUiUtil::GetYamlContentFromPath<PrintProfileYamlFile>(path);
        if (!file) {
            return;
        }
        if (file->PrintProfileInfos) {
            auto& profiles = *file->PrintProfileInfos;
            const auto found = std::find_if(profiles.begin(), profiles.end(),
                                            [id](const auto& profile) { return profile.PresetID == id; });
            if (found != profiles.end()) {
                profiles.erase(found);
            }
        }
        YamlFileUiUtil::SaveYamlContentFromPath(path, *file);
    }
    for (std::size_t i = 0; i < PrintProfilesList.size(); ++i) {
        const auto entry = PrintProfilesList[i];
        if (entry->ID != id) {
            continue;
        }
        // The tick moves to the front entry before the removal, so deleting the ticked profile
        // does not leave the list without a selection.
        if (entry->IsChecked()) {
            PrintProfilesList[0]->ChangeCheckedProperty(true);
        }
        PrintProfilesList.RemoveAt(i);
        // The loop must end here, since the removal shifts the later entries down by one.
        break;
    }
}

// Ticks the entry with this identifier and unticks the rest; an unknown identifier leaves nothing
// ticked. Only the manual entry goes on to merge the print ticket, and the list is returned after
// that merge has finished.
Base::Task<std::vector<PrintProfiles::Entry>> PrintProfiles::ChangeCheckedItemAsync(std::int32_t id)
{
    for (const auto& entry : PrintProfilesList) {
        entry->ChangeCheckedProperty(entry->ID == id);
    }
    if (id == GetManualItemID()) {
        SettingID = id;
        auto& ticket = PrintTicket::GetInstance();
        ticket.IsProfileMerge = true;
        // A scheduler set on this object takes precedence over the registered service. With
        // neither, the merge is skipped, but SettingID and the merge flag stay set.
        auto* scheduler =
            MergeScheduler ? MergeScheduler : ServiceLocator::Instance().GetService<Base::IScheduler>();
        if (scheduler) {
            co_await ticket.MergePrintTicketAsync(*scheduler);
        }
    }
    co_return PrintProfilesList.Items();
}

std::int32_t PrintProfiles::GetSelectedItemID() const
{
    for (const auto& entry : PrintProfilesList) {
        if (entry->IsChecked()) {
            return entry->ID;
        }
    }
    return -1;
}

std::int32_t PrintProfiles::GetManualItemID() const
{
    for (const auto& entry : PrintProfilesList) {
        if (entry->IsManualSetting()) {
            return entry->ID;
        }
    }
    return -1;
}

// The reference points into the list's entry, so it must not be kept beyond that entry's life, for
// instance across a reload of the list. An unknown identifier throws instead of giving an empty
// record.
const PrintProfileYamlItem& PrintProfiles::GetPrintProfileYaml(std::int32_t id) const
{
    for (const auto& entry : PrintProfilesList) {
        if (entry->ID == id) {
            return entry->PrintProfileInfo;
        }
    }
    throw std::out_of_range("PrintProfiles: no profile " + std::to_string(id));
}

std::int32_t PrintProfiles::GetUserProfileNum() const
{
    return static_cast<std::int32_t>(
        std::count_if(PrintProfilesList.begin(), PrintProfilesList.end(), [](const auto& e) {
            // The manual entry has to be ruled out by its flag, because its record is a default
            // one with no title key of its own to tell it from a user profile.
            return !e->IsManualSetting() && e->PrintProfileInfo.LangKey.value_or("").empty();
        }));
}

} // namespace Lumetra::Models
