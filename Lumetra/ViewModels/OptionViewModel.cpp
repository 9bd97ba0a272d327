/*
 * Implements the behaviour that option view models share whatever their control kind. The short
 * class name ties it together: it is the key for help text and title, and the prefix of the log
 * points, so renaming a member class changes all of these. Navigation must run first to set the
 * feature model; until then a combo box offers no options to the help text.
 */
#include "Lumetra/ViewModels/OptionViewModel.h"

#include <exception>
#include <stdexcept>

#include "Lumetra/Base/UiLog.h"
#include "Lumetra/ViewModels/OptionHelpTexts.h"

namespace Lumetra::ViewModels {

std::string ShortClassName(const QObject& viewModel)
{
    const std::string name = viewModel.metaObject()->className();
    // "Lumetra::ViewModels::OutputQualityViewModel" has its last colon at index 20, so the name
    // starts at 21. A class without its own Q_OBJECT reports its nearest base that has one.
    const auto colon = name.rfind(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

std::string IOptionViewModel::HelpMessage()
{
    return ComposeHelpMessage(ShortClassName(), HelpOptions()).value_or(std::string());
}

std::optional<std::string> IOptionViewModel::HelpTitle()
{
    return HelpTitleOf(ShortClassName());
}

void IOptionViewModel::MoveDetailSettingPage()
{
    const std::string point = ShortClassName() + ".MoveDetailSettingPage";
    Base::LogUi(point, "start");
    PrepareMoveDetailSettingPage();
    // A std::string must not be built from a null pointer, so a row without a page raises the
    // event with "".
    MoveDetailSettingPageFromViewModel.Raise(SenderObject(), Row().DetailSettingPageName != nullptr
                                                                 ? std::string(Row().DetailSettingPageName)
                                                                 : std::string());
    Base::LogUi(point, "end");
}

void IOptionViewModel::RunNoticeOnNavigatedTo(const std::function<void()>& steps)
{
    const std::string point = ShortClassName() + ".NoticeOnNavigatedTo";
    Base::LogUi(point, "start");
    try {
        steps();
    } catch (const std::exception& error) {
        Base::LogUi(point, error.what());
    }
    Base::LogUi(point, "end");
}

Base::DelegateCommand* IOptionViewModel::DetailButtonCommand(QObject* owner)
{
    if (m_detailButtonCommand == nullptr) {
        // Later calls return this same command and ignore their owner. The lambda holds this, so
        // the owner must not outlive the view model.
        m_detailButtonCommand =
            new Base::DelegateCommand([this] { MoveDetailSettingPage(); }, ShortClassName());
        m_detailButtonCommand->setParent(owner);
    }
    return m_detailButtonCommand;
}

std::vector<Base::Model::LocalizedPrintTicketOption> OptionComboBoxViewModel::HelpOptions()
{
    return m_model != nullptr ? m_model->Options() : std::vector<Base::Model::LocalizedPrintTicketOption>();
}

void OptionUnitConvertNumberTextBoxViewModel::FillControl()
{
    // An unsupported feature leaves the control as it was, yet NavigatedTo still runs afterwards.
    if (m_model != nullptr && m_model->SupportFeature) {
        SetInitProperty();
    }
}

} // namespace Lumetra::ViewModels
