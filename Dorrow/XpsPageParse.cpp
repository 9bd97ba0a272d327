/*
 * Collects the pages of one or more XPS files and writes a chosen part of them out as a new
 * package held in memory. ParseFile must run first, because it makes the factory that GetStream
 * needs, and further calls add their pages to the same list. GetPage and the skip list both use
 * positions in that combined list, counted from 1. GetStream writes the remaining pages into a
 * pipe and hands over its reading end once the package is complete.
 */
#include "Dorrow/XpsPageParse.h"

#include <algorithm>
#include <string>

#include "Dorrow/DecimalText.h"
#include "Dorrow/SynchronizedSequentialStream.h"
#include "Dorrow/XpsPageWrapper.h"
#include "Platform/Diagnostics/PlatformLog.h"

namespace Dorrow {

namespace {

// Parts of the stream GetStream writes.
constexpr const char* SequencePartName = "/FixedDocumentSequence.fdseq";
constexpr const char* DiscardControlPartName = "/DiscardControl.xml";
constexpr const char* DocumentPartName = "/Documents/1/FixedDocument.fdoc";

} // namespace

// For "2,4" the first comma is at 1, which gives 2; the next search finds none and is cut to the
// length 3, which gives 4; start then becomes 4 and the loop ends. The cut also keeps comma + 1
// from wrapping round to 0.
std::vector<int32_t> XpsPageParse::ParseSkipPages(std::string_view pages)
{
    std::vector<int32_t> numbers;
    size_t start = 0;
    while (start <= pages.size()) {
        const size_t comma = std::min(pages.find(',', start), pages.size());
        if (comma > start) {
            numbers.push_back(ReadLeadingDecimal(pages.substr(start, comma - start)).value);
        }
        start = comma + 1;
    }
    return numbers;
}

// The outcome of the reading goes into the result, 0 or an error code, while the call itself
// returns S_OK. A caller has to look at both.
HRESULT XpsPageParse::ParseFile(const char* filePath, uint32_t* result) noexcept
{
    if (result == nullptr) {
        return E_POINTER;
    }
    return Guarded([&] {
        // Made before the path is checked, so even a call with a null path leaves a factory behind
        // for GetStream.
        if (!m_factory) {
            m_factory.emplace();
        }
        if (filePath == nullptr) {
            *result = static_cast<uint32_t>(E_POINTER);
            return S_OK;
        }
        try {
            // Pages are appended as they are read: those before a failing one stay.
            const std::shared_ptr<Platform::Xps::Package> package =
                m_factory->CreatePackageFromFile(filePath);
            const auto sequence = package->GetDocumentSequence();
            if (!sequence) {
                Platform::Xps::Fail(Platform::Xps::Codes::XPS_E_MISSING_DOCUMENTSEQUENCE_RELATIONSHIP,
                                    std::string(filePath) + " has no document sequence");
            }
            const auto& documents = sequence->GetDocuments();
            for (size_t document = 0; document < documents.size(); ++document) {
                const auto& references = documents.at(document)->GetPageReferences();
                for (size_t page = 0; page < references.size(); ++page) {
                    // The list is not cleared between files: after a file of 3 pages, the first
                    // page of the next one is number 4.
                    m_pages.push_back(references.at(page)->GetPage());
                }
            }
            *result = 0;
        } catch (const Platform::Xps::XpsError& failure) {
            Platform::PlatformLog("XpsPageParse::ParseFile",
                                  std::string("reading ") + filePath + " failed: " + failure.what());
            *result = static_cast<uint32_t>(failure.Code());
        }
        return S_OK;
    });
}

HRESULT XpsPageParse::GetPage(uint32_t pageNumber, IXpsPageWrapper** page) noexcept
{
    if (page == nullptr) {
        return E_POINTER;
    }
    *page = nullptr;
    return Guarded([&] {
        // Number 0 is answered with S_OK and a null page, whereas a number past the end makes at()
        // throw inside Guarded.
        if (pageNumber == 0) {
            return S_OK;
        }
        // The wrapper shares the listed page, so an edit made through it also shows in what
        // GetStream writes later.
        return HandOutPage(m_pages.at(pageNumber - 1), page);
    });
}

HRESULT XpsPageParse::GetPageCount(uint32_t* count) noexcept
{
    if (count == nullptr) {
        return E_POINTER;
    }
    *count = static_cast<uint32_t>(m_pages.size());
    return S_OK;
}

HRESULT XpsPageParse::SetSkipPages(const char* pages) noexcept
{
    return Guarded([&] {
        // Replaces the earlier list; a null text gives an empty one, so that no page is skipped.
        m_skipPages = ParseSkipPages(pages == nullptr ? std::string_view() : std::string_view(pages));
        return S_OK;
    });
}

HRESULT XpsPageParse::GetStream(IInputStream** stream) noexcept
{
    if (stream == nullptr) {
        return E_POINTER;
    }
    *stream = nullptr;
    return Guarded([&] {
        if (!m_factory) {
            SetErrorText("no file was parsed, so there are no pages to write");
            return E_ILLEGAL_METHOD_CALL;
        }
        auto pipe = std::make_shared<PipeWriter>();
        Platform::Xps::WriterOptions options;
        options.documentSequencePartName = m_factory->CreatePartUri(SequencePartName);
        options.discardControlPartName = m_factory->CreatePartUri(DiscardControlPartName);
        std::unique_ptr<Platform::Xps::PackageWriter> writer = m_factory->CreatePackageWriter(pipe, options);
        writer->StartNewDocument(m_factory->CreatePartUri(DocumentPartName));
        for (size_t index = 0; index < m_pages.size(); ++index) {
            // Widened to 64 bits so that it compares with the signed skip numbers without
            // wrapping; a skip number of 0 or below matches no page.
            const int64_t number = static_cast<int64_t>(index) + 1;
            if (std::find(m_skipPages.begin(), m_skipPages.end(), number) != m_skipPages.end()) {
                continue;
            }
            try {
                const Platform::Xps::Page& page = *m_pages[index];
                writer->AddPage(page, page.GetPageDimensions());
            } catch (const Platform::Xps::XpsError& failure) {
                Platform::PlatformLog("XpsPageParse::GetStream", "writing page " + std::to_string(number) +
                                                                     " failed: " + failure.what());
                return S_OK;
            }
        }
        // The writer is closed first, since what it still writes must be in the pipe before the
        // end is marked. The reader is handed over after that, so its reads do not wait.
        writer->Close();
        pipe->End(S_OK);
        *stream = pipe->NewReader();
        return S_OK;
    });
}

} // namespace Dorrow
