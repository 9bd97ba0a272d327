/*
 * Builds paper-size records, reads records back from YAML files and prepares a data folder to run
 * against. A test fills a record with PaperItem and SizeFile, lets the code under test work in the
 * folders of an ImportFolders object, then compares what ReadRecord and PrintingLog find there.
 * The log levels belong to a process-wide object, so ImportFolders puts them back when it goes.
 */
#pragma once

// Records and files of the import check and user-size upkeep tests.

#include <filesystem>
#include <ostream>
#include <string>

#include "Tasks/Shared/DebugUtil.h"
#include "Tasks/Shared/ScopedDataHome.h"
#include "Tasks/Shared/YamlRecords.h"
#include "Tasks/Shared/YamlSerialization.h"
#include "common/TestEnvironment.h"

namespace Tasks::Shared {

// Failure messages show the record as its file would hold it.
inline void PrintTo(const UserDefinedSizeYamlFile& record, std::ostream* out)
{
    *out << "\n" << SerializeYaml(record);
}

} // namespace Tasks::Shared

namespace Lumetra::Testing {

// Unit and height are the same for every item, so two items differ just in the four arguments.
inline Tasks::Shared::UserDefinedPaperYamlItem PaperItem(const char* title, double widthMm, int32_t isChange,
                                                         const char* optionName)
{
    Tasks::Shared::UserDefinedPaperYamlItem item;
    item.Title = title;
    item.Unit = "mm";
    item.WidthMm = widthMm;
    item.HeightMm = 200;
    item.IsChange = isChange;
    item.OptionName = optionName;
    return item;
}

inline Tasks::Shared::UserDefinedSizeYamlFile
SizeFile(std::vector<Tasks::Shared::UserDefinedPaperYamlItem> paper,
         Tasks::Shared::YamlIntegerMap updatePrint, int32_t count)
{
    Tasks::Shared::UserDefinedSizeYamlFile record;
    record.Paper = std::move(paper);
    record.UpdatePrint = std::move(updatePrint);
    record.CustomDefinedPaperSizeCount = count;
    return record;
}

template <typename Record> Record ReadRecord(const std::filesystem::path& path)
{
    auto record = Tasks::Shared::DeserializeYaml<Record>(ReadFile(path));
    EXPECT_TRUE(record) << path;
    // A failed parse is already recorded above without ending the test; the empty record keeps an
    // empty optional from being dereferenced.
    return record ? *record : Record{};
}

// A data folder of its own with the "Import" and "yaml" folders, and the
// printing log switched on.
class ImportFolders
{
  public:
    ImportFolders()
    {
        auto& levels = Tasks::Shared::DebugUtil::GetInstance().LogLevelList();
        // The levels are copied before the next line changes them through the reference; the other
        // order would save the changed level.
        m_savedLevels = levels;
        levels[Tasks::Shared::LogName::PRINTING] = Tasks::Shared::LogLevel::EXPORT_LOGFILE;
        std::filesystem::create_directories(m_home.LogsFolder());
        std::filesystem::create_directories(Import());
        std::filesystem::create_directories(Yaml());
    }
    // Runs before the members are destroyed, so m_savedLevels is still whole here.
    ~ImportFolders() { Tasks::Shared::DebugUtil::GetInstance().SetLogLevelList(m_savedLevels); }

    std::filesystem::path Import() const { return m_home.LocalFolder() / "Import"; }
    std::filesystem::path Yaml() const { return m_home.LocalFolder() / "yaml"; }
    std::string PrintingLog() const { return ReadFile(m_home.LogsFolder() / "PrintingLog.txt"); }

  private:
    ScopedDataHome m_home;
    Tasks::Shared::DebugUtil::LogLevelMap m_savedLevels;
};

} // namespace Lumetra::Testing
