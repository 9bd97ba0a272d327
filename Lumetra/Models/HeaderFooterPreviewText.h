#pragma once

// The sample of the header-and-footer line on its page: placeholders for the
// date, the time and the identification, in the chosen font, size, style and
// colours, on the chosen background. Recomposed after every change of the other
// header-and-footer models; the printed line itself is composed by the job side.
// Qt-free; a singleton of the service container.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Lumetra/Models/HeaderFooterFontModels.h"
#include "Lumetra/Models/HeaderFooterModels.h"

namespace Lumetra::Models {

// The sample's view model as the preview model fills it.
class IHeaderFooterPreviewTextViewModel
{
  public:
    virtual ~IHeaderFooterPreviewTextViewModel() = default;
    virtual void ShowText(const std::string& text) = 0;
    virtual void ShowFontFamily(const std::string& family) = 0;
    // The style option's name ("Regular", "Bold", ...); nothing leaves the style.
    virtual void ChangeFontStyle(const std::optional<std::string>& styleName) = 0;
    virtual void ShowFontSize(double size) = 0;
    virtual void ChangeFontColor(std::int32_t color) = 0;
    virtual void ChangeFontBackgroundColor(std::int32_t color, std::int32_t darkness) = 0;
    virtual void ChangeBackgroundDarkness(std::int32_t darkness) = 0;
};

class HeaderFooterPreviewText : public Base::Model::BaseTextBoxModel, public Base::Model::IDetailSettingModel
{
  public:
    std::string Paramname = "PagePreviewText";
    std::string XmlNamespace = QvpskNamespace();

    std::string GetParamName() override { return Paramname; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    void SetDependFunc() override;
    bool IsNullDependModels() const;
    // Recomposes the sample and pushes text, font and colours to the view model.
    void SetPropertyByDependFeature() override;
    // "[Date] [Time] [ID]" without the parts set to none; shown and returned.
    std::string ChangePreviewText();
    void ChangeText(const std::string& text) override { BaseTextBoxModel::SetOption(text); }
    // The sample is never typed: both throw std::logic_error.
    bool IsInvalidInput(const std::string& text) override;
    std::vector<std::string> GetNotSaveTexts() override;
    void SetInitOptionToCurrentOption() override { _initValue = Value; }
    void SetOptionToInitOption() override { BaseTextBoxModel::SetOption(_initValue); }

  private:
    IHeaderFooterPreviewTextViewModel* PreviewViewModel() const;

    std::string _initValue;
    OutputColor* _outputColorModel = nullptr;
    DateFormat* _dateFormatModel = nullptr;
    TimeFormat* _timeFormatModel = nullptr;
    IDPrint* _iDPrintModel = nullptr;
    HeaderFooterBackground* _headerFooterBackgroundModel = nullptr;
    HeaderFooterDarkness* _headerFooterDarknessModel = nullptr;
    HeaderFooterFontName* _headerFooterFontNameModel = nullptr;
    HeaderFooterFontStyle* _headerFooterFontStyleModel = nullptr;
    HeaderFooterFontSize* _headerFooterFontSizeModel = nullptr;
    HeaderFooterFontColor* _headerFooterFontColorModel = nullptr;
    HeaderFooterBackgroudColor* _headerFooterBackgroudColorModel = nullptr;
};

} // namespace Lumetra::Models
