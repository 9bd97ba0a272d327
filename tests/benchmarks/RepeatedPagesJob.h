#pragma once

// A job of any length for the benchmarks: one document made of the pages of a
// real XPS file taken in turn, written with the package writer.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Xps/XpsFactory.h"
#include "Platform/Xps/XpsPackageWriter.h"

namespace Lumetra::Benchmarks {

inline void WriteRepeatedPagesJob(const std::filesystem::path& source, int pages,
                                  const std::filesystem::path& path)
{
    using namespace Platform::Xps;
    Factory factory;
    auto package = factory.CreatePackageFromFile(source);
    std::vector<std::shared_ptr<PageReference>> sources;
    for (const auto& document : package->GetDocumentSequence()->GetDocuments()) {
        for (const auto& reference : document->GetPageReferences()) {
            sources.push_back(reference);
        }
    }
    auto writer = factory.CreatePackageWriter(std::make_shared<FileSink>(path), WriterOptions{});
    writer->StartNewDocument(PartUri::Parse("/Documents/1/FixedDocument.fdoc"));
    for (int n = 0; n < pages; ++n) {
        auto page = sources[static_cast<std::size_t>(n) % sources.size()]->GetPage()->Clone();
        page->SetPartName(PartUri::Parse("/Documents/1/Pages/" + std::to_string(n + 1) + ".fpage"));
        writer->AddPage(*page);
    }
    writer->Close();
}

} // namespace Lumetra::Benchmarks
