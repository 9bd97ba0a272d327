// The XPS package reader on a package given as bytes in memory: every
// document, page and visual is visited, lookups resolved, pages copied, and a
// package whose pages all read is written back and read again with the same
// documents and pages.
//
// Packages are ZIP archives whose items carry checksums, so a byte flipped in
// a part is refused by the ZIP layer before any markup is read. The custom
// mutator below therefore mostly mutates the content of one item and packs
// the archive again; the rest of the time it mutates the raw bytes.
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "FuzzSupport.h"
#include "Platform/Xps/XpsFactory.h"

// libFuzzer's own mutation, for the custom mutator.
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

using namespace Platform::Xps;
using Lumetra::Fuzz::Expect;

namespace {

// Tighter than the defaults so that a small archive cannot inflate past the
// fuzzer's memory limit; the checks are the same code either way.
ReadLimits FuzzLimits()
{
    ReadLimits limits;
    limits.maxPartBytes = 16u << 20;
    limits.maxTotalBytes = 64u << 20;
    limits.maxElementsPerPage = 200'000;
    limits.maxAttributeBytes = 1u << 20;
    limits.maxDocuments = 64;
    limits.maxPages = 256;
    return limits;
}

// Reading back what was written costs more than the read itself on the large
// real packages (fonts and pictures are compressed again); it is checked on
// smaller inputs only, which is where the mutations of markup live.
constexpr std::size_t MaxCopiedInput = 256u << 10;

// What a canvas or a page holds: its dictionary (local or remote) and visuals.
struct Content
{
    std::shared_ptr<Dictionary> local;
    std::shared_ptr<RemoteDictionaryResource> remote;
    const Collection<Visual>* visuals = nullptr;
};

template <class Holder> Content ContentOf(const Holder& holder)
{
    return {holder.GetDictionaryLocal(), holder.GetDictionaryResource(), &holder.GetVisuals()};
}

Content ContentOf(const Object& object)
{
    if (object.Type() == ObjectType::Canvas) {
        return ContentOf(static_cast<const Canvas&>(object));
    }
    if (object.Type() == ObjectType::Page) {
        return ContentOf(static_cast<const Page&>(object));
    }
    return {};
}

void WalkDictionary(const std::shared_ptr<Dictionary>& dictionary);

// The values a renderer reads from one object.
void ReadProperties(const Object& object)
{
    switch (object.Type()) {
    case ObjectType::Path: {
        const auto& path = static_cast<const Path&>(object);
        (void)path.GetStrokeThickness();
        (void)path.GetStrokeDashes().Items();
        break;
    }
    case ObjectType::Glyphs: {
        const auto& glyphs = static_cast<const Glyphs&>(object);
        (void)glyphs.GetFontRenderingEmSize();
        (void)glyphs.GetOrigin();
        (void)glyphs.GetStyleSimulations();
        if (auto font = glyphs.GetFontResource()) {
            (void)font->Content()->size();
        }
        break;
    }
    case ObjectType::ImageBrush:
    case ObjectType::VisualBrush: {
        const auto& brush = static_cast<const TileBrush&>(object);
        (void)brush.GetViewbox();
        (void)brush.GetViewport();
        if (object.Type() == ObjectType::ImageBrush) {
            if (auto image = static_cast<const ImageBrush&>(object).GetImageResource()) {
                (void)image->Content()->size();
            }
        }
        break;
    }
    case ObjectType::Geometry:
        for (const auto& figure : static_cast<const Geometry&>(object).GetFigures()) {
            (void)figure->GetSegmentCount();
        }
        break;
    default:
        break;
    }
    if (dynamic_cast<const Visual*>(&object) != nullptr) {
        (void)static_cast<const Visual&>(object).GetOpacity();
    } else if (dynamic_cast<const Brush*>(&object) != nullptr) {
        (void)static_cast<const Brush&>(object).GetOpacity();
    }
}

// Every object below a page, depth first: local slot values are walked, lookups
// are resolved (a key that names nothing or the wrong kind is the package's
// fault and an XpsError), dictionaries and visuals are walked.
void Walk(const Object& object)
{
    ReadProperties(object);
    for (const auto& slot : object.Slots()) {
        if (slot.local) {
            Walk(*slot.local);
        } else {
            try {
                (void)object.GetSlotResolved(slot.slot);
            } catch (const XpsError&) {
            }
        }
    }
    const Content content = ContentOf(object);
    WalkDictionary(content.local);
    if (content.remote) {
        WalkDictionary(content.remote->GetDictionary());
    }
    if (content.visuals != nullptr) {
        for (const auto& visual : *content.visuals) {
            Walk(*visual);
        }
    }
}

void WalkDictionary(const std::shared_ptr<Dictionary>& dictionary)
{
    if (dictionary) {
        for (std::size_t i = 0; i < dictionary->size(); ++i) {
            Walk(*dictionary->ValueAt(i));
        }
    }
}

struct PageCounts
{
    std::vector<std::size_t> perDocument;
    friend bool operator==(const PageCounts&, const PageCounts&) = default;
};

// Reads every page of the package; when asked to copy and all of them read,
// writes them to a new package. Returns the written bytes, or nothing when not
// copying, a page did not read or the writer refused the pages.
std::optional<std::vector<std::byte>> ReadAndCopy(Package& package, PageCounts& counts, bool copy)
{
    Factory factory;
    auto sequence = package.GetDocumentSequence();
    WriterOptions options;
    options.documentSequencePartName = sequence->GetPartName();
    auto sink = std::make_shared<MemorySink>();
    std::unique_ptr<PackageWriter> writer;
    if (copy) {
        writer = factory.CreatePackageWriter(sink, options);
    }
    bool copyable = copy;
    for (const auto& document : sequence->GetDocuments()) {
        counts.perDocument.push_back(document->GetPageReferences().size());
        copyable = copyable && !document->GetPageReferences().empty();
        if (copyable) {
            try {
                writer->StartNewDocument(document->GetPartName());
            } catch (const XpsError&) {
                copyable = false;
            }
        }
        for (const auto& reference : document->GetPageReferences()) {
            std::shared_ptr<Page> page;
            try {
                page = reference->GetPage();
            } catch (const XpsError&) {
                copyable = false;
                continue;
            }
            Walk(*page);
            (void)page->Clone();
            if (copyable) {
                try {
                    writer->AddPage(*page, reference->GetAdvisoryPageDimensions());
                } catch (const XpsError&) {
                    copyable = false;
                }
            }
            reference->DiscardPage();
        }
    }
    if (!copyable || counts.perDocument.empty()) {
        return std::nullopt;
    }
    writer->Close();
    return sink->Data();
}

void CheckCopy(const std::vector<std::byte>& written, const PageCounts& original)
{
    std::shared_ptr<Package> copy;
    try {
        copy = Factory().CreatePackageFromSource(MemorySource(MakeBytes(written.data(), written.size())),
                                                 FuzzLimits());
    } catch (const XpsError& e) {
        Lumetra::Fuzz::Broken(std::string("a package written from read pages does not read back: ") +
                              e.what());
    }
    PageCounts counts;
    for (const auto& document : copy->GetDocumentSequence()->GetDocuments()) {
        counts.perDocument.push_back(document->GetPageReferences().size());
        for (const auto& reference : document->GetPageReferences()) {
            try {
                Walk(*reference->GetPage());
            } catch (const XpsError& e) {
                Lumetra::Fuzz::Broken(std::string("a page written from a read page does not read back: ") +
                                      e.what());
            }
        }
    }
    Expect(counts == original,
           "a package read back has other documents or page counts than it was written with");
}

// --- the mutator --------------------------------------------------------

struct ZipDiscard
{
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipSourceFree
{
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
struct ZipFileClose
{
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

std::optional<std::vector<std::uint8_t>> ReadItem(zip_t* archive, zip_uint64_t index, std::size_t maxSize)
{
    zip_stat_t stat;
    if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
        stat.size > maxSize) {
        return std::nullopt;
    }
    std::unique_ptr<zip_file_t, ZipFileClose> file(zip_fopen_index(archive, index, 0));
    if (!file) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> content(stat.size);
    if (zip_fread(file.get(), content.data(), content.size()) != static_cast<zip_int64_t>(content.size())) {
        return std::nullopt;
    }
    return content;
}

// The archive with the content of one item mutated, packed again; nothing when
// the bytes are no archive libzip opens or the result does not fit.
std::optional<std::vector<std::uint8_t>> MutateOneItem(const std::uint8_t* data, std::size_t size,
                                                       std::size_t maxSize, std::minstd_rand& random)
{
    zip_error_t error;
    zip_error_init(&error);
    // The buffer source owns a copy: libzip writes the new archive into it on close.
    void* copy = std::malloc(size == 0 ? 1 : size);
    std::memcpy(copy, data, size);
    std::unique_ptr<zip_source_t, ZipSourceFree> source(zip_source_buffer_create(copy, size, 1, &error));
    zip_error_fini(&error);
    if (!source) {
        std::free(copy);
        return std::nullopt;
    }
    zip_source_keep(source.get()); // the archive takes one reference, this function keeps one
    std::unique_ptr<zip_t, ZipDiscard> archive(zip_open_from_source(source.get(), 0, nullptr));
    if (!archive) {
        zip_source_free(source.get()); // the reference the archive would have taken
        return std::nullopt;
    }
    const zip_int64_t items = zip_get_num_entries(archive.get(), 0);
    if (items <= 0) {
        return std::nullopt;
    }
    const auto index = static_cast<zip_uint64_t>(random() % static_cast<std::uint64_t>(items));
    auto content = ReadItem(archive.get(), index, maxSize);
    if (!content) {
        return std::nullopt;
    }
    const std::size_t used = content->size();
    content->resize(used + used / 2 + 64);
    const std::size_t mutated = LLVMFuzzerMutate(content->data(), used, content->size());
    void* replacement = std::malloc(mutated == 0 ? 1 : mutated);
    std::memcpy(replacement, content->data(), mutated);
    zip_source_t* item = zip_source_buffer(archive.get(), replacement, mutated, 1);
    if (item == nullptr) {
        std::free(replacement);
        return std::nullopt;
    }
    if (zip_file_replace(archive.get(), index, item, 0) != 0) {
        zip_source_free(item);
        return std::nullopt;
    }
    if (zip_close(archive.get()) != 0) {
        return std::nullopt;
    }
    (void)archive.release(); // closed
    zip_stat_t stat;
    if (zip_source_stat(source.get(), &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) || stat.size > maxSize ||
        zip_source_open(source.get()) != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> packed(stat.size);
    const zip_int64_t read = zip_source_read(source.get(), packed.data(), packed.size());
    zip_source_close(source.get());
    if (read != static_cast<zip_int64_t>(packed.size())) {
        return std::nullopt;
    }
    return packed;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Lumetra::Fuzz::PrepareEnvironment();
    return 0;
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed)
{
    std::minstd_rand random(seed);
    if (random() % 4 != 0) {
        if (auto packed = MutateOneItem(data, size, maxSize, random)) {
            std::memcpy(data, packed->data(), packed->size());
            return packed->size();
        }
    }
    return LLVMFuzzerMutate(data, size, maxSize);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::shared_ptr<Package> package;
    try {
        package = Factory().CreatePackageFromSource(MemorySource(MakeBytes(data, size)), FuzzLimits());
    } catch (const XpsError&) {
        return 0;
    }
    if (auto sequenceTicket = package->GetDocumentSequence()->GetPrintTicketResource()) {
        (void)sequenceTicket->Content()->size();
    }
    PageCounts counts;
    if (auto written = ReadAndCopy(*package, counts, size <= MaxCopiedInput)) {
        CheckCopy(*written, counts);
    }
    return 0;
}
