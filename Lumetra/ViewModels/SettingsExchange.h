#pragma once

// The settings exchange of the app-information tab: the export writes the
// printer's settings files into one zip archive in a folder the user picks; the
// import checks such an archive and hands its files to the print support
// extension through the folder "Import" of the local folder. QtCore.

#include <QtCore/QString>

#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Lumetra/Base/DelegateCommand.h"
#include "Lumetra/Base/Task.h"
#include "Lumetra/Base/ViewModel/BaseViewModel.h"
#include "Platform/Storage/SettingsArchive.h"

namespace Lumetra::ViewModels {

// The settings files of the exchange, in their fixed order.
namespace SettingsFiles {
inline constexpr const char* UserDefinedSize = "UserDefinedSizeYamlFile.yml";
inline constexpr const char* UserDefinedColor = "UserDefinedColorYamlFile.yml";
inline constexpr const char* WatermarkJP = "WatermarkSampleFileJP.yml";
inline constexpr const char* WatermarkOther = "WatermarkSampleFileOther.yml";
inline constexpr const char* PrintSetting = "PrintSettingYamlFile.yml";
inline constexpr const char* InkjetProfiles = "InkjetPrintProfiles.yml";
inline constexpr const char* ColorLaserProfiles = "ColorLaserPrintProfiles.yml";
inline constexpr const char* MonoLaserProfiles = "MonoLaserPrintProfiles.yml";
inline constexpr const char* WatermarkImageFolder = "WatermarkImage";
} // namespace SettingsFiles

// 1 for an ink-jet printer, 2 for a colour laser, 3 otherwise; and the profile
// file of that kind.
int ExchangeModelFlag();
std::string ExchangeProfileFileName(int modelFlag);

class ExportViewModel : public Base::ViewModel::BaseViewModel
{
    Q_OBJECT
    Q_PROPERTY(QObject* ExportButtonClickCommand READ ExportButtonClickCommand CONSTANT)
    Q_PROPERTY(bool IsExportButtonEnable READ IsExportButtonEnable NOTIFY IsExportButtonEnableChanged)
    Q_PROPERTY(QString ExportButtonText READ ExportButtonText CONSTANT)
    Q_PROPERTY(QString HelpMessage READ HelpMessage CONSTANT)

  public:
    explicit ExportViewModel(QObject* parent = nullptr);

    Base::DelegateCommandBase* ExportButtonClickCommand();
    bool IsExportButtonEnable() const { return m_isExportButtonEnable; }
    void SetIsExportButtonEnable(bool value);
    QString ExportButtonText() const;
    QString HelpMessage() const;

    // Starts the export and returns at once.
    void ExportButtonClick();
    // The whole export; a second one asked for while one runs is ignored.
    Base::Task<> ExportAsync();

    Q_SIGNAL void IsExportButtonEnableChanged();

  private:
    Base::Task<> ShowWarningDialog(int kind, std::string text);
    // Steps 3 to 12: the archive's content gathered and moved into the folder;
    // the archive's full path.
    std::filesystem::path WriteArchive(const std::filesystem::path& pickedFolder);

    Base::DelegateCommand* m_command = nullptr;
    bool m_isExportButtonEnable = false;
    bool m_running = false;
};

class ImportViewModel : public Base::ViewModel::BaseViewModel
{
    Q_OBJECT
    Q_PROPERTY(QObject* ImportButtonClickCommand READ ImportButtonClickCommand CONSTANT)
    Q_PROPERTY(bool IsImportButtonEnable READ IsImportButtonEnable NOTIFY IsImportButtonEnableChanged)
    Q_PROPERTY(QString ImportButtonText READ ImportButtonText CONSTANT)
    Q_PROPERTY(QString HelpMessage READ HelpMessage CONSTANT)

  public:
    explicit ImportViewModel(QObject* parent = nullptr);

    Base::DelegateCommandBase* ImportButtonClickCommand();
    bool IsImportButtonEnable() const { return m_isImportButtonEnable; }
    void SetIsImportButtonEnable(bool value);
    QString ImportButtonText() const;
    QString HelpMessage() const;

    void ImportButtonClick();
    // The whole import; a second one asked for while one runs is ignored.
    Base::Task<> ImportAsync();

    // The check results of one import, filled by the checks from worker threads.
    class CheckResults
    {
      public:
        void AddError(const std::string& key);
        void Accept(const std::string& fileName);
        std::set<std::string> Errors() const;
        std::vector<std::string> Accepted() const;

      private:
        mutable std::mutex m_mutex;
        std::set<std::string> m_errors;
        std::vector<std::string> m_accepted;
    };

    static void CheckUserDefinedSizeYamlFile(const std::filesystem::path& temp, CheckResults& results);
    static void CheckUserDefinedColorYamlFile(const std::filesystem::path& temp, CheckResults& results);
    static void CheckWatermarkFile(const std::filesystem::path& temp, CheckResults& results);
    static void CheckPrintSettingYamlFile(const std::filesystem::path& temp, CheckResults& results, int modelFlag,
                                          const std::string& printerName);
    static void CheckAllPrintProfiles(const std::filesystem::path& temp, CheckResults& results,
                                      const std::string& profileFileName);
    // The texts of the error keys found, in their fixed order, apart by a blank line.
    static std::string CreatErrorMessage(const std::set<std::string>& errors);
    static void UpdateChangeFlagOfUserDefinedSize();

    // The bounds an archive must keep to be unpacked.
    static Platform::Storage::ArchiveLimits& Limits();

    Q_SIGNAL void IsImportButtonEnableChanged();

  private:
    Base::Task<> ShowWarningDialog(int kind, std::string text);
    // Steps 3 to 7; the error message, or none when the files were handed over.
    Base::Task<std::optional<std::string>> ImportFile(std::filesystem::path archive);
    Base::Task<> FinishImport();

    Base::DelegateCommand* m_command = nullptr;
    bool m_isImportButtonEnable = false;
    bool m_running = false;
};

} // namespace Lumetra::ViewModels
