/*
 * Drives the feature models through the same view model calls the page makes, so a test can start
 * them, make choices and look at the messages. FeatureHarness takes each model from the container,
 * wraps it in a view model stored under its keyword, and Start runs two passes over them:
 * initialise, then bind. The container and the bus are reached through static access, so building
 * a harness resets the container for the whole process and two harnesses cannot live side by side.
 * A test builds the harness, swaps in container view models if it needs them, and calls Start.
 * BusRecorder holds only what is sent after its own construction.
 */
#pragma once

// The harness over the feature models: for each feature model of the container a
// plain option view model of its control kind (the page's option view models add
// nothing the harness checks), initialised as the settings window does it (all
// models, then their dependencies), and a recorder of the messages the choices
// send over the bus.

#include <any>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Lumetra/Models/BasicFeatureModels.h"
#include "Lumetra/Models/BiDirectionalModels.h"
#include "Lumetra/Models/DuplexBookletModels.h"
#include "Lumetra/Models/MultiplePageModels.h"
#include "Lumetra/Models/ScalingModels.h"
#include "Lumetra/Models/BinModels.h"
#include "Lumetra/Models/ColorModels.h"
#include "Lumetra/Models/CopiesCollate.h"
#include "Lumetra/Models/CustomPaperSize.h"
#include "Lumetra/Models/DocumentPositionAdjustment.h"
#include "Lumetra/Models/MediaSize.h"
#include "Lumetra/Models/MediaType.h"
#include "Lumetra/Models/Messages.h"
#include "Lumetra/Models/Messenger.h"
#include "Lumetra/Models/OutputOptionModels.h"
#include "Lumetra/Models/PrintOutputModels.h"
#include "Lumetra/Models/SecurePrint.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/Models/ServiceRegistrations.h"
#include "Lumetra/Models/Staple.h"
#include "Lumetra/Models/UserDefinedSize.h"
#include "Lumetra/ViewModels/BaseCheckBoxViewModel.h"
#include "Lumetra/ViewModels/BaseComboBoxViewModel.h"
#include "Lumetra/ViewModels/BaseNumberTextBoxViewModel.h"
#include "Lumetra/ViewModels/BasePasswordBoxViewModel.h"
#include "Lumetra/ViewModels/BaseRadioButtonViewModel.h"
#include "Lumetra/ViewModels/BaseSliderViewModel.h"
#include "Lumetra/ViewModels/BaseTextBoxViewModel.h"
#include "Lumetra/ViewModels/BaseUnitConvertNumberTextBoxViewModel.h"

namespace Lumetra::Testing {

namespace VM = Lumetra::Base::ViewModel;
namespace BM = Lumetra::Base::Model;

// A plain option view model over the model M: the model is initialised when the
// page is shown, as the settings window does it.
template <class Base, class M> class HarnessViewModel : public Base
{
  public:
    // The model is borrowed, not owned: it belongs to the container and must outlive this view
    // model.
    explicit HarnessViewModel(M* model) : m_model(model) {}
    void NoticeOnNavigatedTo() override
    {
        // The model is initialised with this view model before the view model sets its own
        // properties, so these are set against an initialised model. The explicit this-> is needed
        // because Base is a template parameter and its members are not found by plain lookup.
        m_model->InitModel(this);
        this->SetInitProperty();
    }

  protected:
    // Protected, so that the control classes below can hand it out as the base model type of their
    // control.
    M* m_model;
};

// A control kind that asks whether its feature is always listed in the information
// area: the harness lists it only when it is not the default.
template <class Base, class M> class HarnessListedViewModel : public HarnessViewModel<Base, M>
{
  public:
    using HarnessViewModel<Base, M>::HarnessViewModel;
    // The printer tests build on this answer: for combos and radio buttons they expect a listed
    // message only when the control is enabled and the option is not the model's default.
    bool IsInformationAreaDefaultVisibleFeature() override { return false; }
};

// As in the other control classes here, M must derive from the base model that the accessor
// returns; a model paired with the wrong control kind fails to compile when it is added.
template <class M>
class HarnessComboViewModel final : public HarnessListedViewModel<VM::BaseComboBoxViewModel, M>
{
  public:
    using HarnessListedViewModel<VM::BaseComboBoxViewModel, M>::HarnessListedViewModel;
    BM::BaseComboBoxModel* Model() override { return this->m_model; }
};

// Sits directly on HarnessViewModel, without the listing override. The tests accordingly compare a
// check box's listing with its checked and enabled state, not with a default option.
template <class M>
class HarnessCheckBoxViewModel final : public HarnessViewModel<VM::BaseCheckBoxViewModel, M>
{
  public:
    using HarnessViewModel<VM::BaseCheckBoxViewModel, M>::HarnessViewModel;
    BM::BaseCheckBoxModel* Model() override { return this->m_model; }
};

template <class M>
class HarnessRadioViewModel final : public HarnessListedViewModel<VM::BaseRadioButtonViewModel, M>
{
  public:
    using HarnessListedViewModel<VM::BaseRadioButtonViewModel, M>::HarnessListedViewModel;
    BM::BaseRadioButtonModel* Model() override { return this->m_model; }
    // A header applies when the model supports the feature and knows an option of that name.
    // Support is tested first, so the options of an unsupported feature are not searched.
    bool IsApplicableViewModelFromHeader(const std::string& content) override
    {
        return this->m_model->SupportFeature && this->m_model->FindOption(content).has_value();
    }
};

template <class M>
class HarnessNumberTextBoxViewModel final : public HarnessListedViewModel<VM::BaseNumberTextBoxViewModel, M>
{
  public:
    using HarnessListedViewModel<VM::BaseNumberTextBoxViewModel, M>::HarnessListedViewModel;
    BM::BaseNumberTextBoxModel* Model() override { return this->m_model; }
};

template <class M>
class HarnessSliderViewModel final : public HarnessListedViewModel<VM::BaseSliderViewModel, M>
{
  public:
    using HarnessListedViewModel<VM::BaseSliderViewModel, M>::HarnessListedViewModel;
    // This control kind hands out its model through SliderModel, where the other kinds here use
    // Model.
    BM::BaseSliderModel* SliderModel() override { return this->m_model; }
    // A fixed count, whatever the range of the model, so slider tests do not vary with the printer
    // in this respect.
    int GetTickNum() override { return 2; }
};

template <class M>
class HarnessSliderTextViewModel final : public HarnessListedViewModel<VM::BaseSliderTextViewModel, M>
{
  public:
    using HarnessListedViewModel<VM::BaseSliderTextViewModel, M>::HarnessListedViewModel;
    BM::BaseSliderTextModel* Model() override { return this->m_model; }
    int GetTickNum() override { return 2; }
    bool IsSignApplied() override { return true; }
};

template <class M>
class HarnessUnitConvertViewModel final
    : public HarnessListedViewModel<VM::BaseUnitConvertNumberTextBoxViewModel, M>
{
  public:
    using HarnessListedViewModel<VM::BaseUnitConvertNumberTextBoxViewModel, M>::HarnessListedViewModel;
    BM::BaseUnitConvertNumberTextBoxModel* Model() override { return this->m_model; }
};

// Does not go through HarnessViewModel, so it repeats the same order itself: the model first, then
// the view model's properties. The base is a fixed class here, which is why no this-> is needed.
template <class M> class HarnessTextBoxViewModel final : public VM::BaseTextBoxViewModel
{
  public:
    explicit HarnessTextBoxViewModel(M* model) : m_model(model) {}
    BM::BaseTextBoxModel* Model() override { return m_model; }
    bool IsInformationAreaDefaultVisibleFeature() override { return false; }
    void NoticeOnNavigatedTo() override
    {
        m_model->InitModel(this);
        SetInitProperty();
    }

  private:
    M* m_model;
};

// The PIN box: records the error-display refreshes the PIN model asks for.
class HarnessPasswordViewModel final
    : public HarnessViewModel<VM::BasePasswordBoxViewModel, Models::PINPrintPass>,
      public Models::IPINPrintPassErrorDisplay
{
  public:
    using HarnessViewModel::HarnessViewModel;
    // The base is a finished template instance, so m_model is found without this->, unlike in the
    // templates above.
    BM::BasePasswordBoxModel* Model() override { return m_model; }
    // Deliberately does nothing, so a request for the message leaves no trace in the harness.
    void ShowSecureInvalidMessageForOKButton() override {}
    void ChangeErrorMessageVisibility() override { ++ErrorDisplayRefreshes; }
    // Only grows. A test interested in one step has to compare with the count taken before that
    // step.
    int ErrorDisplayRefreshes = 0;
};

// What went over the bus, in order.
class BusRecorder
{
  public:
    // The handlers capture this, so the recorder must stay at its address: a copy or a moved-to
    // object would not receive the messages, which keep going to the object that registered.
    BusRecorder()
    {
        auto& bus = Models::Messenger::GetInstance();
        bus.Register<Models::InformationAreaFeatureOptionUpdate>(
            this, [this](const auto& message) { Information.push_back(message); });
        bus.Register<Models::PrintProfileFeatureOptionUpdate>(
            this, [this](const auto& message) { Profile.push_back(message); });
        bus.Register<Models::DisableOKApplyButton>(
            this, [this](const auto& message) { OkButton.push_back(message); });
    }
    // The token expires when the recorder's m_liveness is destroyed, so a holder can find out
    // whether the captured pointer still refers to a living object before calling a handler.
    std::weak_ptr<void> LivenessToken() const { return m_liveness; }
    // Empties the records but keeps the registrations, so a test can clear before each step and
    // then read only what that step sent.
    void Clear()
    {
        Information.clear();
        Profile.clear();
        OkButton.clear();
    }

    // Each message type has its own list. Order is kept within a list, but nothing records how
    // messages of different types followed each other.
    std::vector<Models::InformationAreaFeatureOptionUpdate> Information;
    std::vector<Models::PrintProfileFeatureOptionUpdate> Profile;
    std::vector<Models::DisableOKApplyButton> OkButton;

  private:
    // Declared last and so destroyed first: the token has expired before the lists the handlers
    // write to are gone. Keep it at the end when adding members.
    std::shared_ptr<void> m_liveness = std::make_shared<int>(0);
};

// The container's feature models with one option view model each, in the order
// the settings window initialises them (its ranks), then bound to each other.
class FeatureHarness
{
  public:
    // The container is built from `configure` (the program's registrations unless
    // a test adds its doubles).
    explicit FeatureHarness(Models::ServiceLocator::Configure configure = &Models::ConfigureServices)
    {
        // Both calls must come before the first Add, which asks the container for a model;
        // otherwise the models could come from the container of an earlier test.
        Models::ServiceLocator::Reset();
        Models::ServiceLocator::SetConfigureServices(std::move(configure));
        // Rank 10, 20 and 40 in the window's order.
        Add<HarnessComboViewModel, Models::InputBin>("JobInputBin");
        // The sequence of these calls is the sequence of both passes in Start, so moving a line
        // changes when its model is initialised and bound.
        Add<HarnessComboViewModel, Models::MediaSize>("PageMediaSize");
        Add<HarnessComboViewModel, Models::OutputColor>("PageOutputColor");
        Add<HarnessComboViewModel, Models::MediaType>("PageMediaType");
        Add<HarnessComboViewModel, Models::OutputQuality>("PageOutputQuality");
        Add<HarnessNumberTextBoxViewModel, Models::Copies>("JobCopiesAllDocuments");
        Add<HarnessCheckBoxViewModel, Models::Collate>("DocumentCollate");
        Add<HarnessCheckBoxViewModel, Models::Borderless>("PageBorderless");
        Add<HarnessCheckBoxViewModel, Models::PageOrder>("JobPageOrder");
        Add<HarnessRadioViewModel, Models::Orientation>("PageOrientation");
        Add<HarnessComboViewModel, Models::DocumentType>("JobDocumentType");
        Add<HarnessRadioViewModel, Models::DocumentPositionAdjustment>("PageDocumentPositionAdjustmentUnit");
        Add<HarnessComboViewModel, Models::OutputBin>("JobOutputBin");
        Add<HarnessCheckBoxViewModel, Models::Staple>("JobStapleAllDocuments");
        Add<HarnessCheckBoxViewModel, Models::JogOffset>("JobBindAllDocuments");
        Add<HarnessCheckBoxViewModel, Models::PINPrint>("JobPasscode");
        Add<HarnessCheckBoxViewModel, Models::MirrorPrint>("PageMirrorImage");
        Add<HarnessCheckBoxViewModel, Models::ReversePrint>("PageReverseImage");
        Add<HarnessComboViewModel, Models::Scaling>("PageScaling");
        Add<HarnessNumberTextBoxViewModel, Models::ScalingScale>("PageScalingScale");
        Add<HarnessComboViewModel, Models::FitToPaperSzieScale>("PageFitMediaSize");
        Add<HarnessComboViewModel, Models::DuplexBooklet>("JobDuplexBooklet");
        Add<HarnessCheckBoxViewModel, Models::ReduceUnevenLinesStandard>("PageReduceUnevenLinesStandardSize");
        Add<HarnessCheckBoxViewModel, Models::ReduceUnevenLinesLarge>("PageReduceUnevenLinesLargeSize");
        Add<HarnessCheckBoxViewModel, Models::ReduceUnevenLinesOther>("PageReduceUnevenLinesOtherSize");
        Add<HarnessCheckBoxViewModel, Models::BiDirectional>("JobBiDirectional");
        Add<HarnessComboViewModel, Models::MultiplePage>("JobNUpAllDocumentsContiguously");
        Add<HarnessComboViewModel, Models::BorderLine>("PageBorderLine");
        Add<HarnessCheckBoxViewModel, Models::PrintCutoutLine>("PagePrintCutOutLine");
        Add<HarnessComboViewModel, Models::NUpPresentationDirection>("JobNUpPresentationDirection");
        Add<HarnessComboViewModel, Models::DuplexBookletBindType>("JobDuplexBookletBindType");
        Add<HarnessComboViewModel, Models::BookletPrintingMethod>("JobBookletPrintingMethod");
        Add<HarnessNumberTextBoxViewModel, Models::DivideIntoSetsNumber>("JobBindBookletDivideSheets");
        Add<HarnessCheckBoxViewModel, Models::ReduceSmudge>("PageReduceSmudge");
        Add<HarnessCheckBoxViewModel, Models::TonerSaveMode>("JobTonerSaveMode");
        Add<HarnessCheckBoxViewModel, Models::DensityAdjustment>("PageDensityAdjustment");
        Add<HarnessRadioViewModel, Models::JobQuietMode>("JobQuietMode");
        // The keywords speak of width and height while the models speak of X and Y: width goes
        // with X, and height with Y below.
        Add<HarnessUnitConvertViewModel, Models::DocumentPositionAdjustmentX>(
            "PageDocumentPositionAdjustmentWidth");
        Add<HarnessUnitConvertViewModel, Models::DocumentPositionAdjustmentY>(
            "PageDocumentPositionAdjustmentHeight");
        Add<HarnessRadioViewModel, Models::ImprovePrintOutputModel>("JobImprovePrintOutput");
        Add<HarnessCheckBoxViewModel, Models::AvoidMailBoxFull>("JobAvoidMailBoxFull");
        Add<HarnessCheckBoxViewModel, Models::PrintPreview>("JobPrintPreview");
        // Rank 30 to 32: the user-defined size page.
        Add<HarnessComboViewModel, Models::SelectedUserDefinedSize>("PageSelectedUserDefinedSize");
        Add<HarnessRadioViewModel, Models::CustomPaperSizeUnit>("PageCustomUnitType");
        Add<HarnessTextBoxViewModel, Models::UserDefinedSizeTitle>("PageUserDefinedSizeTitle");
        Add<HarnessUnitConvertViewModel, Models::CustomPaperSizeWidth>("PageMediaSizeMediaSizeWidth");
        Add<HarnessUnitConvertViewModel, Models::CustomPaperSizeHeight>("PageMediaSizeMediaSizeHeight");
        Add<HarnessSliderViewModel, Models::ReduceSmudgeLevel>("PageReduceSmudgeLevel");
        Add<HarnessSliderViewModel, Models::DensityAdjustmentLevel>("PageDensityAdjustmentLevel");
        Add<HarnessCheckBoxViewModel, Models::DuplexBookletOffset>("JobDuplexBookletOffsetControl");
        Add<HarnessRadioViewModel, Models::DuplexBookletOffsetUnit>("JobDuplexBookletOffsetUnit");
        Add<HarnessUnitConvertViewModel, Models::DuplexBookletOffsetNumber>("JobDuplexBookletOffset");
        Add<HarnessComboViewModel, Models::ColorMode>("JobColorMode");
        Add<HarnessSliderTextViewModel, Models::Brightness>("JobBrightness");
        Add<HarnessSliderTextViewModel, Models::Contrast>("JobContrast");
        Add<HarnessCheckBoxViewModel, Models::ImproveGrayColor>("JobImproveGrayColor");
        Add<HarnessCheckBoxViewModel, Models::EnhanceBlackPrinting>("JobEnhanceBlackPrinting");
        // Add cannot build this one, since it expects a class template over the model and the PIN
        // view model is an ordinary class.
        auto pin = std::make_unique<HarnessPasswordViewModel>(
            Models::ServiceLocator::Instance().GetService<Models::PINPrintPass>());
        // Taken before the move below, which leaves the local pointer null. Pin does not own the
        // object; the map does.
        Pin = pin.get();
        m_order.push_back("JobPasscodeString");
        m_viewModels["JobPasscodeString"] = std::move(pin);
    }
    ~FeatureHarness()
    {
        // The view models observe their models' option lists: they go first.
        m_viewModels.clear();
        // Pointers a test obtained from Model or UseContainerViewModel belong to the container and
        // must not be used after this reset.
        Models::ServiceLocator::Reset();
    }

    // The settings window's start: every view model initialises its model, then
    // the models bind to the models they depend on.
    void Start()
    {
        // Walks m_order rather than the map, because the map sorts by keyword and would start with
        // DocumentCollate instead of JobInputBin.
        for (const auto& keyword : m_order) {
            m_viewModels.at(keyword)->NoticeOnNavigatedTo();
        }
        // A separate pass, because a model may bind to one that comes later. In a merged loop
        // JobInputBin, the first keyword, would bind before any other model had been initialised.
        for (const auto& keyword : m_order) {
            m_viewModels.at(keyword)->NoticeAllFeatureModelSet();
        }
    }

    // The settings window's own option view model T (the container's singleton)
    // serves the keyword in place of the harness's plain one; call before Start.
    template <class T> T* UseContainerViewModel(const std::string& keyword)
    {
        // Only the view model is exchanged; the keyword keeps its place in m_order. It must
        // already have been added, since at() throws for an unknown one.
        auto* viewModel = Models::ServiceLocator::Instance().GetService<T>();
        // The assignment below destroys the harness's own PIN view model, so Pin is cleared first
        // and does not dangle. Tests that swap this keyword cannot use Pin.
        if (keyword == "JobPasscodeString") {
            Pin = nullptr;
        }
        // The container owns it.
        m_viewModels.at(keyword) = std::shared_ptr<VM::IViewModel>(viewModel, [](VM::IViewModel*) {});
        return viewModel;
    }

    const std::vector<std::string>& Keywords() const { return m_order; }
    VM::IViewModel* ViewModel(const std::string& keyword) const { return m_viewModels.at(keyword).get(); }
    // Gives null when the keyword's view model is of another kind, which callers use to tell kinds
    // apart. An unknown keyword throws instead.
    template <class T> T* ViewModelAs(const std::string& keyword) const
    {
        return dynamic_cast<T*>(m_viewModels.at(keyword).get());
    }
    // Static, so it needs no harness object, but it reads whichever container is current at the
    // time of the call.
    template <class T> static T* Model() { return Models::ServiceLocator::Instance().GetService<T>(); }

    // Points into m_viewModels, and is null once the PIN view model has been replaced.
    HarnessPasswordViewModel* Pin = nullptr;

  private:
    // V names the control template and M the model to fill it with. Keywords must be unique: a
    // repeated one would stand twice in m_order and be started twice, while the map kept only the
    // later view model.
    template <template <class> class V, class M> void Add(const std::string& keyword)
    {
        m_order.push_back(keyword);
        m_viewModels[keyword] = std::make_unique<V<M>>(Models::ServiceLocator::Instance().GetService<M>());
    }

    std::vector<std::string> m_order;
    // Shared pointers, because entries differ in ownership: the harness's own are deleted with the
    // map, while those from the container carry a deleter that does nothing.
    std::map<std::string, std::shared_ptr<VM::IViewModel>> m_viewModels;
};

} // namespace Lumetra::Testing
