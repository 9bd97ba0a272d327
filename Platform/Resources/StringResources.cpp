/*
 * Finds texts by map, key and language in YAML tables that are loaded on demand. GetString walks
 * the fallback chain and asks TableOf for each tag; TableOf calls Load the first time and caches
 * the outcome, a failure included. The mutex covers the cache only, and callers read the returned
 * table after it is released. That holds because a cached table is neither changed nor removed
 * while the object lives.
 */
#include "Platform/Resources/StringResources.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include <yaml-cpp/yaml.h>

#include "Platform/Diagnostics/PlatformLog.h"
#include "Platform/Resources/LanguageTag.h"
#include "Platform/Storage/AppData.h"

namespace Platform::Resources {
namespace {

constexpr const char* kLoadFunction = "StringResources.Load";

// The node's mark puts the line and column into the exception's text, which Load writes to the
// log.
[[noreturn]] void Malformed(const YAML::Node& node, const std::string& what)
{
    throw YAML::Exception(node.Mark(), what);
}

std::string ReadWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot open the file");
    }
    // Stream buffer iterators copy the bytes as they are, white space included. The extra
    // parentheses keep the line from being parsed as a function declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        throw std::runtime_error("cannot read the file");
    }
    return bytes;
}

} // namespace

StringResources::StringResources(std::filesystem::path folder) : m_folder(std::move(folder)) {}

std::shared_ptr<StringResources> StringResources::ForPackage()
{
    // A static local is initialised once even when threads race here. The folder is fixed at that
    // moment, so later changes to the environment do not move it.
    static const std::shared_ptr<StringResources> resources =
        std::make_shared<StringResources>(PackageStringsFolder());
    return resources;
}

std::filesystem::path StringResources::PackageStringsFolder()
{
    return Storage::AppData::PackageFolder() / "Assets" / "Strings";
}

std::optional<std::string> StringResources::GetString(std::string_view map, std::string_view key,
                                                      std::string_view language) const
{
    for (const std::string& tag : LanguageFallbackChain(language)) {
        const Table* table = TableOf(tag);
        if (table == nullptr) {
            continue;
        }
        // The maps compare with std::less<>, so a string_view is looked up without building a
        // std::string.
        const auto keys = table->find(map);
        if (keys == table->end()) {
            continue;
        }
        if (const auto text = keys->second.find(key); text != keys->second.end()) {
            return text->second;
        }
    }
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> StringResources::Identifiers(std::string_view tag) const
{
    std::vector<std::pair<std::string, std::string>> identifiers;
    // No fallback chain runs here, so the tag is checked on the spot: TableOf needs the canonical
    // form both as cache key and as file name.
    const auto canonical = CanonicalLanguageTag(tag);
    const Table* table = canonical ? TableOf(*canonical) : nullptr;
    if (table != nullptr) {
        for (const auto& [map, keys] : *table) {
            for (const auto& entry : keys) {
                identifiers.emplace_back(map, entry.first);
            }
        }
    }
    return identifiers;
}

const StringResources::Table* StringResources::TableOf(const std::string& tag) const
{
    // Held during the load too, so threads asking for the same new table read its file once and
    // the later ones wait.
    std::lock_guard guard(m_mutex);
    auto found = m_tables.find(tag);
    if (found == m_tables.end()) {
        // An empty optional is stored as well, so a table that failed is not read or logged again.
        found = m_tables.emplace(tag, Load(tag)).first;
    }
    return found->second ? &*found->second : nullptr;
}

std::optional<StringResources::Table> StringResources::Load(const std::string& tag) const
{
    // Only well-formed tags reach this point (LanguageFallbackChain), so the
    // name never leaves the folder.
    const std::filesystem::path path = Storage::ConfinedPath(m_folder, tag + ".yml");
    // With an error code the check does not throw; a path that cannot be examined counts as no
    // table.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        PlatformLog(kLoadFunction, "no string table " + path.string());
        return std::nullopt;
    }
    try {
        const YAML::Node root = YAML::Load(ReadWholeFile(path));
        Table table;
        // An empty file has a null root and gives a valid table without entries, not a failure.
        if (root.IsNull()) {
            return table;
        }
        if (!root.IsMap()) {
            Malformed(root, "expected a mapping from map names to keys");
        }
        for (const auto& map : root) {
            auto& keys = table[map.first.Scalar()];
            if (map.second.IsNull()) {
                continue;
            }
            if (!map.second.IsMap()) {
                Malformed(map.second,
                          "map '" + map.first.Scalar() + "': expected a mapping from keys to texts");
            }
            for (const auto& entry : map.second) {
                if (!entry.second.IsScalar() && !entry.second.IsNull()) {
                    Malformed(entry.second,
                              "'" + map.first.Scalar() + "/" + entry.first.Scalar() + "': expected a text");
                }
                // A null value becomes an empty text, so the key counts as found and ends the
                // fallback. A key that comes up again replaces the earlier text.
                keys.insert_or_assign(entry.first.Scalar(),
                                      entry.second.IsNull() ? "" : entry.second.Scalar());
            }
        }
        return table;
    } catch (const std::exception& e) {
        // Read errors, YAML syntax errors and wrong shapes all end here, so one bad entry drops
        // the whole table.
        PlatformLog(kLoadFunction, "string table " + path.string() + " not used: " + e.what());
        return std::nullopt;
    }
}

} // namespace Platform::Resources
