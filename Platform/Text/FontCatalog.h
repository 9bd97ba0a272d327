#pragma once

// The installed font families, as the page-imposition engine and the font
// lists see them: one immutable snapshot of fontconfig's outline faces,
// grouped into families by their typographic family name. Looking a family up
// is exact (ASCII case aside): no substitution, so that a family that is not
// installed is seen as missing and replaced by the caller's own rule. The one
// exception are the Windows default families "Arial", "Times New Roman" and
// "Courier New": where they are missing, the family fontconfig's own alias
// rules bind to them as metric-compatible (Liberation Sans, Serif and Mono
// with fonts-liberation) stands in for them and counts as installed.
// fontconfig and FreeType stay out of this header.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Fonts {

enum class Style
{
    Normal,
    Oblique,
    Italic
};

// Informative only: a face chosen for a heavier or italic request that it does
// not carry itself. Metrics and advances are those of the face as it is.
struct Simulations
{
    bool bold = false;
    bool oblique = false;
};

struct FaceMetrics
{
    std::uint16_t designUnitsPerEm = 0;
    std::uint16_t ascent = 0;  // above the baseline, design units
    std::uint16_t descent = 0; // below the baseline, design units (positive)
    std::int16_t lineGap = 0;
    std::uint16_t capHeight = 0;
    std::uint16_t xHeight = 0;
};

// A face's file: the collection member `index` of `path`.
struct FontFile
{
    std::filesystem::path path;
    std::uint32_t index = 0;
    bool isCollection = false;
};

// A family's names by language ("en", "ja", "zh-cn" as fontconfig gives them),
// the English one first when there is one; never empty.
class LocalizedNames
{
  public:
    struct Entry
    {
        std::string locale;
        std::string name;
    };
    explicit LocalizedNames(std::vector<Entry> entries);

    std::size_t size() const { return m_entries.size(); }
    const std::string& LocaleAt(std::size_t index) const { return m_entries.at(index).locale; }
    const std::string& StringAt(std::size_t index) const { return m_entries.at(index).name; }
    // The entry of a Windows-style locale name ("ja-JP", "en-us", "zh-Hant-TW"):
    // the tag itself, then the Chinese script and region table, then the
    // language subtag; compared without regard to case. Nothing when missing.
    std::optional<std::size_t> Find(std::string_view locale) const;

  private:
    std::vector<Entry> m_entries;
};

class Face;

// One face of a family, as listed (nothing opened yet).
struct FaceEntry
{
    FontFile file;
    std::uint16_t weight = 400; // OpenType weight
    int stretch = 5;            // 1 (ultra-condensed) … 9 (ultra-expanded)
    Style style = Style::Normal;
};

class Family
{
  public:
    Family(LocalizedNames names, std::vector<FaceEntry> faces);

    const LocalizedNames& Names() const { return m_names; }
    std::size_t FaceCount() const { return m_faces.size(); }
    const FaceEntry& FaceAt(std::size_t index) const { return m_faces.at(index); }
    // Face 0 is the face chosen for (400, normal stretch, normal style).
    std::unique_ptr<Face> OpenFace(std::size_t index) const;
    // The nearest face: stretch first, then style, then weight as CSS font
    // matching chooses it. Throws FontError when the face cannot be opened.
    std::unique_ptr<Face> FirstMatchingFace(std::uint16_t weight, int stretch, Style style) const;
    std::size_t FirstMatchingIndex(std::uint16_t weight, int stretch, Style style) const;

  private:
    LocalizedNames m_names;
    std::vector<FaceEntry> m_faces;
};

// Immutable and shared by every thread.
class Catalog
{
  public:
    // The process's one snapshot of the system's fonts, loaded on first use.
    static std::shared_ptr<const Catalog> System();
    // Exactly the fonts of one folder (and its subfolders), without any system
    // configuration: what tests build their catalogue from. fontconfig keeps
    // its scan of the folder in `cache` when one is given.
    static std::shared_ptr<const Catalog> FromDirectory(const std::filesystem::path& fonts,
                                                        const std::filesystem::path& cache = {});
    // The same, with the rules of the given fontconfig configuration files
    // (such as the system's metric aliases) in force.
    static std::shared_ptr<const Catalog> FromDirectory(const std::filesystem::path& fonts,
                                                        const std::filesystem::path& cache,
                                                        const std::vector<std::filesystem::path>& rules);

    // A family that stands in for a missing one under another name.
    struct Alias
    {
        std::string name;
        std::size_t family = 0; // index into the families
    };

    explicit Catalog(std::vector<Family> families, std::vector<Alias> aliases = {});

    std::size_t FamilyCount() const { return m_families.size(); }
    const Family& FamilyAt(std::size_t index) const { return m_families.at(index); }
    // Compared with every name of every family, ignoring ASCII case only;
    // then with the names of the stand-ins (AliasOf).
    const Family* FindFamily(std::string_view name) const;
    // The installed family standing in for a missing default family; nothing
    // for any other name.
    const Family* AliasOf(std::string_view name) const;

  private:
    std::vector<Family> m_families;
    std::vector<Alias> m_aliases;
};

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

} // namespace Platform::Fonts
