#include "Dorrow/PageComposer.h"

namespace Dorrow {

namespace {

// Passes pages through unchanged; see PageComposer.h.
class PassThroughComposer final : public PageComposer
{
  public:
    void SetXpsEditOption(const Tembrel::XpsEditOption& option) override
    {
        m_asksForEdits = AsksForPageEdits(option);
    }
    bool IsPoster() const override { return false; }
    bool IsLayout() const override { return false; }
    bool IsBooklet() const override { return false; }
    std::pair<uint32_t, uint32_t> GetNUpAreaInfo(uint32_t) const override { return {0, 0}; }
    BookletPairs GetBookletPagePair(uint32_t) const override { return {}; }
    std::vector<Platform::Xps::Bytes> GetFontResource() override
    {
        return std::vector<Platform::Xps::Bytes>(3);
    }
    Platform::Xps::HResult ClonePage(const Platform::Xps::Size&, uint32_t,
                                     const std::shared_ptr<Platform::Xps::Page>&,
                                     Platform::Xps::Collection<Platform::Xps::PageReference>&,
                                     std::vector<std::shared_ptr<Platform::Xps::Page>>&) const override
    {
        return Platform::Xps::Codes::S_OK_;
    }
    Platform::Xps::HResult EditXpsPage(Platform::Xps::Size&, uint32_t, bool,
                                       const std::vector<std::shared_ptr<Platform::Xps::Page>>&,
                                       const std::vector<Platform::Xps::Bytes>&,
                                       const std::shared_ptr<Platform::Xps::Page>&) override
    {
        return m_asksForEdits ? E_NOTIMPL_ : Platform::Xps::Codes::S_OK_;
    }

  private:
    static constexpr Platform::Xps::HResult E_NOTIMPL_ = Platform::Xps::MakeHResult(0x80004001u);
    bool m_asksForEdits = false;
};

} // namespace

bool AsksForPageEdits(const Tembrel::XpsEditOption& option)
{
    return option.twoSidedBookletOption == Tembrel::TwoSidedBookletOption::Booklet ||
           (option.twoSidedBookletOption == Tembrel::TwoSidedBookletOption::TwoSided &&
            option.twoSidedSettings.offset != 0) ||
           option.scalingOption.scalingOptionType != Tembrel::ScalingOptionType::None ||
           option.nUpSettings.nUpNum >= 2 || option.posterSettings.oneInNxNPages >= 2 ||
           option.headerFooter.isHeaderFooter || option.waterMark.isWaterMark ||
           option.waterMark1stPage.isWaterMark || option.margin.Top != 0 || option.margin.Bottom != 0 ||
           option.margin.Left != 0 || option.margin.Right != 0 || option.isMirrorPrint ||
           option.isRotate90DegreesClockwise || option.isEvenPage180Degrees ||
           option.isRotate90DegreesAntiClockwise || option.specialOptions.backgroundColor != 0;
}

std::unique_ptr<PageComposer> MakePageComposer()
{
    return std::make_unique<PassThroughComposer>();
}

} // namespace Dorrow
