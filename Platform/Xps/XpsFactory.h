#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "Platform/Xps/XpsIo.h"
#include "Platform/Xps/XpsLimits.h"
#include "Platform/Xps/XpsPackageWriter.h"
#include "Platform/Xps/XpsPage.h"

namespace Platform::Xps {

namespace Detail {
class ZipReader;
}

// Makes object-model objects, reads packages and creates package writers. It
// holds no state: objects made through any factory work together.
class Factory
{
public:
    // A package assembled in memory: one sequence and one empty document.
    std::shared_ptr<Package> CreatePackage(const PartUri& sequence, const PartUri& firstDocument) const;
    // Reads the package structure (sequence, documents, page references); pages
    // are parsed on PageReference::GetPage. Both MS XPS and OpenXPS packages.
    std::shared_ptr<Package> CreatePackageFromFile(const std::filesystem::path& path, const ReadLimits& limits = {}) const;
    std::shared_ptr<Package> CreatePackageFromSource(std::shared_ptr<RandomAccessSource> source,
                                                     const ReadLimits& limits = {}) const;
    // The same through an archive already open, which the package shares
    // with its other readers (the archive's directory is read once). The
    // reader is used under the package's own lock: its other users must not
    // read at the same time.
    std::shared_ptr<Package> CreatePackageFromReader(std::shared_ptr<Detail::ZipReader> reader,
                                                     const ReadLimits& limits = {}) const;
    // A forward-only stream is spooled into an anonymous memory file first.
    std::shared_ptr<Package> CreatePackageFromStream(InputStream& stream, const ReadLimits& limits = {}) const;

    std::shared_ptr<Page> CreatePage(Size size, std::string_view language, const PartUri& partName) const;
    std::shared_ptr<PageReference> CreatePageReference(Size advisory) const;
    std::shared_ptr<Canvas> CreateCanvas() const;
    std::shared_ptr<Path> CreatePath() const;
    std::shared_ptr<Glyphs> CreateGlyphs(std::shared_ptr<FontResource> font) const;
    std::shared_ptr<Geometry> CreateGeometry() const;
    std::shared_ptr<GeometryFigure> CreateGeometryFigure(Point start) const;
    std::shared_ptr<MatrixTransform> CreateMatrixTransform(const Matrix& matrix) const;
    std::shared_ptr<SolidColorBrush> CreateSolidColorBrush(Color color) const;
    std::shared_ptr<ImageBrush> CreateImageBrush(std::shared_ptr<ImageResource> image, Rect viewbox, Rect viewport) const;
    std::shared_ptr<Dictionary> CreateDictionary() const;
    std::shared_ptr<ImageResource> CreateImageResource(Bytes content, ImageType type, const PartUri& partName) const;
    std::shared_ptr<FontResource> CreateFontResource(Bytes content, FontEmbedding embedding, const PartUri& partName) const;
    PartUri CreatePartUri(std::string_view name) const { return PartUri::Parse(name); }
    // The whole file, at most maxBytes (E_INVALIDARG when larger).
    Bytes ReadFile(const std::filesystem::path& path, std::size_t maxBytes) const;

    std::unique_ptr<PackageWriter> CreatePackageWriter(std::shared_ptr<SequentialSink> sink, const WriterOptions& options) const;
};

}  // namespace Platform::Xps
