// IPP messages as a printer sends them: the bytes are read by libcups
// (ippReadIO from memory), the printer group is turned into the attribute map
// and the base PDC and PDR are generated from it. Whatever the attributes, the
// generated documents must load into the ticket engine and give a default
// ticket: the generator promises the features every caller relies on.
#include <cups/ipp.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "Platform/Ipp/IppConversion.h"
#include "Platform/Printing/BasePdcGenerator.h"
#include "Platform/Printing/PrintTicketCapabilitiesModel.h"
#include "Platform/Printing/WorkflowPrintTicket.h"

using namespace Platform;

namespace {

struct MemoryInput
{
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
};

ssize_t ReadMemory(void* context, ipp_uchar_t* buffer, size_t bytes)
{
    auto& input = *static_cast<MemoryInput*>(context);
    const std::size_t take = std::min(bytes, input.size - input.at);
    std::memcpy(buffer, input.data + input.at, take);
    input.at += take;
    return static_cast<ssize_t>(take);
}

// A resolution value anywhere in the message (collections included) whose
// units byte is not one of the two the enumeration names. The units are read
// as raw bytes: loading them as ipp_res_t is the very fault this looks for.
struct IppDelete
{
    void operator()(ipp_t* message) const { ippDelete(message); }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Lumetra::Fuzz::PrepareEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::unique_ptr<ipp_t, IppDelete> message(ippNew());
    MemoryInput input{data, size};
    if (ippReadIO(&input, &ReadMemory, 1, nullptr, message.get()) != IPP_STATE_DATA) {
        return 0;
    }
    (void)Ipp::FromIppMessage(message.get(), -1);
    const Ipp::IppAttributeMap printer = Ipp::FromIppMessage(message.get(), IPP_TAG_PRINTER);

    const Printing::BasePdc base = Printing::BasePdcGenerator::Generate(printer);
    (void)base.pdc.GetXml();
    (void)base.pdr.GetXml();

    std::shared_ptr<const Printing::CapabilitiesModel> model;
    try {
        model = Printing::LoadCapabilities(base.pdc, &base.pdr);
    } catch (const Printing::TicketError& e) {
        Lumetra::Fuzz::Broken(std::string("a generated base PDC does not load: ") + e.what());
    }
    auto ticket = Printing::CreateDefaultTicket(model);
    (void)Printing::SerializeTicket(*ticket);
    return 0;
}
