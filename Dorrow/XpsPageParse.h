#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "Dorrow/RuntimeObject.h"
#include "Platform/Xps/XpsFactory.h"
#include "Platform/Xps/XpsPage.h"

namespace Dorrow {

// "Dorrow.XpsPageParse": reads XPS files into one list of pages for the job
// preview, hands out its pages and writes the pages not skipped into a new
// stream.
class XpsPageParse final : public RuntimeObject<IXpsPageParse>
{
  public:
    static constexpr const char* RuntimeClassName = "Dorrow.XpsPageParse";

    HRESULT ParseFile(const char* filePath, uint32_t* result) noexcept override;
    HRESULT GetPage(uint32_t pageNumber, IXpsPageWrapper** page) noexcept override;
    HRESULT GetPageCount(uint32_t* count) noexcept override;
    HRESULT SetSkipPages(const char* pages) noexcept override;
    HRESULT GetStream(IInputStream** stream) noexcept override;
    const char* GetRuntimeClassName() const noexcept override { return RuntimeClassName; }

    // The page numbers of a text such as "2,4": the pieces between commas
    // (empty ones dropped), each read as the C library reads a decimal number
    // (leading blanks and a sign allowed, stopping at the first other
    // character; no digits give 0).
    static std::vector<int32_t> ParseSkipPages(std::string_view pages);

  private:
    // Made at the first ParseFile.
    std::optional<Platform::Xps::Factory> m_factory;
    std::vector<std::shared_ptr<Platform::Xps::Page>> m_pages;
    std::vector<int32_t> m_skipPages;
};

} // namespace Dorrow
