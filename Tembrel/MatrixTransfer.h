#pragma once

// MatrixTransfer, the one class that libtembrel.so exports. One instance edits
// the pages of one document: its owner gives it the document's object factory
// and the job's XpsEditOption once, asks it how the pages group into sheets
// (booklet pairs, N-up sheets, poster tiles), and then has it compose the
// pages sheet by sheet.
//
// Calling order the class relies on:
//   1. construct; SetXPSFactory with the factory of the document being
//      written (the factory must outlive the instance);
//   2. SetXpsEditOption once, before anything else is asked;
//   3. per page or sheet, the queries and the composition;
//   4. destroy the instance before the factory is released.
// One thread uses an instance at a time; it takes no lock.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Tembrel/EditFlags.h"
#include "Tembrel/FontContext.h"
#include "Tembrel/SheetLayout.h"
#include "Tembrel/TembrelExport.h"
#include "Tembrel/XpsEditOption.h"

namespace Platform::Xps {
class Factory;
class FontResource;
class ImageResource;
} // namespace Platform::Xps

namespace Tembrel {

// The header or footer as the engine draws it.
struct HeaderFooterInfo
{
    bool enabled = false;
    std::uint8_t fontStyle = 0; // FontSytle value
    std::uint16_t fontSize = 0; // points
    std::u16string text;
    std::string fontFamily; // the family actually used
    std::uint32_t fontColor = 0;
    std::uint8_t position = 0; // HeaderFooterPosition value
    std::uint32_t backgroundColor = 0;
};

// One watermark as the engine draws it. A record whose isText and isNone are
// both false is a picture watermark.
struct WaterMarkInfo
{
    bool enabled = false;
    std::uint8_t fontStyle = 0; // text watermarks
    std::uint16_t fontSize = 0; // text watermarks, points
    std::u16string text;
    std::string fontFamily; // family actually used (text watermarks)
    std::uint32_t fontColor = 0;
    bool bringToFront = false;
    bool outlineText = false;
    std::int16_t angle = 0;   // degrees
    std::uint8_t originX = 0; // half-percent of the page width
    std::uint8_t originY = 0; // half-percent of the page height
    bool isText = false;
    bool isNone = false;
    double dpiX = 0;
    double dpiY = 0;
    std::uint32_t width = 0;  // picture pixels
    std::uint32_t height = 0; // picture pixels
    std::uint16_t scalingRate = 0;
    std::uint8_t opacityPercent = 0; // 100 minus the transparency
    std::string imageFile;
};

class TEMBREL_API MatrixTransfer
{
  public:
    // The page index that stands for a blank half in a booklet pair.
    static constexpr int BlankBookletPairValue = -1;

    using BookletPagePairs = std::vector<std::vector<std::pair<std::int32_t, std::int32_t>>>;
    // Part name to the font resource made for it; picture path to its image
    // resource. Each resource is shared by every page of the document.
    using FontResourceMap = std::map<std::string, std::shared_ptr<Platform::Xps::FontResource>>;
    using ImageResourceMap = std::map<std::string, std::shared_ptr<Platform::Xps::ImageResource>>;

    MatrixTransfer();
    // An engine that looks fonts up in the given catalogue and locale instead
    // of the system's (tests, and hosts with their own font folder).
    explicit MatrixTransfer(FontContext fontContext);
    ~MatrixTransfer();
    // An instance owns its resource maps and borrows the factory; the system
    // never copies one.
    MatrixTransfer(const MatrixTransfer&) = delete;
    MatrixTransfer& operator=(const MatrixTransfer&) = delete;

    // Keeps the factory without sharing its ownership: the caller keeps it alive.
    void SetXPSFactory(const std::shared_ptr<Platform::Xps::Factory>& factory);
    // Turns the settings record into the edit state. Invalid values switch the
    // part they belong to off (among them N-up counts above the 25 cells a
    // sheet holds and poster sizes above 255); nothing is reported.
    void SetXpsEditOption(const XpsEditOption& option);

    bool IsBooklet() const;
    // Booklet or N-up: the caller collects the pages and composes the sheets
    // at the end of the document.
    bool IsLayout() const;
    bool IsPoster() const;
    // (pages per sheet, number of sheets); (0, 0) when N-up is off.
    std::pair<std::uint32_t, std::uint32_t> GetNUpAreaInfo(std::uint32_t pageCount) const;
    // The sub-booklets of the document, each a list of the 0-based page pairs
    // that share one side of a sheet: the page to edit first, then the page
    // that joins it (BlankBookletPairValue for a blank half).
    BookletPagePairs GetBookletPagePair(std::uint32_t pageCount) const;

  protected:
    HeaderFooterInfo ConvertHeaderFooterInterfaceToEidtorData(const HeaderFooterSettings& settings);
    WaterMarkInfo ConvertWaterMarkInterfaceToEidtorData(const WaterMarkSettings& settings);

    // The geometry of one sheet (or plain page) for the current settings:
    // every cell's matrix and clip, the sheet's clip, transform and marks, the
    // size of the output page. Throws Platform::Xps::XpsError (E_INVALIDARG)
    // when the page size or its printable area cannot be laid out.
    SheetLayout GetSheetLayout(const SheetRequest& request) const;

    FontContext m_fontContext;
    const Platform::Xps::Factory* m_factory = nullptr;
    std::uint32_t m_editFlags = 0;
    ScalingOption m_scaling;
    std::int32_t m_bindingOffset = 0; // micrometres, signed for the two-sided offset
    std::uint32_t m_backgroundColor = 0;
    std::uint8_t m_offsetEdge = 0;       // 0 long edge, 1 short edge
    std::uint8_t m_bookletFromRight = 0; // pages run from the right or bottom edge
    std::uint8_t m_subBookletSheets = 0;
    std::uint8_t m_nUpOrder = 0;   // NUpPageOrder value
    std::uint8_t m_nUpCount = 0;   // 0 when N-up is off
    std::uint8_t m_borderLine = 0; // NUpBorderLine value
    std::uint8_t m_cutOutLines = 0;
    std::uint8_t m_posterSize = 0;   // N of the N x N poster; 0 when off
    std::uint8_t m_quarterTurns = 0; // clockwise, 0 … 3
    std::uint8_t m_evenPageTurn = 0;
    HeaderFooterInfo m_headerFooter;
    WaterMarkInfo m_waterMark;
    WaterMarkInfo m_waterMark1stPage;
    Margin m_margin;
    std::unique_ptr<FontResourceMap> m_fontResources;
    std::unique_ptr<ImageResourceMap> m_imageResources;
};

} // namespace Tembrel
