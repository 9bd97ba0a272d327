/*
 * Gives tests a fixture that builds a fresh service container, opens a printer session, and takes
 * the option view models through two start-up passes. The fixture's constructor does this work and
 * its destructor undoes the process-wide state it touched, so one fixture should be alive at a
 * time. Tests reach the same view models through the container or through the fixture's own list.
 * The page move recorder is independent of the fixture and collects what arrives through the
 * shared messenger.
 */
#pragma once

// The option view models of the container started as the settings window starts
// them (by rank: every view model reads its feature from the session's ticket,
// then the models bind to the models they depend on), over a settings session of
// a printer of the project, and a recorder of the page moves sent over the bus.

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Lumetra/Base/Strings.h"
#include "Lumetra/Base/ViewModel/BaseSettingPageViewModel.h"
#include "Lumetra/Models/Messages.h"
#include "Lumetra/Models/Messenger.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/Models/ServiceRegistrations.h"
#include "Lumetra/Models/SettingsSessionSupport.h"
#include "Lumetra/ViewModels/AdvancedOptionViewModels.h"
#include "Lumetra/ViewModels/BasicOptionViewModels.h"
#include "Lumetra/ViewModels/BinOptionViewModels.h"
#include "Lumetra/ViewModels/DuplexBookletDetailViewModels.h"
#include "Lumetra/ViewModels/LayoutOptionViewModels.h"
#include "Lumetra/ViewModels/PaperSizeViewModels.h"
#include "Lumetra/ViewModels/RadioOptionViewModels.h"
#include "Lumetra/ViewModels/SecurePrintViewModels.h"
#include "Lumetra/ViewModels/SliderOptionViewModels.h"
#include "Tasks/Shared/Localization.h"

namespace Lumetra::Testing {

namespace VM = Lumetra::Base::ViewModel;

// Looks the service up in the current container on every call and caches nothing. Callers do not
// own the pointer, and should not keep it past a reset of the service locator.
template <class T> T* Shared()
{
    return Models::ServiceLocator::Instance().GetService<T>();
}

// The option view models of the classes, from the container, in order.
template <class... T> std::vector<VM::IViewModel*> OptionViewModels()
{
    // The pack expands inside braces, so services are resolved left to right and the result
    // follows the template arguments. An empty pack gives an empty vector.
    return {static_cast<VM::IViewModel*>(Shared<T>())...};
}

// Page moves and Back presses as the window would see them.
class PageMoveRecorder
{
  public:
    // The handler captures this, so every move lands in the object constructed here. A copy of the
    // recorder would have no registration of its own.
    PageMoveRecorder()
    {
        Models::Messenger::GetInstance().Register<Models::MovePageItem>(
            this,
            [this](const Models::MovePageItem& item) { Moves.emplace_back(item.PageName, item.IsBackPage); });
    }
    // The weak pointer lets a holder find out whether the recorder still exists without prolonging
    // its life.
    std::weak_ptr<void> LivenessToken() const { return m_liveness; }

    // Kept in order of arrival, repeats included. A forward move to page A is stored as {"A",
    // false}; a Back press has true as its second value.
    std::vector<std::pair<std::string, bool>> Moves;

  private:
    // Only the ownership count matters, not the integer. Being declared after Moves, it is
    // destroyed first, so the token has expired before the list goes away.
    std::shared_ptr<void> m_liveness = std::make_shared<int>(0);
};

// A settings session over one printer with the container's option view models
// started.
class StartedSettings
{
  public:
    explicit StartedSettings(const std::filesystem::path& profile)
        : StartedSettings(CapabilitiesOf(profile), PrinterName(profile))
    {}
    StartedSettings(const std::shared_ptr<const Platform::Printing::CapabilitiesModel>& capabilities,
                    const std::string& name)
    {
        // Starts from an empty locator, so view models resolved by an earlier test are not reused
        // with their old state.
        Models::ServiceLocator::Reset();
        // Has to be in place before the first Shared call below, which resolves services from this
        // configuration.
        Models::ServiceLocator::SetConfigureServices(&Models::ConfigureServices);
        // The app's texts, as the program installs them.
        Base::SetStringSource([](std::string_view map, std::string_view key) {
            return Tasks::Shared::Localization::GetInstance().LoadString(map, key);
        });
        // Must come before the view models start, because they read their features from this
        // session's ticket.
        Session = OpenSettingsSession(capabilities, name);
        // The container's option view models with the window's ranks, in its order.
        const std::vector<std::pair<VM::IViewModel*, int>> ranked = {
            {Shared<ViewModels::InputBinViewModel>(), 10},
            {Shared<ViewModels::MediaSizeViewModel>(), 10},
            {Shared<ViewModels::OutputColorViewModel>(), 10},
            {Shared<ViewModels::OutputBinViewModel>(), 20},
            {Shared<ViewModels::MediaTypeViewModel>(), 10},
            {Shared<ViewModels::OutputQualityViewModel>(), 10},
            {Shared<ViewModels::CopiesViewModel>(), 10},
            {Shared<ViewModels::CollateViewModel>(), 10},
            {Shared<ViewModels::BorderlessViewModel>(), 10},
            {Shared<ViewModels::PageOrderViewModel>(), 10},
            {Shared<ViewModels::StapleViewModel>(), 20},
            {Shared<ViewModels::JogOffsetViewModel>(), 20},
            {Shared<ViewModels::PINPrintViewModel>(), 20},
            {Shared<ViewModels::PINPrintPassViewModel>(), 40},
            {Shared<ViewModels::MirrorPrintViewModel>(), 20},
            {Shared<ViewModels::ReversePrintViewModel>(), 20},
            {Shared<ViewModels::OrientationViewModel>(), 10},
            {Shared<ViewModels::ScalingViewModel>(), 20},
            {Shared<ViewModels::ScalingScaleViewModel>(), 20},
            {Shared<ViewModels::FitToPaperSzieScaleViewModel>(), 20},
            {Shared<ViewModels::ReduceSmudgeViewModel>(), 20},
            {Shared<ViewModels::ReduceSmudgeLevelViewModel>(), 40},
            {Shared<ViewModels::DuplexBookletViewModel>(), 20},
            {Shared<ViewModels::ReduceUnevenLinesStandardViewModel>(), 20},
            {Shared<ViewModels::ReduceUnevenLinesLargeViewModel>(), 20},
            {Shared<ViewModels::ReduceUnevenLinesOtherViewModel>(), 20},
            {Shared<ViewModels::BiDirectionalViewModel>(), 20},
            {Shared<ViewModels::HeaderFooterViewModel>(), 20},
            {Shared<ViewModels::WatermarkViewModel>(), 20},
            {Shared<ViewModels::MultiplePageViewModel>(), 20},
            {Shared<ViewModels::BorderLineViewModel>(), 20},
            {Shared<ViewModels::PrintCutoutLineViewModel>(), 20},
            {Shared<ViewModels::NUpPresentationDirectionViewModel>(), 20},
            {Shared<ViewModels::DuplexBookletBindTypeViewModel>(), 20},
            {Shared<ViewModels::BookletPrintingMethodViewModel>(), 20},
            {Shared<ViewModels::DivideIntoSetsNumberViewModel>(), 20},
            {Shared<ViewModels::DuplexBookletOffsetViewModel>(), 40},
            {Shared<ViewModels::DuplexBookletOffsetUnitViewModel>(), 40},
            {Shared<ViewModels::DuplexBookletOffsetNumberViewModel>(), 40},
            {Shared<ViewModels::TonerSaveModeViewModel>(), 20},
            {Shared<ViewModels::DensityAdjustmentViewModel>(), 20},
            {Shared<ViewModels::DensityAdjustmentLevelViewModel>(), 40},
            {Shared<ViewModels::QuietModeViewModel>(), 20},
            {Shared<ViewModels::DocumentTypeViewModel>(), 10},
            {Shared<ViewModels::ColorModeViewModel>(), 40},
            {Shared<ViewModels::BrightnessViewModel>(), 40},
            {Shared<ViewModels::ContrastViewModel>(), 40},
            {Shared<ViewModels::ImproveGrayColorViewModel>(), 40},
            {Shared<ViewModels::EnhanceBlackPrintingViewModel>(), 40},
            {Shared<ViewModels::DocumentPositionAdjustmentViewModel>(), 10},
            {Shared<ViewModels::DocumentPositionAdjustmentXViewModel>(), 20},
            {Shared<ViewModels::DocumentPositionAdjustmentYViewModel>(), 20},
            {Shared<ViewModels::ImprovePrintOutputViewModel>(), 20},
            {Shared<ViewModels::AvoidMailBoxFullViewModel>(), 20},
        };
        // Sorting a copy leaves ranked in window order, which Started needs further down.
        std::vector<std::pair<VM::IViewModel*, int>> byRank = ranked;
        // The sort must be stable so that equal ranks keep the window's order. OutputBinViewModel,
        // for example, is fourth in the list with rank 20, but starts thirteenth, after the twelve
        // view models of rank 10 and ahead of the others of rank 20.
        std::stable_sort(byRank.begin(), byRank.end(),
                         [](const auto& left, const auto& right) { return left.second < right.second; });
        for (const auto& [viewModel, rank] : ranked) {
            Started.push_back(viewModel);
        }
        // Runs to the end before the next loop begins, so every view model has its feature by the
        // time any of them binds to another.
        for (const auto& [viewModel, rank] : byRank) {
            viewModel->NoticeOnNavigatedTo();
        }
        for (const auto& [viewModel, rank] : byRank) {
            viewModel->NoticeAllFeatureModelSet();
        }
    }
    // Session and Started are members, so they are destroyed after this body, and the session is
    // still held while the container is reset.
    ~StartedSettings()
    {
        VM::BaseSettingPageViewModel::BreadCrumbItems().Clear();
        // An empty source replaces the lambda installed by the constructor, so later tests do not
        // inherit these texts.
        Base::SetStringSource({});
        Models::ServiceLocator::Reset();
        // The ticket is a singleton that outlives this object, so settings changed by one test
        // would otherwise carry over to the next.
        Models::PrintTicket::GetInstance().Reset();
    }

    std::shared_ptr<PrinterSettingsSession> Session;
    // The started option view models, in the window's order.
    std::vector<VM::IViewModel*> Started;
};

} // namespace Lumetra::Testing
