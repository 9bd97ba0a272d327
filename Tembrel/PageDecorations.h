#pragma once

// Where the page composition hands a source page to the drawing of its
// watermark and its header or footer. The composition decides which record
// goes onto which page and into which visuals; an implementation of this
// interface measures and draws (text through the embedded font subsets,
// pictures through the document's image resources). Without one, nothing is
// drawn and the pages are composed as they are.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Xps/XpsError.h"
#include "Platform/Xps/XpsIo.h"
#include "Platform/Xps/XpsTypes.h"
#include "Tembrel/LayoutMatrix.h"

namespace Platform::Xps {
class Factory;
class FontResource;
class ImageResource;
class Visual;
template <class T> class Collection;
} // namespace Platform::Xps

namespace Tembrel {

struct HeaderFooterInfo;
struct WaterMarkInfo;

// Slots of the font streams the composition is given: the subsets of the
// header and footer, of the watermark of all pages and of the first-page
// watermark. A slot is null when its decoration has no font.
inline constexpr std::size_t HeaderFooterFontSlot = 0;
inline constexpr std::size_t WatermarkFontSlot = 1;
inline constexpr std::size_t FirstPageWatermarkFontSlot = 2;

// Which of the two watermark records is drawn: its font part is tagged "WM"
// (all pages, slot 1) or "WM1" (first page, slot 2).
enum class WatermarkRecord
{
    AllPages,
    FirstPage
};

// One page to draw on: its own size and the visuals the drawing is appended to.
struct DecorationTarget
{
    Platform::Xps::Size pageSize;
    Platform::Xps::Collection<Platform::Xps::Visual>* visuals = nullptr;
};

// What a decoration draws with, for one composition call. The maps are the
// engine's, so each font part and each picture becomes one resource per
// document.
struct DecorationContext
{
    const Platform::Xps::Factory& factory;
    const std::vector<Platform::Xps::Bytes>& fontStreams;
    // Part name to font resource; picture path to image resource.
    std::map<std::string, std::shared_ptr<Platform::Xps::FontResource>>& fontResources;
    std::map<std::string, std::shared_ptr<Platform::Xps::ImageResource>>& imageResources;
    PageMargins margins;
};

class PageDecorations
{
  public:
    virtual ~PageDecorations() = default;
    // Draws the watermark (text or picture) over everything already on each target.
    virtual Platform::Xps::HResult DrawWatermark(const DecorationContext& context, const WaterMarkInfo& info,
                                                 WatermarkRecord record,
                                                 const std::vector<DecorationTarget>& targets) = 0;
    // Measures the header or footer text once and draws it on each target.
    virtual Platform::Xps::HResult DrawHeaderFooter(const DecorationContext& context,
                                                    const HeaderFooterInfo& info,
                                                    const std::vector<DecorationTarget>& targets) = 0;
};

} // namespace Tembrel
