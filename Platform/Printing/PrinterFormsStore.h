#pragma once

// The platform's printer forms: the named paper sizes a printer knows beside
// its media list. Printers keep no forms of their own here, so the app keeps
// them in <data root>/Platform/printers/<name>/forms.txt, beside the
// capabilities store (CapabilitiesStore::PrinterFolder): one UTF-8 form name
// per line, each followed by a line feed. The extension host writes a
// printer's forms after each capabilities update, the printer accessor lists
// them and the Launcher deletes the forms of removed user-defined sizes.
//
// Every change runs under an exclusive lock of the printer's ".forms.lock" and
// replaces the file through a temporary file of a unique name renamed over
// it, so changes of several processes never lose one another's forms, and a
// reader sees the old or the new list, never a half-written one.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Printing {

class PrinterFormsStore
{
  public:
    // What the forms file holds. A damaged file (bytes that are not UTF-8, a
    // NUL byte, a carriage return) reads as no forms; `damage` then says why.
    struct Content
    {
        std::vector<std::string> names; // in the stored order
        std::string damage;             // empty when the file is usable or missing
    };

    // Opens the forms of a known printer: one whose folder exists. Empty when
    // there is no such printer (also for a name that cannot name a printer
    // folder, such as "" or ".."). Throws std::filesystem::filesystem_error
    // when the folder is there but cannot be opened.
    static std::optional<PrinterFormsStore> Open(std::string_view printerName);

    // Throws std::invalid_argument naming the problem when `formName` cannot
    // be stored: empty, holding a line break (line feed or carriage return)
    // or a NUL byte, or not UTF-8.
    static void CheckFormName(std::string_view formName);

    PrinterFormsStore(PrinterFormsStore&& other) noexcept;
    PrinterFormsStore& operator=(PrinterFormsStore&& other) noexcept;
    PrinterFormsStore(const PrinterFormsStore&) = delete;
    PrinterFormsStore& operator=(const PrinterFormsStore&) = delete;
    ~PrinterFormsStore();

    const std::filesystem::path& FormsFile() const { return m_formsFile; }

    // The stored forms. A missing file holds no forms; a damaged one is
    // logged, left as it is and holds no forms. Throws
    // std::filesystem::filesystem_error when the file cannot be read.
    Content Read() const;
    std::vector<std::string> List() const { return Read().names; }

    // Adds a form at the end; false when a form of that name (compared byte
    // for byte) is there already. A refused name throws std::invalid_argument
    // (see CheckFormName); a damaged file is not overwritten: the add throws
    // std::runtime_error.
    bool Add(std::string_view formName);

    // Removes the form; false when the printer has no form of that name (a
    // damaged file has none and stays as it is).
    bool Delete(std::string_view formName);

    // Makes `formNames` the printer's forms, in their order; a repeated name
    // is stored once, at its first place. A damaged file is replaced. When a
    // name is refused nothing is stored (std::invalid_argument).
    void ReplaceAll(const std::vector<std::string>& formNames);

  private:
    PrinterFormsStore(std::filesystem::path folder, int folderDescriptor);
    void Write(const std::vector<std::string>& names) const;

    std::filesystem::path m_folder;
    std::filesystem::path m_formsFile;
    // The printer's folder, held open while the store is: the forms are read
    // through it, so an open store reads the printer it was opened for.
    int m_folderDescriptor = -1;
};

} // namespace Platform::Printing
