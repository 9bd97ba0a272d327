#pragma once

// The check boxes that follow the output tray ("JobOutputBin"): each is offered
// only by printers that have its tray, and usable only while that tray is the
// output tray; the check state is never changed. One constant row per feature
// says which tray it needs and how it is shown without the output tray or
// without its tray. Qt-free.

#include <string>

#include "Lumetra/Models/BinModels.h"
#include "Lumetra/Models/FeatureCheckBoxModel.h"
#include "Lumetra/Models/FeatureModelSupport.h"

namespace Lumetra::Models {

// What the check box does while the printer offers no output tray.
enum class WithoutOutputBin
{
    // Left as it is.
    Keep,
    // Unsupported, hidden and disabled.
    HideDisabled,
};

// What the check box does while the printer lacks its tray.
enum class WithoutTray
{
    // Unsupported and hidden; the enabled state is left as it is.
    Hide,
    // Unsupported and hidden, and enabled again, so that it is not left
    // disabled by an earlier tray.
    HideEnabled,
    // Offered with every output tray: the printer does it wherever the job
    // goes (a finisher that is not the maker's "SFoutput" tray).
    Offer,
};

// One feature that follows the output tray.
struct OutputTrayCheckBoxRow
{
    const char* FeatureName;
    const std::string& (*XmlNamespace)();
    const char* CheckedOption;
    const char* UncheckedOption;
    // Whether the printer has the tray, and whether it is the output tray.
    bool (OutputBin::*HasTray)() const;
    bool (OutputBin::*IsTrayChosen)() const;
    WithoutOutputBin WhenNoOutputBin;
    WithoutTray WhenNoTray;
};

class OutputTrayCheckBoxModel : public FeatureCheckBoxModel
{
  public:
    explicit OutputTrayCheckBoxModel(const OutputTrayCheckBoxRow& row)
        : FeatureCheckBoxModel(row.FeatureName, row.XmlNamespace(), row.CheckedOption, row.UncheckedOption),
          _row(row)
    {}

    // Finds the output tray model and follows it at once.
    void SetDependFunc() override;
    // Shows, hides, enables or disables the check box by the output tray.
    void SetPropertyByDependFeature() override;

  private:
    const OutputTrayCheckBoxRow& _row;
    OutputBin* _outputBinModel = nullptr;
};

inline constexpr OutputTrayCheckBoxRow kAvoidMailBoxFullTrayRow{"JobAvoidMailBoxFull",
                                                                &QvpskNamespace,
                                                                "AvoidMailBoxFull",
                                                                "Off",
                                                                &OutputBin::IsSupportMailbox,
                                                                &OutputBin::IsMailbox,
                                                                WithoutOutputBin::HideDisabled,
                                                                WithoutTray::Hide};
inline constexpr OutputTrayCheckBoxRow kJogOffsetTrayRow{"JobBindAllDocuments",
                                                         &PskNamespace,
                                                         "JogOffset",
                                                         "None",
                                                         &OutputBin::IsSupportSFOutputTray,
                                                         &OutputBin::IsSFOutputTray,
                                                         WithoutOutputBin::Keep,
                                                         WithoutTray::Offer};
inline constexpr OutputTrayCheckBoxRow kStapleTrayRow{"JobStapleAllDocuments",
                                                      &PskNamespace,
                                                      "Staple",
                                                      "None",
                                                      &OutputBin::IsSupportSFOutputTray,
                                                      &OutputBin::IsSFOutputTray,
                                                      WithoutOutputBin::Keep,
                                                      WithoutTray::Offer};

} // namespace Lumetra::Models
