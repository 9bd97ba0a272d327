// Reads an XPS or OpenXPS package into the object model and writes it out
// again, page by page, with the package writer: a round trip for tests and for
// looking at what the writer makes of a file.
//
//   XpsRoundTrip [--xps] [--whole] INPUT OUTPUT
//
// --xps writes MS XPS namespaces instead of OpenXPS; --whole writes the
// structure parts whole instead of interleaved. On failure the message names
// the part and the reason, the partial output is removed and the exit status is 1.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "Platform/Xps/XpsFactory.h"
#include "Platform/Xps/XpsPackageGenerator.h"

int main(int argc, char** argv)
{
    using namespace Platform::Xps;
    WriterOptions options;
    int arg = 1;
    for (; arg < argc && std::strncmp(argv[arg], "--", 2) == 0; ++arg) {
        if (std::strcmp(argv[arg], "--xps") == 0) {
            options.documentType = DocumentType::Xps;
        } else if (std::strcmp(argv[arg], "--whole") == 0) {
            options.interleaving = false;
        } else {
            std::fprintf(stderr, "unknown option %s\n", argv[arg]);
            return 2;
        }
    }
    if (argc - arg != 2) {
        std::fprintf(stderr, "usage: %s [--xps] [--whole] INPUT OUTPUT\n", argv[0]);
        return 2;
    }
    std::filesystem::path input = argv[arg];
    std::filesystem::path output = argv[arg + 1];
    std::size_t pages = 0;
    std::size_t documents = 0;
    try {
        const auto copied =
            Lumetra::Testing::Xps::CopyPackage(input, std::make_shared<FileSink>(output), options);
        documents = copied.documents;
        pages = copied.pages;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", input.c_str(), error.what());
        std::error_code ignored;
        std::filesystem::remove(output, ignored);
        return 1;
    }
    std::printf("%s: %zu documents, %zu pages written to %s\n", input.c_str(), documents, pages, output.c_str());
    return 0;
}
