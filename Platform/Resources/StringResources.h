#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform::Resources {

// The app's string resources: one YAML file per language, "<tag>.yml" in one
// folder (Strings/ of the package's assets), each a mapping from map name to
// a mapping from key to text. Keys may hold "/" ("Plain/Ink"). A text is
// addressed by map and key; a lookup tries, key by key, the language's own
// table, the table of its primary subtag ("ja" for "ja-JP") and last the
// "en-US" table (LanguageFallbackChain), and the first table that has the key
// gives its text, an empty one included.
//
// Each table is read once, on its first use, and kept for the life of the
// object. A table that is missing, cannot be read or is not a mapping of
// mappings of texts counts as empty, after one log record naming the file and
// the reason. Lookups are safe from any thread.
class StringResources
{
  public:
    explicit StringResources(std::filesystem::path folder);

    StringResources(const StringResources&) = delete;
    StringResources& operator=(const StringResources&) = delete;

    // The app's resources: <package folder>/Assets/Strings, made on the first
    // call and shared by the whole process.
    static std::shared_ptr<StringResources> ForPackage();

    // <package folder>/Assets/Strings of the package folder as it is now.
    static std::filesystem::path PackageStringsFolder();

    const std::filesystem::path& Folder() const { return m_folder; }

    // The text of map/key in the language (a tag or a ";" list of tags);
    // nothing when no table of the fallback chain has the key.
    std::optional<std::string> GetString(std::string_view map, std::string_view key,
                                         std::string_view language) const;

    // Every map/key of one language's own table (no fallback), sorted; empty
    // when the table is missing or does not read.
    std::vector<std::pair<std::string, std::string>> Identifiers(std::string_view tag) const;

  private:
    using Table = std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>>;

    // The table of a well-formed tag, read on first use; null when it is
    // missing or does not read.
    const Table* TableOf(const std::string& tag) const;
    std::optional<Table> Load(const std::string& tag) const;

    std::filesystem::path m_folder;
    mutable std::mutex m_mutex;
    // Entries are never removed: std::map keeps each table at a fixed address.
    mutable std::map<std::string, std::optional<Table>> m_tables;
};

} // namespace Platform::Resources
