#pragma once

// Jobs for Dorrow's tests: packages made here or read from the shared XPS
// files, run through a document made from Dorrow's internals, with every
// event it raises recorded.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Dorrow/XpsPageWrapper.h"
#include "Dorrow/XpsSequentialDocument.h"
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

// A document over a spooled job, with its events recorded.
class RecordedJob
{
  public:
    RecordedJob(std::shared_ptr<Platform::Xps::RandomAccessSource> spool, std::string ticket = {},
                std::unique_ptr<Dorrow::PageComposer> composer = Dorrow::MakePageComposer())
    {
        Dorrow::Ref<Dorrow::IObjectModelSourceContent> content(
            spool ? new Tasks::Shared::SpooledSourceContent(spool, [ticket] { return ticket; }) : nullptr);
        document = Dorrow::Ref<Dorrow::XpsSequentialDocument>(
            new Dorrow::XpsSequentialDocument(content.Get(), std::move(composer)));
        Dorrow::EventRegistrationToken token = 0;
        document->add_PageAdded(Tasks::Shared::MakeEventHandler<uint32_t>([this](auto*, uint32_t id) {
                                    std::lock_guard lock(mutex);
                                    pagesAdded.push_back(id);
                                    return Dorrow::S_OK;
                                }).Get(),
                                &token);
        document->add_DocumentClosed(Tasks::Shared::MakeEventHandler<uint32_t>([this](auto*, uint32_t count) {
                                         Record(closedCounts, count);
                                         return Dorrow::S_OK;
                                     }).Get(),
                                     &token);
        document->add_XpsGenerationFailed(
            Tasks::Shared::MakeEventHandler<uint64_t>([this](auto*, uint64_t code) {
                Record(failures, code);
                return Dorrow::S_OK;
            }).Get(),
            &token);
    }

    // Waits (at most a few seconds) for DocumentClosed or XpsGenerationFailed.
    bool WaitForEnd()
    {
        std::unique_lock lock(mutex);
        return ended.wait_for(lock, std::chrono::seconds(20),
                              [&] { return !closedCounts.empty() || !failures.empty(); });
    }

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
    std::mutex mutex;
    std::condition_variable ended;
    std::vector<uint32_t> pagesAdded;
    std::vector<uint32_t> closedCounts;
    std::vector<uint64_t> failures;

  private:
    template <class T> void Record(std::vector<T>& list, T value)
    {
        {
            std::lock_guard lock(mutex);
            list.push_back(value);
        }
        ended.notify_all();
    }
};

} // namespace DorrowTests
