/*
 * Fills the paper source list from the ticket and passes changes of the output tray on to the
 * models that depend on it. InputBin builds its list itself instead of using the base
 * initialisation, since it must count the trays and drop repeated names. OutputBin looks its three
 * dependent models up when needed, keeps the pointers, and calls each one it found after a tray is
 * written.
 */
#include "Lumetra/Models/BinModels.h"

#include <algorithm>

#include "Lumetra/Models/ControlModelTicket.h"
#include "Lumetra/Models/OutputOptionModels.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/Staple.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketOption.h"

namespace Lumetra::Models {

using Base::Model::LocalizedPrintTicketOption;

void InputBin::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    ViewModelIns = viewModel;
    auto& ticket = PrintTicket::GetInstance();
    Feature = ticket.GetFeature(Featurename, XmlNamespace);
    if (!Feature) {
        SupportFeature = false;
        return;
    }
    const auto& options = Feature->Options();
    // "AutoSelect" is not counted: "AutoSelect" with one tray gives 1 and the feature is
    // unsupported, with two trays it gives 2 and the list is built. "AutoSelect" itself still
    // becomes an entry.
    const auto trays = std::count_if(options.begin(), options.end(),
                                     [](const auto& option) { return option->Name() != "AutoSelect"; });
    if (trays <= 1) {
        SupportFeature = false;
        return;
    }
    SupportFeature = true;
    const bool isInk = ticket.IsInkModel();
    LocalizedFeatureName = Base::Model::LocalizedTitleOf(Feature->Name(), isInk);
    std::vector<LocalizedPrintTicketOption> entries;
    for (const auto& option : options) {
        LocalizedPrintTicketOption entry(Feature, option, isInk);
        const auto name = entry.Name();
        // Keeps the first option of each name, in ticket order, so that a name identifies a single
        // entry.
        if (std::none_of(entries.begin(), entries.end(),
                         [&](const auto& other) { return other.Name() == name; })) {
            entries.push_back(std::move(entry));
        }
    }
    ReplaceOptions(std::move(entries));
    SelectedOption = CreateSelectedOption();
    DefaultOption = Base::Model::DefaultOptionOf(Featurename);
}

void OutputBin::FetchDependModels()
{
    // Each pointer is tested by itself, so a model missing at one call is looked up again at the
    // next without repeating the others.
    if (!_stapleModel) {
        _stapleModel = GetFeatureModel<Staple>();
    }
    if (!_jogOffsetModel) {
        _jogOffsetModel = GetFeatureModel<JogOffset>();
    }
    if (!_avoidMailBoxFullModel) {
        _avoidMailBoxFullModel = GetFeatureModel<AvoidMailBoxFull>();
    }
}

void OutputBin::SetDependFunc()
{
    if (SupportFeature && IsNullDependModels()) {
        FetchDependModels();
    }
}

void OutputBin::SetOption(const std::any& option)
{
    FetchDependModels();
    // The tray is written before the dependent models are called, so that they judge the new
    // selection and not the previous one. A model that was not found is skipped.
    BaseComboBoxModel::SetOption(option);
    if (_stapleModel) {
        _stapleModel->SetPropertyByDependFeature();
    }
    if (_jogOffsetModel) {
        _jogOffsetModel->SetPropertyByDependFeature();
    }
    if (_avoidMailBoxFullModel) {
        _avoidMailBoxFullModel->SetPropertyByDependFeature();
    }
}

bool OutputBin::IsSupportSFOutputTray() const
{
    return std::any_of(LocalizedOptions.begin(), LocalizedOptions.end(),
                       [&](const auto& option) { return option.Name() == SFOutput; });
}

bool OutputBin::IsSupportMailbox() const
{
    // Matches any name that contains "Mailbox", with case respected, whereas the finisher tray has
    // to match its name exactly.
    return std::any_of(LocalizedOptions.begin(), LocalizedOptions.end(),
                       [](const auto& option) { return option.Name().find("Mailbox") != std::string::npos; });
}

bool OutputBin::IsMailbox() const
{
    return SelectedOption && SelectedOption->Name().find("Mailbox") != std::string::npos;
}

bool OutputBin::IsSFOutputTray() const
{
    return SelectedOption && SelectedOption->Name() == SFOutput;
}

bool OutputBin::IsNullDependModels() const
{
    return !_stapleModel || !_jogOffsetModel || !_avoidMailBoxFullModel;
}

} // namespace Lumetra::Models
