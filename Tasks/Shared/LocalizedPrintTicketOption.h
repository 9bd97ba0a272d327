#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Xml/XmlNode.h"

namespace Platform::Printing {
class PrintTicketFeature;
class PrintTicketOption;
class PrintTicketValue;
} // namespace Platform::Printing

namespace Tasks::Shared {

enum class FontStyleEnum : int32_t
{
    Normal = 0,
    Italic = 1,
    Oblique = 2,
};

enum class FontWeightEnum : int32_t
{
    Normal = 0,
    Bold = 1,
};

// One entry of an option list of the settings window: an option of a ticket
// feature (or a bare option string the window makes itself: font names,
// user-defined colours and sizes, watermarks) with the text the user sees,
// the key the models look it up by, and how the entry is drawn. Texts come
// from Localization::GetInstance(). A plain copyable record: copies share the
// wrapped option and feature and carry their own text cache.
class LocalizedPrintTicketOption
{
  public:
    using FeaturePtr = std::shared_ptr<Platform::Printing::PrintTicketFeature>;
    using OptionPtr = std::shared_ptr<Platform::Printing::PrintTicketOption>;

    // Wraps an option of a feature.
    LocalizedPrintTicketOption(FeaturePtr feature, OptionPtr option, bool isInkjet);
    // A bare option.
    LocalizedPrintTicketOption(std::string optionString, bool isInkjet);

    // The lookup key: the bare string; for N-up "Normal" for one page per
    // sheet and the count followed by "in1" otherwise ("4in1"); else the
    // option's name.
    std::string Name() const;

    // The text shown. Per feature: the N-up, poster and watermark font-style
    // texts are computed on every read; the others once, then kept (an empty
    // text too). Fit-to-media sizes read the paper-size texts, both watermark
    // setting features the first custom watermark's texts, the watermark font
    // style the common font-style texts. A poster option without the scored
    // property psk:SheetsPerPage throws std::logic_error.
    std::string DisplayName();
    void DisplayName(std::string text) { name = std::move(text); }

    // DisplayName, or the empty text for a feature whose conflict warnings
    // name the feature alone (Localization::IsOptionNameVisibleForWarningMessage).
    std::string DisplayNameForWarningMessage();

    const OptionPtr& SrcOption() const { return m_srcOption; }

    // Forwarded to the wrapped option; on a bare option they throw
    // std::logic_error, as the option is absent.
    std::string XmlNamespace() const;
    Platform::Xml::XmlNode XmlNode() const;
    Platform::Xml::XmlNode GetPropertyNode(std::string_view name, std::string_view xmlNamespace) const;
    Platform::Xml::XmlNode GetScoredPropertyNode(std::string_view name, std::string_view xmlNamespace) const;
    std::shared_ptr<Platform::Printing::PrintTicketValue>
    GetPropertyValue(std::string_view name, std::string_view xmlNamespace) const;
    std::shared_ptr<Platform::Printing::PrintTicketValue>
    GetScoredPropertyValue(std::string_view name, std::string_view xmlNamespace) const;

    const std::optional<std::string>& ImageSource() const { return m_imageSource; }
    void SetImageSource(std::string source) { m_imageSource = std::move(source); }

    // Sets FontStyle and FontWeight from a font-style option name ("Regular",
    // "Italic", "Bold", "BoldItalic"); any other name changes nothing.
    void ChangeFontStyle(std::string_view styleName);

    int32_t FontColor = 0;
    std::optional<std::string> FontFamily;
    FontStyleEnum FontStyle = FontStyleEnum::Normal;
    FontWeightEnum FontWeight = FontWeightEnum::Normal;
    int32_t ID = 0;
    bool IsNotGrayOut = true;

  private:
    const FeaturePtr& SrcFeature() const { return m_srcFeature; }
    const std::optional<std::string>& OptionString() const { return m_optionString; }
    Platform::Printing::PrintTicketOption& Wrapped(const char* member) const;
    // Whether the feature's option texts are kept once read (false: read anew each time).
    static bool KeepsDisplayName(const std::string& featureName);
    std::string ComputeDisplayName() const;

    bool _isInkjet;
    OptionPtr m_srcOption;
    FeaturePtr m_srcFeature;
    std::optional<std::string> m_optionString;
    std::optional<std::string> name; // the display text once computed or set
    std::optional<std::string> m_imageSource;
};

} // namespace Tasks::Shared
