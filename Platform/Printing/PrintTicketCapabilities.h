#pragma once

// The capabilities of one ticket: the features and parameters the printer
// offers, as a read-only object model and as a psf:PrintCapabilities document
// that also carries psk:PageImageableSize for the ticket's size, borderless
// and orientation choices at the time the object was made.

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Printing/PrintTicketCapabilitiesModel.h"
#include "Platform/Printing/PrintTicketFixedFeatures.h"
#include "Platform/Printing/PrintTicketState.h"
#include "Platform/Xml/XmlDocument.h"

namespace Platform::Printing {

class PrintTicketFeature;
class PrintTicketParameterDefinition;

// The imageable area of the page, in micrometres, relative to the orientation.
struct PageImageableSize
{
    int64_t ImageableSizeWidth = 0;
    int64_t ImageableSizeHeight = 0;
    int64_t OriginWidth = 0;
    int64_t OriginHeight = 0;
    int64_t ExtentWidth = 0;
    int64_t ExtentHeight = 0;
};

// PageImageableSize for the ticket content over the model.
PageImageableSize ComputePageImageableSize(const CapabilitiesModel& model, const Detail::TicketState& ticket);

class PrintTicketCapabilities : public std::enable_shared_from_this<PrintTicketCapabilities>
{
  public:
    static std::shared_ptr<PrintTicketCapabilities> Create(std::shared_ptr<const CapabilitiesModel> model,
                                                           const Detail::TicketState& ticket);

    std::string Name() const { return "PrintCapabilities"; }
    std::string XmlNamespace() const;
    // The document is written when first asked for (by this or an element
    // accessor): most users of a ticket's capabilities read the object model only.
    Xml::XmlDocument XmlNode() const;

    // DocumentBindingFeature() … PageResolutionFeature(): see PrintTicketFixedFeatures.h.
    LUMETRA_PRINT_TICKET_FIXED_FEATURES(LUMETRA_DECLARE_FIXED_FEATURE)

    // The feature as a read-only object; null when the capabilities lack it.
    std::shared_ptr<PrintTicketFeature> GetFeature(std::string_view name, std::string_view xmlNamespace);
    // The definition of an integer or string parameter; null otherwise.
    std::shared_ptr<PrintTicketParameterDefinition> GetParameterDefinition(std::string_view name,
                                                                           std::string_view xmlNamespace);

    const PageImageableSize& ImageableSize() const { return m_imageableSize; }

    // Elements of the document, for the objects taken from it.
    Xml::XmlNode FeatureElement(std::size_t featureIndex) const;
    Xml::XmlNode OptionElement(std::size_t featureIndex, std::size_t optionIndex) const;
    Xml::XmlNode OptionPropertyElement(std::size_t featureIndex, std::size_t optionIndex, const QName& name,
                                       bool scored) const;
    Xml::XmlNode ParameterElement(std::size_t parameterIndex) const;

    PrintTicketCapabilities(std::shared_ptr<const CapabilitiesModel> model,
                            const Detail::TicketState& ticket);

  private:
    struct PropertyElement
    {
        QName Name;
        bool Scored;
        Xml::XmlNode Element;
    };
    struct OptionElements
    {
        Xml::XmlNode Element;
        std::vector<PropertyElement> Properties;
    };
    struct FeatureElements
    {
        Xml::XmlNode Element;
        std::vector<OptionElements> Options;
    };

    // Writes the document once.
    void EnsureDocument() const;
    void BuildDocument() const;

    std::shared_ptr<const CapabilitiesModel> m_model;
    PageImageableSize m_imageableSize;
    mutable std::once_flag m_documentBuilt;
    mutable Xml::XmlDocument m_document;
    mutable std::vector<FeatureElements> m_features;
    mutable std::vector<Xml::XmlNode> m_parameters;
};

} // namespace Platform::Printing
