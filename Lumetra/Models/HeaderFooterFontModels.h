#pragma once

// The look of the header-and-footer line: font family, size, style, text colour
// and background colour. The two colours are chosen from the user-defined
// colours and kept in the ticket as Base64 of the UTF-16LE text "name,value"
// (value: the 24-bit RGB number in decimal). Qt-free; singletons of the service
// container.

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "Lumetra/Models/HeaderFooterModels.h"

namespace Platform::Fonts {
class Catalog;
}

namespace Lumetra::Models {

class HeaderFooterBackground;
class HeaderFooterPreviewText;
class OutputColor;

// A colour combo box whose button opens the user-defined colour page.
class IColorPageButtonViewModel
{
  public:
    virtual ~IColorPageButtonViewModel() = default;
    virtual void SetButtonIsEnable(bool isEnabled) = 0;
};

// "PageFontName": the font's key, as plain text.
class HeaderFooterFontName : public HeaderFooterPreviewedComboModel
{
  public:
    // The fonts the list is made from (tests give a folder's); the system's when
    // none is set.
    static std::shared_ptr<const Platform::Fonts::Catalog>& FontCatalog();

    HeaderFooterFontName() : HeaderFooterPreviewedComboModel("PageFontName") {}

    // The fonts of "FontNameYamlFile.yml" (made again for another display region),
    // sorted by shown name; the default is the window-only file's font, else the
    // display region's default font, else "Arial".
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    std::optional<Base::Model::LocalizedPrintTicketOption> CreateSelectedOption() override;
    void SetOption(const std::any& option) override;
    Base::Task<> ChangeOption(int index, bool isExclusiveDetach) override;
    void SetOptionToInitOption() override;

    std::string fontNameYamlFile;
};

// "PageFontSize": Size8 to Size12, shown as their point sizes.
class HeaderFooterFontSize : public HeaderFooterPreviewedComboModel
{
  public:
    HeaderFooterFontSize() : HeaderFooterPreviewedComboModel("PageFontSize") {}
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;

    // The "FontSize" scored property of an option; nothing without one.
    static std::optional<std::int32_t> PointSizeOf(const Base::Model::LocalizedPrintTicketOption& option);
};

// "PageFontStyle": Regular, Bold, Italic, BoldItalic.
class HeaderFooterFontStyle : public HeaderFooterPreviewedComboModel
{
  public:
    HeaderFooterFontStyle() : HeaderFooterPreviewedComboModel("PageFontStyle") {}
};

// What the two colour models share: the user-defined colours as options and the
// encoded "name,value" parameter.
class HeaderFooterColorModel : public HeaderFooterPreviewedComboModel
{
  public:
    HeaderFooterColorModel(std::string keyword, std::string logClassName)
        : HeaderFooterPreviewedComboModel(std::move(keyword)), m_logClassName(std::move(logClassName))
    {}
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    // The colour the parameter names by name and value; the fallback when it
    // names none (or cannot be read).
    std::optional<Base::Model::LocalizedPrintTicketOption> CreateSelectedOption() override;
    // An option or an option name; writes the encoded colour.
    void SetOption(const std::any& option) override;
    Base::Task<> ChangeOption(int index, bool isExclusiveDetach) override;

  protected:
    virtual std::optional<Base::Model::LocalizedPrintTicketOption> FallbackOption() const = 0;
    const char* LogClassName() const override { return m_logClassName.c_str(); }

    std::string m_logClassName;
    OutputColor* _outputColorModel = nullptr;
};

// "PageFontColor".
class HeaderFooterFontColor : public HeaderFooterColorModel
{
  public:
    HeaderFooterFontColor() : HeaderFooterColorModel("PageFontColor", "HeaderFooterFontColor") {}
    void SetDependFunc() override;
    // Shown only on a colour printer.
    void SetPropertyByDependFeature() override;
    void SetOptionToInitOption() override;

  protected:
    std::optional<Base::Model::LocalizedPrintTicketOption> FallbackOption() const override;
};

// "PageBackgroudColor".
class HeaderFooterBackgroudColor : public HeaderFooterColorModel
{
  public:
    HeaderFooterBackgroudColor() : HeaderFooterColorModel("PageBackgroudColor", "HeaderFooterBackgroudColor")
    {}
    // The working name of the first user-defined colour whose LangKey is "White",
    // or the empty text.
    static std::string GetWhiteName();

    void SetDependFunc() override;
    bool IsNullDependModels() const;
    void SetPropertyByDependFeature() override { SetPropertyByDependFeature("PageBackground"); }
    // Shown only on a colour printer; usable only on an opaque background.
    void SetPropertyByDependFeature(const std::string& featureName);
    void SetOptionToInitOption() override;

  protected:
    std::optional<Base::Model::LocalizedPrintTicketOption> FallbackOption() const override;

  private:
    HeaderFooterBackground* _headerFooterBackgroundModel = nullptr;
};

} // namespace Lumetra::Models
