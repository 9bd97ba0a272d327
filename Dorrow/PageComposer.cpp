/*
 * Puts Tembrel::MatrixTransfer behind the PageComposer interface, so that callers need not know
 * the engine's type. Calls are forwarded to one engine held by value, and results come back
 * unchanged. Beyond forwarding, the class only supplies the engine's factory at construction and
 * adapts const page pointers to what the engine's calls take.
 */
#include "Dorrow/PageComposer.h"

#include "Platform/Xps/XpsFactory.h"
#include "Tembrel/MatrixTransfer.h"

namespace Dorrow {

namespace {

// The imposition engine behind the composer interface. The engine borrows its
// object factory, so the composer owns one that outlives it.
class MatrixTransferComposer final : public PageComposer
{
  public:
    // Members are built before this body runs, so the factory already exists when the engine
    // receives it.
    MatrixTransferComposer() { m_engine.SetXPSFactory(m_factory); }

    void SetXpsEditOption(const Tembrel::XpsEditOption& option) override
    {
        m_engine.SetXpsEditOption(option);
    }
    bool IsPoster() const override { return m_engine.IsPoster(); }
    bool IsLayout() const override { return m_engine.IsLayout(); }
    bool IsBooklet() const override { return m_engine.IsBooklet(); }
    std::pair<uint32_t, uint32_t> GetNUpAreaInfo(uint32_t pageCount) const override
    {
        return m_engine.GetNUpAreaInfo(pageCount);
    }
    BookletPairs GetBookletPagePair(uint32_t pageCount) const override
    {
        return m_engine.GetBookletPagePair(pageCount);
    }
    std::vector<Platform::Xps::Bytes> GetFontResource() override { return m_engine.GetFontResource(); }
    Platform::Xps::HResult ClonePage(const Platform::Xps::Size& size, uint32_t pageNumber,
                                     const std::shared_ptr<Platform::Xps::Page>& page,
                                     Platform::Xps::Collection<Platform::Xps::PageReference>& pageReferences,
                                     std::vector<std::shared_ptr<Platform::Xps::Page>>& tiles) const override
    {
        // `page` is a const reference, so the engine gets a local, modifiable pointer to the same
        // Page object. Pointing it elsewhere would not change the caller's pointer.
        std::shared_ptr<Platform::Xps::Page> source = page;
        return m_engine.ClonePage(size, pageNumber, source, pageReferences, tiles);
    }
    Platform::Xps::HResult EditXpsPage(Platform::Xps::Size& size, uint32_t pageIndex, bool isLandscape,
                                       const std::vector<std::shared_ptr<Platform::Xps::Page>>& otherPages,
                                       const std::vector<Platform::Xps::Bytes>& fontStreams,
                                       const std::shared_ptr<Platform::Xps::Page>& page) override
    {
        // The page is edited in place; the engine never replaces it.
        std::shared_ptr<Platform::Xps::Page> edited = page;
        return m_engine.EditXpsPage(size, pageIndex, isLandscape, otherPages, fontStreams, edited);
    }

  private:
    // Must stay declared before m_engine: members are destroyed in reverse order, so the engine
    // goes first, while the factory it borrows still exists.
    std::shared_ptr<Platform::Xps::Factory> m_factory = std::make_shared<Platform::Xps::Factory>();
    Tembrel::MatrixTransfer m_engine;
};

} // namespace

std::unique_ptr<PageComposer> MakePageComposer()
{
    return std::make_unique<MatrixTransferComposer>();
}

} // namespace Dorrow
