// Development tool (not shipped): prints the base device capabilities (PDC) and
// resources (PDR) that the platform generates for a printer, so that a person
// can read what a printer's IPP attributes produce.
//
//   print-base-pdc PRINTER_URI [TIMEOUT_MS]
//
// The PDC goes to standard output, followed by the PDR; the values the
// generator skipped go to standard error, one line each.

#include <chrono>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "Platform/Diagnostics/PlatformLog.h"
#include "Platform/Printing/BasePdcGenerator.h"
#include "tools/PrinterToolArguments.h"

int main(int argc, char** argv)
{
    const auto timeout = Lumetra::Tools::PrinterToolTimeout(argc, argv);
    if (!timeout.has_value()) {
        return 2;
    }
    // The notes are printed below; keep the generator's log records quiet.
    Platform::SetPlatformLogSink([](std::string_view, std::string_view) {});
    try {
        using Platform::Printing::BasePdcGenerator;
        const auto attributes = BasePdcGenerator::FetchPrinterAttributes(argv[1], *timeout);
        const auto result = BasePdcGenerator::Generate(attributes);
        std::cout << result.pdc.GetXml() << "\n" << result.pdr.GetXml();
        for (const auto& note : result.notes) {
            std::cerr << "skipped: " << note << "\n";
        }
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    return 0;
}
