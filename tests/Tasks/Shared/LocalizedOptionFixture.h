/*
 * Feeds option tests from one embedded XML string instead of a printer. The string is parsed,
 * loaded as capabilities and turned into a default ticket when a fixture object is built, and
 * tests then look features up through that ticket's capabilities. The two namespace constants
 * repeat URIs declared on the document's root element, so lookups and assertions match only while
 * both spellings agree. Tests pick options by position, which makes the element order inside a
 * feature part of the contract.
 */
#pragma once

// A small device capabilities document with the features whose option texts
// follow rules of their own (N-up, poster, fit-to-media size, watermarks,
// font styles, renamed options), and the features of its default ticket.

#include <memory>
#include <string>
#include <string_view>

#include "Platform/Printing/PrintTicketCapabilities.h"
#include "Platform/Printing/PrintTicketCapabilitiesModel.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/WorkflowPrintTicket.h"
#include "Platform/Xml/XmlDocument.h"

namespace Lumetra::Testing {

// Add new options after the existing ones of a feature, since tests use zero-based positions: in
// PagePoster, index 1 carries the count 4 and index 2 has no SheetsPerPage at all. The N-up
// options share the element name psf:Option and differ only in their PagesPerSheet value of 1, 2
// or 4. The XML declaration directly follows the opening parenthesis because XML allows no blank
// or line break before it.
inline constexpr std::string_view LocalizedOptionPdc = R"(<?xml version="1.0" encoding="UTF-8"?>
<psf2:PrintDeviceCapabilities version="2"
    xmlns:psf="http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework"
    xmlns:psf2="http://schemas.microsoft.com/windows/2013/12/printing/printschemaframework2"
    xmlns:psk="http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords"
    xmlns:ns0000="http://schemas.microsoft.com/windows/2018/04/printing/printschemakeywords/Ipp"
    xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"
    xmlns:xsd="http://www.w3.org/2001/XMLSchema"
    xmlns:qvpsk="http://schemas.quorvel.example/zln/printing/2006/11/printschemakeywords">
  <psk:PageMediaSize psf2:psftype="Feature">
    <psk:ISOA4 psf2:psftype="Option" psf2:default="true"/>
    <ns0000:_128x182mm psf2:psftype="Option" psf2:default="false"/>
    <psk:ISODLEnvelope psf2:psftype="Option" psf2:default="false"/>
  </psk:PageMediaSize>
  <psk:JobInputBin psf2:psftype="Feature">
    <psk:AutoSelect psf2:psftype="Option" psf2:default="true"/>
    <ns0000:ByPassTray psf2:psftype="Option" psf2:default="false"/>
  </psk:JobInputBin>
  <psk:JobNUpAllDocumentsContiguously psf2:psftype="Feature">
    <psf:Option psf2:psftype="Option" psf2:default="true">
      <psk:PagesPerSheet psf2:psftype="ScoredProperty" xsi:type="xsd:integer">1</psk:PagesPerSheet>
    </psf:Option>
    <psf:Option psf2:psftype="Option" psf2:default="false">
      <psk:PagesPerSheet psf2:psftype="ScoredProperty" xsi:type="xsd:integer">2</psk:PagesPerSheet>
    </psf:Option>
    <psf:Option psf2:psftype="Option" psf2:default="false">
      <psk:PagesPerSheet psf2:psftype="ScoredProperty" xsi:type="xsd:integer">4</psk:PagesPerSheet>
    </psf:Option>
  </psk:JobNUpAllDocumentsContiguously>
  <psk:PagePoster psf2:psftype="Feature">
    <qvpsk:SheetsPerPage1 psf2:psftype="Option" psf2:default="true">
      <psk:SheetsPerPage psf2:psftype="ScoredProperty" xsi:type="xsd:integer">1</psk:SheetsPerPage>
    </qvpsk:SheetsPerPage1>
    <qvpsk:SheetsPerPage4 psf2:psftype="Option" psf2:default="false">
      <psk:SheetsPerPage psf2:psftype="ScoredProperty" xsi:type="xsd:integer">4</psk:SheetsPerPage>
    </qvpsk:SheetsPerPage4>
    <qvpsk:NoSheetCount psf2:psftype="Option" psf2:default="false"/>
  </psk:PagePoster>
  <qvpsk:PageFitMediaSize psf2:psftype="Feature">
    <psk:ISOA4 psf2:psftype="Option" psf2:default="true"/>
  </qvpsk:PageFitMediaSize>
  <psk:DocumentCollate psf2:psftype="Feature">
    <psk:Collated psf2:psftype="Option" psf2:default="true"/>
  </psk:DocumentCollate>
  <qvpsk:PageCustomWatermarkSettingsOther psf2:psftype="Feature">
    <qvpsk:Confidential psf2:psftype="Option" psf2:default="true"/>
  </qvpsk:PageCustomWatermarkSettingsOther>
  <qvpsk:PageWatermarkFontStyle psf2:psftype="Feature">
    <qvpsk:BoldItalic psf2:psftype="Option" psf2:default="true"/>
  </qvpsk:PageWatermarkFontStyle>
</psf2:PrintDeviceCapabilities>
)";

// Has to equal the URI bound to psk in the document character for character, since XML namespaces
// are compared as strings and the prefix has no meaning of its own.
inline constexpr const char* LocalizedOptionPskUri =
    "http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords";
// Bound to qvpsk in the document. PageFitMediaSize and both watermark features are in this
// namespace, and so are the options of PagePoster, although PagePoster itself is a psk feature.
inline constexpr const char* LocalizedOptionQvUri =
    "http://schemas.quorvel.example/zln/printing/2006/11/printschemakeywords";

// The features of a default ticket of the document above.
class LocalizedOptionCapabilities
{
  public:
    // Parses the document anew for each object, so two fixtures share no ticket. An exception from
    // parsing, loading or ticket creation leaves the constructor, and no half-built fixture
    // remains.
    LocalizedOptionCapabilities()
        : m_ticket(Platform::Printing::CreateDefaultTicket(Platform::Printing::LoadCapabilities(
              Platform::Xml::XmlDocument::Parse(LocalizedOptionPdc), nullptr)))
    {}

    // Takes the local name without a prefix. The psk namespace goes first, so it would win for a
    // name present in both; "PageFitMediaSize" misses there and is found by the second lookup.
    // When both miss, the result of the second lookup is returned, so callers check it for null.
    std::shared_ptr<Platform::Printing::PrintTicketFeature> Feature(std::string_view name) const
    {
        auto feature = m_ticket->GetCapabilities()->GetFeature(name, LocalizedOptionPskUri);
        return feature ? feature : m_ticket->GetCapabilities()->GetFeature(name, LocalizedOptionQvUri);
    }

  private:
    std::shared_ptr<Platform::Printing::WorkflowPrintTicket> m_ticket;
};

} // namespace Lumetra::Testing
