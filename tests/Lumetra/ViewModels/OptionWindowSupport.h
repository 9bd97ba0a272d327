#pragma once

// The option view models as the settings window starts them, over a settings
// session of a real printer: the container's option view models of the family,
// and plain stand-ins of their control kind for the features whose option view
// models are not part of it, all initialised in the window's order (every model
// from the session's ticket first, then the rules between the models).

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Lumetra/Base/IScheduler.h"
#include "Lumetra/Models/FeatureHarness.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/Models/ServiceRegistrations.h"
#include "Lumetra/Models/SettingsSessionSupport.h"
#include "Lumetra/ViewModels/AdvancedOptionViewModels.h"
#include "Lumetra/ViewModels/BasicOptionViewModels.h"
#include "Lumetra/ViewModels/BinOptionViewModels.h"
#include "Lumetra/ViewModels/LayoutOptionViewModels.h"
#include "Lumetra/ViewModels/SettingActivatedMainPageViewModel.h"

namespace Lumetra::Testing {

class OptionWindow
{
  public:
    OptionWindow()
    {
        Models::ServiceLocator::Reset();
        Models::ServiceLocator::SetConfigureServices(&Models::ConfigureServices);
        ViewModels::MultiplePageViewModel::s_isInformationInitComplete = false;
        ViewModels::NUpPresentationDirectionViewModel::s_isInformationInitComplete = false;
        ViewModels::BorderLineViewModel::s_isInformationInitComplete = false;
        using namespace ViewModels;
        Family<InputBinViewModel>();
        StandIn<HarnessComboViewModel, Models::MediaSize>();
        Family<OutputColorViewModel>();
        Family<MediaTypeViewModel>();
        Family<OutputQualityViewModel>();
        Family<CopiesViewModel>();
        Family<CollateViewModel>();
        Family<BorderlessViewModel>();
        Family<PageOrderViewModel>();
        StandIn<HarnessRadioViewModel, Models::Orientation>();
        Family<DocumentTypeViewModel>();
        StandIn<HarnessRadioViewModel, Models::DocumentPositionAdjustment>();
        Family<OutputBinViewModel>();
        Family<StapleViewModel>();
        Family<JogOffsetViewModel>();
        StandIn<HarnessCheckBoxViewModel, Models::PINPrint>();
        Family<MirrorPrintViewModel>();
        Family<ReversePrintViewModel>();
        StandIn<HarnessComboViewModel, Models::Scaling>();
        StandIn<HarnessNumberTextBoxViewModel, Models::ScalingScale>();
        StandIn<HarnessComboViewModel, Models::FitToPaperSzieScale>();
        Family<DuplexBookletViewModel>();
        Family<ReduceUnevenLinesStandardViewModel>();
        Family<ReduceUnevenLinesLargeViewModel>();
        Family<ReduceUnevenLinesOtherViewModel>();
        Family<BiDirectionalViewModel>();
        Family<MultiplePageViewModel>();
        Family<BorderLineViewModel>();
        Family<PrintCutoutLineViewModel>();
        Family<NUpPresentationDirectionViewModel>();
        StandIn<HarnessComboViewModel, Models::DuplexBookletBindType>();
        StandIn<HarnessComboViewModel, Models::BookletPrintingMethod>();
        StandIn<HarnessNumberTextBoxViewModel, Models::DivideIntoSetsNumber>();
        Family<ReduceSmudgeViewModel>();
        Family<TonerSaveModeViewModel>();
        Family<DensityAdjustmentViewModel>();
        StandIn<HarnessRadioViewModel, Models::JobQuietMode>();
        Family<DocumentPositionAdjustmentXViewModel>();
        Family<DocumentPositionAdjustmentYViewModel>();
        StandIn<HarnessRadioViewModel, Models::ImprovePrintOutputModel>();
        Family<AvoidMailBoxFullViewModel>();
        Family<WatermarkViewModel>();
        Family<HeaderFooterViewModel>();
        StandIn<HarnessSliderViewModel, Models::ReduceSmudgeLevel>();
        StandIn<HarnessSliderViewModel, Models::DensityAdjustmentLevel>();
        StandIn<HarnessCheckBoxViewModel, Models::DuplexBookletOffset>();
        StandIn<HarnessRadioViewModel, Models::DuplexBookletOffsetUnit>();
        StandIn<HarnessUnitConvertViewModel, Models::DuplexBookletOffsetNumber>();
        Family<ColorModeViewModel>();
        StandIn<HarnessSliderTextViewModel, Models::Brightness>();
        StandIn<HarnessSliderTextViewModel, Models::Contrast>();
        Family<ImproveGrayColorViewModel>();
        Family<EnhanceBlackPrintingViewModel>();
    }
    ~OptionWindow()
    {
        // The stand-ins observe their models' option lists: they go first.
        m_standIns.clear();
        Models::ServiceLocator::Reset();
    }

    // As the window starts them: on pool tasks (here inside a pool context, so
    // that the models' notices send nothing to the information area yet).
    void Start()
    {
        Base::PoolContextScope poolContext;
        for (auto* viewModel : m_order) {
            viewModel->NoticeOnNavigatedTo();
        }
        for (auto* viewModel : m_order) {
            viewModel->NoticeAllFeatureModelSet();
        }
    }

    template <class V> static V* Get() { return Models::ServiceLocator::Instance().GetService<V>(); }
    template <class M> static M* Model() { return Models::ServiceLocator::Instance().GetService<M>(); }

    // Every option view model of the family, in the window's order.
    const std::vector<Base::ViewModel::IViewModel*>& FamilyMembers() const { return m_family; }

  private:
    template <class V> void Family()
    {
        auto* viewModel = Get<V>();
        m_order.push_back(viewModel);
        m_family.push_back(viewModel);
    }
    template <template <class> class V, class M> void StandIn()
    {
        auto standIn = std::make_unique<V<M>>(Model<M>());
        m_order.push_back(standIn.get());
        m_standIns.push_back(std::move(standIn));
    }

    std::vector<Base::ViewModel::IViewModel*> m_order;
    std::vector<Base::ViewModel::IViewModel*> m_family;
    std::vector<std::unique_ptr<Base::ViewModel::IViewModel>> m_standIns;
};

// A settings session over one of the project's printers, for one test.
class OptionWindowSession
{
  public:
    explicit OptionWindowSession(const std::string& profile)
        : m_profile(TestPrinter::OwnProfile(profile)), m_name(PrinterName(m_profile))
    {
        ViewModels::SettingActivatedMainPageViewModel::SetSavePrinterName(m_name);
        Session = OpenSettingsSession(CapabilitiesOf(m_profile), m_name);
        Window = std::make_unique<OptionWindow>();
    }
    ~OptionWindowSession()
    {
        Window.reset();
        Models::PrintTicket::GetInstance().Reset();
        ViewModels::SettingActivatedMainPageViewModel::SetSavePrinterName({});
        ViewModels::SettingActivatedMainPageViewModel::SetIsExecuteMergePrintTicket(false);
    }

    std::shared_ptr<PrinterSettingsSession> Session;
    std::unique_ptr<OptionWindow> Window;

  private:
    std::filesystem::path m_profile;
    std::string m_name;
};

} // namespace Lumetra::Testing
