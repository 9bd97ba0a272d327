// Development tool (not shipped): prints the device capabilities (PDC) of a
// printer as the feature catalogue patches them: the platform's base PDC,
// then every feature class of the catalogue in the order of the PDC builder.
//
//   print-catalogue-pdc PRINTER_URI [TIMEOUT_MS]
//
// The patched PDC goes to standard output; a block of the builder that failed
// goes to standard error, and the exit code is then 1.

#include <chrono>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "Platform/Diagnostics/PlatformLog.h"
#include "Platform/Printing/BasePdcGenerator.h"
#include "Tasks/Features/CatalogueBuilderOrder.h"
#include "tools/PrinterToolArguments.h"

int main(int argc, char** argv)
{
    const auto timeout = Lumetra::Tools::PrinterToolTimeout(argc, argv);
    if (!timeout.has_value()) {
        return 2;
    }
    Platform::SetPlatformLogSink([](std::string_view, std::string_view) {});
    try {
        using Platform::Printing::BasePdcGenerator;
        const auto attributes = BasePdcGenerator::FetchPrinterAttributes(argv[1], *timeout);
        auto base = BasePdcGenerator::Generate(attributes);
        const auto patch =
            Lumetra::Testing::Features::PatchCatalogueInBuilderOrder(base.pdc, attributes, nullptr);
        std::cout << base.pdc.GetXml(Platform::Xml::XmlSaveFormat::Indented);
        for (const std::string& failure : patch.Failures) {
            std::cerr << "block " << failure << "\n";
        }
        return patch.Failures.empty() ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
}
