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
class HeaderFooterFontName : public HeaderFooterComboModel
{
  public:
    // The fonts the list is made from (tests give a folder's); the system's when
    // none is set.
    static std::shared_ptr<const Platform::Fonts::Catalog>& FontCatalog();

    HeaderFooterFontName() : HeaderFooterComboModel("PageFontName") {}

    // The fonts of "FontNameYamlFile.yml" (made again for another display region),
    // sorted by shown name; the default is the window-only file's font, else the
    // display region's default font, else "Arial".
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    void SetDependFunc() override;
    std::optional<Base::Model::LocalizedPrintTicketOption> CreateSelectedOption() override;
    void SetOption(const std::any& option) override;
    Base::Task<> ChangeOption(int index, bool isExclusiveDetach) override;
    void SetOptionToInitOption() override;

    std::string fontNameYamlFile;

  private:
    HeaderFooterPreviewText* _headerFooterPreviewTextModel = nullptr;
};

// "PageFontSize": Size8 to Size12, shown as their point sizes.
class HeaderFooterFontSize : public HeaderFooterComboModel
{
  public:
    HeaderFooterFontSize() : HeaderFooterComboModel("PageFontSize") {}
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    void SetDependFunc() override;
    void SetOption(const std::any& option) override;

    // The "FontSize" scored property of an option; nothing without one.
    static std::optional<std::int32_t> PointSizeOf(const Base::Model::LocalizedPrintTicketOption& option);

  private:
    HeaderFooterPreviewText* _headerFooterPreviewTextModel = nullptr;
};

// "PageFontStyle": Regular, Bold, Italic, BoldItalic.
class HeaderFooterFontStyle : public HeaderFooterComboModel
{
  public:
    HeaderFooterFontStyle() : HeaderFooterComboModel("PageFontStyle") {}
    void SetDependFunc() override;
    void SetOption(const std::any& option) override;

  private:
    HeaderFooterPreviewText* _headerFooterPreviewTextModel = nullptr;
};

// What the two colour models share: the user-defined colours as options and the
// encoded "name,value" parameter.
class HeaderFooterColorModel : public HeaderFooterComboModel
{
  public:
    HeaderFooterColorModel(std::string keyword, std::string logClassName)
        : HeaderFooterComboModel(std::move(keyword)), m_logClassName(std::move(logClassName))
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
    void TellPreview();

    std::string m_logClassName;
    OutputColor* _outputColorModel = nullptr;
    HeaderFooterPreviewText* _headerFooterPreviewTextModel = nullptr;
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
