#include "Platform/Raster/GxpsPagePackages.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "Platform/Raster/GxpsPreparation.h"
#include "Platform/Raster/MemFile.h"
#include "Platform/Xps/XpsError.h"
#include "Platform/Xps/XpsFactory.h"
#include "Platform/Xps/ZipReader.h"
#include "Platform/Xps/ZipStreamWriter.h"

namespace Platform::Raster {

namespace {

std::string Unescape(std::string_view text)
{
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&lt;", '<'}, {"&gt;", '>'}};
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool replaced = false;
        if (text[i] == '&') {
            for (const auto& [entity, c] : kEntities) {
                if (text.substr(i, entity.size()) == entity) {
                    out += c;
                    i += entity.size() - 1;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) {
            out += text[i];
        }
    }
    return out;
}

// Every attribute value of the markup, split into the words a reference can
// be: a FontUri, an ImageSource ("{ColorConvertedBitmap /a.tif /b.icc}"), a
// colour's profile ("ContextColor /c.icc 1,0,0,0"), a dictionary's Source.
// References are parted by blanks and braces only: a part name may hold
// commas (the watermark pictures are named after the moment,
// "2024,5,3-14,7,9-..."); a list of numbers is a word that names no part.
template <class Visit> void ForEachReferenceWord(std::string_view markup, Visit&& visit)
{
    std::size_t position = 0;
    while ((position = markup.find('=', position)) != std::string_view::npos) {
        std::size_t open = markup.find_first_not_of(" \t\r\n", position + 1);
        position += 1;
        if (open == std::string_view::npos || (markup[open] != '"' && markup[open] != '\'')) {
            continue;
        }
        const std::size_t close = markup.find(markup[open], open + 1);
        if (close == std::string_view::npos) {
            return;
        }
        const std::string value = Unescape(markup.substr(open + 1, close - open - 1));
        position = close + 1;
        std::size_t start = 0;
        while ((start = value.find_first_not_of(" \t\r\n{}", start)) != std::string::npos) {
            const std::size_t end = value.find_first_of(" \t\r\n{}", start);
            const std::string_view word = std::string_view(value).substr(
                start, end == std::string::npos ? std::string::npos : end - start);
            start = end;
            if (word.find_first_of("/.") != std::string_view::npos) {
                visit(word);
            }
            if (end == std::string::npos) {
                break;
            }
        }
    }
}

} // namespace

GxpsPagePackages::GxpsPagePackages(std::shared_ptr<MemFile> package, GxpsTarget target)
    : m_package(std::move(package)), m_target(target),
      m_reader(std::make_shared<Xps::Detail::ZipReader>(m_package, Xps::ReadLimits{})),
      m_view(std::make_shared<MemFile>(m_package->Name()))
{
    {
        // The archive's directory is read once, for the structure and the parts.
        const auto structure = Xps::Factory().CreatePackageFromReader(m_reader);
        for (const auto& document : structure->GetDocumentSequence()->GetDocuments()) {
            for (const auto& reference : document->GetPageReferences()) {
                m_pages.push_back(reference->GetPagePartName());
            }
        }
    }
    // libgxps learns the names of the parts when it opens the file, and reads
    // the structure then: every part is named, the structure whole.
    Xps::Detail::ZipStreamWriter writer(*m_view);
    const Xps::PartUri contentTypes = Xps::PartUri::Parse("/[Content_Types].xml");
    for (const auto& name : m_reader->PartNames()) {
        const std::string extension = name.Extension();
        const bool structural =
            name == contentTypes || extension == "rels" || extension == "fdseq" || extension == "fdoc";
        const std::string item =
            name == contentTypes ? std::string("[Content_Types].xml") : name.Str().substr(1);
        writer.WriteStoredItem(item, structural ? std::span<const std::byte>(*m_reader->Read(name))
                                                : std::span<const std::byte>());
    }
    writer.Finish();
}

GxpsPagePackages::~GxpsPagePackages() = default;

void GxpsPagePackages::ShowPage(std::size_t index) const
{
    if (index >= m_pages.size()) {
        Xps::Fail(Xps::Codes::E_BOUNDS_,
                  "package " + m_package->Name() + ": no page " + std::to_string(index + 1));
    }
    const Xps::PartUri& page = m_pages[index];
    m_view->Clear();
    Xps::Detail::ZipStreamWriter writer(*m_view);
    auto writeText = [&](const std::string& name, std::string_view text) {
        writer.WriteStoredItem(name, std::as_bytes(std::span<const char>(text.data(), text.size())));
    };

    // The page, then every part its markup names, and what named markup names
    // in turn; each part once.
    std::unordered_set<std::string> written{page.Key()};
    std::vector<Xps::PartUri> pending{page};
    std::unordered_map<std::string, Xps::Bytes> used;
    while (!pending.empty()) {
        const Xps::PartUri name = std::move(pending.back());
        pending.pop_back();
        // Fonts and pictures are mostly those of the page before: they are
        // kept from one page to the next rather than read again.
        Xps::Bytes bytes;
        if (const auto kept = m_kept.find(name.Key()); kept != m_kept.end()) {
            bytes = kept->second;
        } else {
            bytes = m_reader->Read(name);
        }
        if (!MayNeedPreparation(name)) {
            used.emplace(name.Key(), bytes);
        }
        if (MayNeedPreparation(name)) {
            const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
            ForEachReferenceWord(text, [&](std::string_view word) {
                Xps::PartUri named;
                try {
                    named = name.Resolve(word.substr(0, word.find('#')));
                } catch (const Xps::XpsError&) {
                    return;
                }
                if (!named.Empty() && m_reader->Has(named) && written.insert(named.Key()).second) {
                    pending.push_back(named);
                }
            });
            if (const auto prepared = PreparePart(name, text, m_target)) {
                writeText(name.Str().substr(1), *prepared);
                continue;
            }
        }
        writer.WriteStoredItem(name.Str().substr(1), *bytes);
    }
    writer.Finish();
    m_kept = std::move(used);
}

} // namespace Platform::Raster
