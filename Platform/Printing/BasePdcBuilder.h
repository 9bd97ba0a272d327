#pragma once

// Internal to the base PDC generator: the generator proper, which plans the
// root's items in document order from the printer's attributes. Paper sizes
// are built in BasePdcPaperSizes.cpp, the other features in BasePdcFeatures.cpp.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/Printing/BasePdcAttributeReader.h"
#include "Platform/Printing/BasePdcElements.h"
#include "Platform/Printing/BasePdcNames.h"
#include "Platform/Printing/BasePdcTables.h"

namespace Platform::Printing::BasePdcDetail {

struct MediaDatabaseEntry
{
    bool Fixed = false; // media-size with integer x- and y-dimension
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::optional<std::string> SizeName;
    std::optional<std::int32_t> Margins[4]; // top, bottom, left, right
    bool HasSourceProperties = false;
    bool LongEdgeFirst = false;
};

constexpr std::string_view kSides[4] = {"top", "bottom", "left", "right"};
enum Side
{
    Top = 0,
    Bottom = 1,
    Left = 2,
    Right = 3
};

struct PaperSize
{
    QName Name;
    std::string Display;
    long long Width = 0; // micrometres
    long long Height = 0;
    long long Margins[4] = {0, 0, 0, 0};
    bool Borderless = false;
    bool LongEdgeFirst = false;
};

class Generator
{
  public:
    Generator(const IppAttributeMap& attributes, std::vector<std::string>& notes)
        : m_attributes(attributes), m_read(notes)
    {}

    std::vector<RootItem> Run();

    // The paper sizes of "media-supported" as psk:PageMediaSize offers them,
    // each with its keyword, in attribute order (no fallback size).
    std::vector<std::pair<std::string, PaperSize>> PaperSizes();

  private:
    bool Present(std::string_view name) const
    {
        return AttributeReader::Present(m_attributes, name) != nullptr;
    }

    std::vector<std::string> Strings(std::string_view name) { return m_read.Strings(m_attributes, name); }
    std::vector<std::int32_t> Integers(std::string_view name) { return m_read.Integers(m_attributes, name); }
    std::optional<std::string> FirstString(std::string_view name) { return First(Strings(name)); }
    std::optional<std::int32_t> FirstInteger(std::string_view name) { return First(Integers(name)); }

    // The first member map of the collection attribute (e.g. media-col-default).
    std::optional<IppAttributeMap> FirstCollection(std::string_view name);

    static Element Feature(FeatureDraft& draft, std::string_view prefix, std::string_view local,
                           const std::vector<std::string>& defaultKeys);

    // Options of a keyword attribute, each through the table (and the generic
    // name when `generic`).
    FeatureDraft KeywordFeature(std::string_view attribute, std::span<const Tables::KeywordEntry> table,
                                bool generic);

    FeatureDraft EnumFeature(std::string_view attribute, std::span<const Tables::EnumEntry> table);

    // --- paper sizes -------------------------------------------------------

    void ReadMediaDatabase();

    // Dimensions in hundredths of a millimetre of a size keyword: from the media
    // database, else from libcups' PWG size table and name parser.
    std::optional<std::pair<std::int32_t, std::int32_t>> Dimensions(const std::string& keyword) const;
    static QName PaperSizeName(const std::string& keyword);
    static std::string PaperSizeText(const std::string& keyword, std::int32_t width, std::int32_t height);
    std::optional<PaperSize> MakePaperSize(const std::string& keyword, std::string_view attribute);

    // The margins of a size without a media database entry, from the
    // "media-<side>-margin-supported" lists (hundredths of a millimetre; top,
    // bottom, left, right), read once.
    struct MarginLists
    {
        std::int32_t Normal[4] = {0, 0, 0, 0};
        bool Borderless = false; // every list holds 0
    };
    const MarginLists& SupportedMargins();

    // Width, height, imageable area, and where they apply the borderless area
    // and the feed direction.
    static std::vector<Element> PaperSizeProperties(const PaperSize& size);
    void AddPaperSize(FeatureDraft& draft, const PaperSize& size);
    // The usable sizes of "media-supported", first keyword of an option name
    // first; the media database must have been read.
    std::vector<std::pair<std::string, PaperSize>> MediaSupportedSizes();
    void AddMediaSize(std::vector<RootItem>& items);
    void AddMediaSizeRange(std::vector<RootItem>& items);
    void AddBorderless(std::vector<RootItem>& items);

    // --- media type, sources, bins -----------------------------------------

    std::optional<std::string> MediaColDefaultMember(std::string_view member);
    void AddMediaType(std::vector<RootItem>& items);
    void AddInputBin(std::vector<RootItem>& items);
    void AddOutputBin(std::vector<RootItem>& items);

    // --- colour ------------------------------------------------------------

    void AddColor(std::vector<RootItem>& items);
    void AddRasterTypes(std::vector<RootItem>& items);

    // --- quality and resolution --------------------------------------------

    void AddQuality(std::vector<RootItem>& items);
    static long long ToDpi(std::int32_t value, Ipp::IppResolutionUnit unit);
    static std::string ResolutionLocal(long long x, long long y);
    void AddResolution(std::vector<RootItem>& items);

    // --- orientation, sides, copies, collation -----------------------------

    void AddOrientation(std::vector<RootItem>& items);
    void AddDuplex(std::vector<RootItem>& items);
    void AddCopies(std::vector<RootItem>& items);
    void AddCollate(std::vector<RootItem>& items);

    // --- pages per sheet ---------------------------------------------------

    void AddNUp(std::vector<RootItem>& items);
    void AddPresentationDirection(std::vector<RootItem>& items);

    // --- scaling, page order, stapling, PIN --------------------------------

    void AddScaling(std::vector<RootItem>& items);
    void AddPageOrder(std::vector<RootItem>& items);
    void AddStaple(std::vector<RootItem>& items);
    void AddPasscode(std::vector<RootItem>& items);

    const IppAttributeMap& m_attributes;
    AttributeReader m_read;
    std::vector<MediaDatabaseEntry> m_database;
    std::vector<PaperSize> m_paperSizes;
    std::optional<MarginLists> m_supportedMargins;
};

} // namespace Platform::Printing::BasePdcDetail
