#pragma once

// A settings session over a test printer whose controls are served, where the
// window has them, by the window's own option view models (the container's
// singletons) and otherwise by the harness's plain ones; started as the window
// starts them.

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Lumetra/Models/FeatureHarness.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/SettingsSessionSupport.h"
#include "Lumetra/ViewModels/DuplexBookletDetailViewModels.h"
#include "Lumetra/ViewModels/PaperSizeViewModels.h"
#include "Lumetra/ViewModels/RadioOptionViewModels.h"
#include "Lumetra/ViewModels/SecurePrintViewModels.h"
#include "Lumetra/ViewModels/SliderOptionViewModels.h"
#include "common/TestPrinter.h"

namespace Lumetra::Testing {

class OptionViewModelSession
{
  public:
    explicit OptionViewModelSession(std::shared_ptr<const Platform::Printing::CapabilitiesModel> capabilities,
                                    const std::string& name,
                                    Models::ServiceLocator::Configure configure = &Models::ConfigureServices)
        : Session(OpenSettingsSession(capabilities, name)),
          Harness(std::make_unique<FeatureHarness>(configure))
    {
        using namespace Lumetra::ViewModels;
        Use<MediaSizeViewModel>("PageMediaSize");
        Use<ScalingViewModel>("PageScaling");
        Use<ScalingScaleViewModel>("PageScalingScale");
        Use<FitToPaperSzieScaleViewModel>("PageFitMediaSize");
        Use<OrientationViewModel>("PageOrientation");
        Use<QuietModeViewModel>("JobQuietMode");
        Use<ImprovePrintOutputViewModel>("JobImprovePrintOutput");
        Use<DocumentPositionAdjustmentViewModel>("PageDocumentPositionAdjustmentUnit");
        Use<BrightnessViewModel>("JobBrightness");
        Use<ContrastViewModel>("JobContrast");
        Use<DensityAdjustmentLevelViewModel>("PageDensityAdjustmentLevel");
        Use<ReduceSmudgeLevelViewModel>("PageReduceSmudgeLevel");
        Use<PINPrintViewModel>("JobPasscode");
        Use<PINPrintPassViewModel>("JobPasscodeString");
        Use<DuplexBookletBindTypeViewModel>("JobDuplexBookletBindType");
        Use<BookletPrintingMethodViewModel>("JobBookletPrintingMethod");
        Use<DivideIntoSetsNumberViewModel>("JobBindBookletDivideSheets");
        Use<DuplexBookletOffsetViewModel>("JobDuplexBookletOffsetControl");
        Use<DuplexBookletOffsetUnitViewModel>("JobDuplexBookletOffsetUnit");
        Use<DuplexBookletOffsetNumberViewModel>("JobDuplexBookletOffset");
    }
    ~OptionViewModelSession()
    {
        Harness.reset();
        Models::PrintTicket::GetInstance().Reset();
    }

    void Start() { Harness->Start(); }

    // The window's option view model of that class.
    template <class T> static T* Get() { return Models::ServiceLocator::Instance().GetService<T>(); }
    template <class M> static M* Model() { return FeatureHarness::Model<M>(); }

    std::shared_ptr<PrinterSettingsSession> Session;
    std::unique_ptr<FeatureHarness> Harness;

  private:
    template <class T> void Use(const std::string& keyword) { Harness->UseContainerViewModel<T>(keyword); }
};

// A test over the session of the fixture printer that the test's parameter
// names; `Open` opens and starts it as the window does.
class OptionViewModelSessionTest : public ::testing::TestWithParam<std::string>
{
  protected:
    void Open()
    {
        const auto profile = TestPrinter::OwnProfile(GetParam());
        window = std::make_unique<OptionViewModelSession>(CapabilitiesOf(profile), PrinterName(profile));
        window->Start();
    }
    void TearDown() override { window.reset(); }

    std::unique_ptr<OptionViewModelSession> window;
};

} // namespace Lumetra::Testing
