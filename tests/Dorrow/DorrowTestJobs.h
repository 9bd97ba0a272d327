#pragma once

// Jobs for Dorrow's tests: packages made here or read from the shared XPS
// files, run through a document made from Dorrow's internals, with every
// event it raises recorded; and the pixels of pages rendered through their
// wrappers.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "Dorrow/XpsPageWrapper.h"
#include "Dorrow/XpsSequentialDocument.h"
#include "Platform/Imaging/Imaging.h"
#include "Platform/Xps/XpsFactory.h"
#include "Platform/Xps/XpsIo.h"
#include "Tasks/Shared/DorrowObjects.h"

namespace DorrowTests {

// An OpenXPS package of `pageCount` Letter pages named
// /Documents/1/Pages/<n>.fpage, each holding one empty canvas.
inline Platform::Xps::Bytes MakePackage(uint32_t pageCount)
{
    Platform::Xps::Factory factory;
    auto sink = std::make_shared<Platform::Xps::MemorySink>();
    Platform::Xps::PackageWriter writer(sink, Platform::Xps::WriterOptions{});
    writer.StartNewDocument(factory.CreatePartUri("/Documents/1/FixedDocument.fdoc"));
    for (uint32_t number = 1; number <= pageCount; ++number) {
        auto page = factory.CreatePage(
            {816, 1056}, "en-US",
            factory.CreatePartUri("/Documents/1/Pages/" + std::to_string(number) + ".fpage"));
        page->GetVisuals().Append(factory.CreateCanvas());
        writer.AddPage(*page, page->GetPageDimensions());
    }
    writer.Close();
    return Platform::Xps::MakeBytes(sink->Data().data(), sink->Data().size());
}

// A print ticket with the given copies, collation and duplex options.
inline std::string MakeTicket(int copies, bool collated, bool twoSided)
{
    return std::string(
               "<psf:PrintTicket "
               "xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\" "
               "xmlns:psk=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords\" "
               "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
               "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" version=\"1\">") +
           "<psf:Feature name=\"psk:DocumentCollate\"><psf:Option name=\"" +
           (collated ? "psk:Collated" : "psk:Uncollated") + "\"/></psf:Feature>" +
           "<psf:Feature name=\"psk:JobDuplexAllDocumentsContiguously\"><psf:Option name=\"" +
           (twoSided ? "psk:TwoSidedLongEdge" : "psk:OneSided") + "\"/></psf:Feature>" +
           "<psf:ParameterInit name=\"psk:JobCopiesAllDocuments\"><psf:Value xsi:type=\"xsd:integer\">" +
           std::to_string(copies) + "</psf:Value></psf:ParameterInit></psf:PrintTicket>";
}

// The page rendered through its wrapper, as the TIFF picture the wrapper
// gives, decoded into premultiplied BGRA; `signature` gets the picture's
// first four bytes.
inline Platform::Imaging::Bitmap RenderThroughWrapper(Dorrow::IXpsPageWrapper& page, float dpi, bool colour,
                                                      std::string* signature = nullptr)
{
    Dorrow::Ref<Dorrow::IBuffer> tiff;
    EXPECT_EQ(page.RenderPageToBMP(dpi, colour, tiff.Put()), Dorrow::S_OK);
    if (!tiff) {
        return {};
    }
    if (signature != nullptr) {
        signature->assign(reinterpret_cast<const char*>(tiff->Data()), std::min<uint32_t>(4, tiff->Length()));
    }
    return Platform::Imaging::Decode(std::as_bytes(std::span(tiff->Data(), tiff->Length())),
                                     Platform::Imaging::PixelFormat::Bgra8Premultiplied);
}

// The four bytes of the pixel at (x, y).
inline std::vector<int> PixelAt(const Platform::Imaging::Bitmap& bitmap, uint32_t x, uint32_t y)
{
    const std::byte* at = bitmap.pixels.data() + size_t{y} * bitmap.stride + size_t{x} * 4;
    return {std::to_integer<int>(at[0]), std::to_integer<int>(at[1]), std::to_integer<int>(at[2]),
            std::to_integer<int>(at[3])};
}

// A document over a spooled job, with its events recorded. The records are
// shared with the handlers, which may still be running on the delivery's
// thread when the job goes.
class RecordedJob
{
  public:
    struct Records
    {
        std::mutex mutex;
        std::condition_variable ended;
        std::vector<uint32_t> pagesAdded;
        std::vector<uint32_t> closedCounts;
        std::vector<uint64_t> failures;

        template <class T> Dorrow::HRESULT Record(std::vector<T>& list, T value)
        {
            std::lock_guard lock(mutex);
            list.push_back(value);
            ended.notify_all();
            return Dorrow::S_OK;
        }
    };

    RecordedJob(std::shared_ptr<Platform::Xps::RandomAccessSource> spool, std::string ticket = {},
                std::unique_ptr<Dorrow::PageComposer> composer = Dorrow::MakePageComposer())
    {
        Dorrow::Ref<Dorrow::IObjectModelSourceContent> content(
            spool ? new Tasks::Shared::SpooledSourceContent(spool, ticket) : nullptr);
        document = Dorrow::Ref<Dorrow::XpsSequentialDocument>(
            new Dorrow::XpsSequentialDocument(content.Get(), std::move(composer)));
        using Tasks::Shared::MakeEventHandler;
        Dorrow::EventRegistrationToken token = 0;
        document->add_PageAdded(MakeEventHandler<uint32_t>([records = m_records](auto*, uint32_t id) {
                                    return records->Record(records->pagesAdded, id);
                                }).Get(),
                                &token);
        document->add_DocumentClosed(MakeEventHandler<uint32_t>([records = m_records](auto*, uint32_t count) {
                                         return records->Record(records->closedCounts, count);
                                     }).Get(),
                                     &token);
        document->add_XpsGenerationFailed(
            MakeEventHandler<uint64_t>([records = m_records](auto*, uint64_t code) {
                return records->Record(records->failures, code);
            }).Get(),
            &token);
    }

    // Waits (at most a few seconds) for DocumentClosed or XpsGenerationFailed.
    bool WaitForEnd()
    {
        std::unique_lock lock(m_records->mutex);
        return m_records->ended.wait_for(lock, std::chrono::seconds(20), [&] {
            return !m_records->closedCounts.empty() || !m_records->failures.empty();
        });
    }

    std::vector<uint32_t> PagesAdded() const { return Copy(m_records->pagesAdded); }
    std::vector<uint32_t> ClosedCounts() const { return Copy(m_records->closedCounts); }
    std::vector<uint64_t> Failures() const { return Copy(m_records->failures); }

    // The received page list: each page's number from its part name, "B" for
    // a blank page (which has no content).
    std::string ReceivedPages()
    {
        std::string pages;
        for (uint32_t number = 1;; ++number) {
            Dorrow::Ref<Dorrow::IXpsPageWrapper> wrapper;
            if (document->GetPage(number, wrapper.Put()) != Dorrow::S_OK) {
                return pages;
            }
            const auto& page = static_cast<Dorrow::XpsPageWrapper*>(wrapper.Get())->Page();
            const std::string name = page->GetPartName().Str();
            pages += pages.empty() ? "" : " ";
            pages += page->GetVisuals().empty()
                         ? "B"
                         : name.substr(name.rfind('/') + 1, name.find('.') - name.rfind('/') - 1);
        }
    }

    Dorrow::Ref<Dorrow::XpsSequentialDocument> document;

  private:
    template <class T> std::vector<T> Copy(const std::vector<T>& list) const
    {
        std::lock_guard lock(m_records->mutex);
        return list;
    }

    std::shared_ptr<Records> m_records = std::make_shared<Records>();
};

} // namespace DorrowTests
