/*
 * Gives the tests their shared ground: parsed fixture documents, a capabilities model loaded from
 * a PDC and its PDR, and the namespace URIs used to write tickets and look up names. Functions and
 * constants are inline, so several test sources can include the header without duplicate
 * definitions.
 */
#pragma once

// Fixtures of the print-ticket engine tests: the device capabilities (PDC) and
// resources (PDR) of tests/fixtures/tickets.

#include <memory>
#include <string>

#include "Platform/Printing/PrintTicketCapabilitiesModel.h"
#include "Platform/Xml/XmlDocument.h"
#include "common/TestEnvironment.h"

namespace Lumetra::Testing {

inline Platform::Xml::XmlDocument TicketFixture(const std::string& name)
{
    return Platform::Xml::XmlDocument::FromFile(FixturesDir() / "tickets" / name);
}

// "final" or "a4-mono-laser": <name>-pdc.xml with <name>-pdr.xml.
inline std::shared_ptr<const Platform::Printing::CapabilitiesModel> TicketModel(const std::string& name)
{
    const Platform::Xml::XmlDocument pdc = TicketFixture(name + "-pdc.xml");
    const Platform::Xml::XmlDocument pdr = TicketFixture(name + "-pdr.xml");
    // The PDR is passed by pointer because it is optional; tests that write their PDC inline pass
    // nullptr. Both documents are local here, so the address must not be used after the call
    // returns.
    return Platform::Printing::LoadCapabilities(pdc, &pdr);
}

inline constexpr const char* PsfUri =
    "http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework";
inline constexpr const char* PskUri =
    "http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords";
inline constexpr const char* Psk11Uri =
    "http://schemas.microsoft.com/windows/2013/05/printing/printschemakeywordsv11";
inline constexpr const char* Psk12Uri =
    "http://schemas.microsoft.com/windows/2013/12/printing/printschemakeywordsv12";
inline constexpr const char* IppUri =
    "http://schemas.microsoft.com/windows/2018/04/printing/printschemakeywords/Ipp";
inline constexpr const char* QvUri =
    "http://schemas.quorvel.example/zln/printing/2006/11/printschemakeywords";

} // namespace Lumetra::Testing
