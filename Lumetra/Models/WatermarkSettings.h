#pragma once

// The watermark settings a print job applies: watermarks on or off, the
// watermark of the first page, whether the other pages get another and which,
// whether it lies in front of the page content, and outlined text. The two page
// choices name a watermark by its title (Base64 of its UTF-16LE text), which
// the print workflow looks up in the region's watermark file. Qt-free;
// singletons of the service container.

#include <cstdint>
#include <optional>
#include <string>

#include "Lumetra/Base/Model/IModel.h"
#include "Lumetra/Models/BaseComboBoxModel.h"
#include "Lumetra/Models/FeatureCheckBoxModel.h"
#include "Lumetra/Models/FeatureModelSupport.h"

namespace Lumetra::Models {

using Base::Model::LocalizedPrintTicketOption;

class CustomWatermarkSettingsFirst;
class CustomWatermarkSettingsOther;
class SelectedWatermark;
class WatermarkLayoutOrder;
class WatermarkOutlineTxt;
class WatermarkSettingPreviewText;

class WatermarkCommon : public FeatureCheckBoxModel
{
  public:
    WatermarkCommon() : FeatureCheckBoxModel("PageWatermark", PskNamespace(), "On", "Off") {}
    // The check-box initialisation; not offered before build 22000 of
    // version 10 of the system.
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    // The system's version (major, minor, build, revision in 16-bit parts,
    // major highest) offers watermarks.
    static bool IsOfferedOnVersion(std::uint64_t packedVersion);
    // The version the system reports; this platform offers every feature the
    // version gate guards.
    static std::uint64_t DeviceFamilyVersion();
};

class WatermarkCustomSettings : public FeatureCheckBoxModel, public Base::Model::IDetailSettingModel
{
  public:
    WatermarkCustomSettings() : FeatureCheckBoxModel("PageCustomSettings", QvpskNamespace(), "On", "Off") {}
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    void SetDependFunc() override;
    void SetOption(const std::any& option) override;
    void SetPropertyByDependFeature() override {}
    void SetOptionToInitOption() override;
    void SetInitOptionToCurrentOption() override;

  private:
    std::optional<LocalizedPrintTicketOption> _initOption;
    CustomWatermarkSettingsOther* _customWatermarkSettingsOtherMdoel = nullptr;
};

class WatermarkLayoutOrder : public FeatureCheckBoxModel, public Base::Model::IDetailSettingModel
{
  public:
    WatermarkLayoutOrder()
        : FeatureCheckBoxModel("PageLayoutOrder", QvpskNamespace(), "Foreground", "Background")
    {}
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    void SetDependFunc() override;
    // Outlined text is always drawn in front.
    void SetPropertyByDependFeature() override;
    void SetOptionToInitOption() override;
    void SetInitOptionToCurrentOption() override;

  private:
    WatermarkOutlineTxt* _watermarkOutlineTxt = nullptr;
    std::optional<LocalizedPrintTicketOption> _initOption;
};

class WatermarkOutlineTxt : public FeatureCheckBoxModel, public Base::Model::IDetailSettingModel
{
  public:
    WatermarkOutlineTxt() : FeatureCheckBoxModel("PageOutlineTxt", QvpskNamespace(), "On", "Off") {}
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    void SetOption(const std::any& option) override;
    void SetDependFunc() override;
    // Outlines only for a text watermark on the first page.
    void SetPropertyByDependFeature() override;
    void SetOptionToInitOption() override;
    void SetInitOptionToCurrentOption() override;

  private:
    CustomWatermarkSettingsFirst* _customWatermarkSettingsFirstModel = nullptr;
    WatermarkLayoutOrder* _watermarkLayoutOrderModel = nullptr;
    std::optional<LocalizedPrintTicketOption> _initOption;
};

// The first-page and other-pages choices: one option per record of the
// region's watermark file ("None" for the no-watermark record, else the title).
class CustomWatermarkSettingsChoice : public Base::Model::BaseComboBoxModel,
                                      public Base::Model::IDetailSettingModel
{
  public:
    explicit CustomWatermarkSettingsChoice(std::string featureName) : Featurename(std::move(featureName)) {}
    const std::string Featurename;
    std::string XmlNamespace = QvpskNamespace();

    std::string GetFeatureName() override { return Featurename; }
    std::string GetXmlNamespace() override { return XmlNamespace; }
    void InitModel(Base::ViewModel::IViewModel* viewModel) override;
    std::optional<LocalizedPrintTicketOption> CreateSelectedOption() override;
    // An option or an option name; writes the encoded name.
    void SetOption(const std::any& option) override;
    Base::Task<> ChangeOption(int index, bool isExclusiveDetach) override;
    void SetOptionToInitOption() override;
    void SetInitOptionToCurrentOption() override { _initOption = SelectedOption; }
    void SetPropertyByDependFeature() override {}
    // Makes the options again from the region's file, as InitModel does, but
    // keeps the starting choice that Cancel returns to.
    void ReloadOptions(Base::ViewModel::IViewModel* viewModel);

  protected:
    const char* LogClassName() const override { return "CustomWatermarkSettings"; }
    std::string LogPoint(const char* operation) const;
    // The position taken when the parameter names no option.
    virtual int FallbackPosition() const = 0;
    // The position Cancel takes when the starting option is gone.
    virtual int InitFallbackPosition() const = 0;
    virtual void AfterSelection() {}
    // The view model of the watermark check box.
    Base::ViewModel::IViewModel* WatermarkCheckBoxViewModel() const;

    std::optional<LocalizedPrintTicketOption> _initOption;

  private:
    bool _isInkModel = false;
};

class CustomWatermarkSettingsFirst : public CustomWatermarkSettingsChoice
{
  public:
    CustomWatermarkSettingsFirst() : CustomWatermarkSettingsChoice("PageCustomWatermarkSettingsFirst") {}
    void SetDependFunc() override;

  protected:
    int FallbackPosition() const override { return m_options.size() >= 2 ? 1 : 0; }
    int InitFallbackPosition() const override;
    // The outline box and the setting page's preview follow; the watermark list
    // selects the entry parallel to the choice.
    void AfterSelection() override;

  private:
    WatermarkOutlineTxt* _watermarkOutlineTxtModel = nullptr;
    WatermarkSettingPreviewText* _watermarkSettingPreviewTextModel = nullptr;
    SelectedWatermark* _selectedWatermarkModel = nullptr;
};

class CustomWatermarkSettingsOther : public CustomWatermarkSettingsChoice
{
  public:
    CustomWatermarkSettingsOther() : CustomWatermarkSettingsChoice("PageCustomWatermarkSettingsOther") {}
    void SetDependFunc() override;
    // Enabled only while the other pages have their own watermark.
    void SetPropertyByDependFeature() override;

  protected:
    int FallbackPosition() const override { return 0; }
    int InitFallbackPosition() const override { return 0; }

  private:
    WatermarkCustomSettings* _watermarkCustomSettingsModel = nullptr;
};

} // namespace Lumetra::Models
