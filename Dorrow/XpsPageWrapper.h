#pragma once

#include <memory>

#include "Dorrow/RuntimeObject.h"
#include "Platform/Xps/XpsPage.h"

namespace Dorrow {

// "Dorrow.XpsPageWrapper": one page of a parsed file or of a job, shared with
// whoever made the wrapper. Not activatable: handed out by documents, parsers
// and Clone.
class XpsPageWrapper final : public RuntimeObject<IXpsPageWrapper>
{
  public:
    static constexpr const char* RuntimeClassName = "Dorrow.XpsPageWrapper";

    explicit XpsPageWrapper(std::shared_ptr<Platform::Xps::Page> page) : m_page(std::move(page)) {}

    HRESULT Clone(IXpsPageWrapper** clone) noexcept override;
    HRESULT RenderPageToBMP(float dstResolution, bool isOutputColor, IBuffer** picture) noexcept override;
    HRESULT EditXpsPage(uint32_t backgroundColor, bool isRotateBack, bool isEvenPageRotate, int32_t pageID,
                        uint32_t* result) noexcept override;
    const char* GetRuntimeClassName() const noexcept override { return RuntimeClassName; }

    const std::shared_ptr<Platform::Xps::Page>& Page() const { return m_page; }

    // The pixel size of a page rendered at `dpi`: the page size (1/96 inch)
    // times dpi / 96 in single precision, each truncated.
    static std::pair<uint32_t, uint32_t> PixelSize(Platform::Xps::Size pageSize, float dpi);

  private:
    std::shared_ptr<Platform::Xps::Page> m_page;
};

// Hands out a new wrapper over `page` through an out-argument.
HRESULT HandOutPage(std::shared_ptr<Platform::Xps::Page> page, IXpsPageWrapper** wrapper);

} // namespace Dorrow
