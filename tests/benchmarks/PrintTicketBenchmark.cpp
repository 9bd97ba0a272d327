// Reading a print ticket and merging it into another stays linear in the
// ticket's size, also when every feature and parameter of a hostile ticket has
// a name of its own (each is looked up among those read before it).
//
// BM_ParseAndMerge reads a ticket of n distinct unknown features and n distinct
// unknown parameter initializers, and merges it into the default ticket;
// Google Benchmark fits the complexity over n.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Platform/Printing/PrintTicketCapabilitiesModel.h"
#include "Platform/Printing/WorkflowPrintTicket.h"
#include "Platform/Xml/XmlDocument.h"

namespace {

using namespace Platform::Printing;

const std::string Namespaces =
    " xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\""
    " xmlns:psk=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords\""
    " xmlns:psf2=\"http://schemas.microsoft.com/windows/2013/12/printing/printschemaframework2\""
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
    " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"";

std::shared_ptr<const CapabilitiesModel> Model()
{
    const std::string pdc = "<psf2:PrintDeviceCapabilities version=\"2\"" + Namespaces +
                            "><psk:PageOrientation psf2:psftype=\"Feature\">"
                            "<psk:Portrait psf2:psftype=\"Option\" psf2:default=\"true\"/>"
                            "<psk:Landscape psf2:psftype=\"Option\"/>"
                            "</psk:PageOrientation></psf2:PrintDeviceCapabilities>";
    return LoadCapabilities(Platform::Xml::XmlDocument::Parse(pdc), nullptr);
}

std::string HostileTicket(int names)
{
    std::string text = "<psf:PrintTicket version=\"1\"" + Namespaces + ">";
    for (int i = 0; i < names; ++i) {
        const std::string n = std::to_string(i);
        text += "<psf:Feature name=\"psk:Unknown" + n +
                "\"><psf:Option name=\"psk:On\"/></psf:Feature>"
                "<psf:ParameterInit name=\"psk:UnknownValue" +
                n + "\"><psf:Value xsi:type=\"xsd:integer\">1</psf:Value></psf:ParameterInit>";
    }
    return text + "</psf:PrintTicket>";
}

void BM_ParseAndMerge(benchmark::State& state)
{
    const auto model = Model();
    const std::string text = HostileTicket(static_cast<int>(state.range(0)));
    const auto base = CreateDefaultTicket(model);
    for (auto _ : state) {
        const auto merged = base->MergeAndValidateTicket(ParseTicket(model, text));
        benchmark::DoNotOptimize(merged);
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseAndMerge)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 14)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace

BENCHMARK_MAIN();
