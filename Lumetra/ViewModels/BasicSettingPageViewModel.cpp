/*
 * Connects the Basic tab's option view models to their page and chooses the copies-and-collate
 * picture. The constructor picks each view model out of the given list by type, then subscribes to
 * the detail-page requests of three of them and the picture notices of three others. A picture
 * notice carries no data: the handler reads copies, collation and page order afresh from the
 * models in the service container. Moving to a detail page ends all these subscriptions before the
 * base class takes over.
 */
#include "Lumetra/ViewModels/BasicSettingPageViewModel.h"

#include <charconv>

#include "Lumetra/Models/CopiesCollate.h"
#include "Lumetra/Models/MultiplePageModels.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/ServiceLocator.h"
#include "Lumetra/ViewModels/BasicOptionViewModels.h"
#include "Lumetra/ViewModels/PaperSizeViewModels.h"
#include "Lumetra/ViewModels/RadioOptionViewModels.h"

namespace Lumetra::ViewModels {

namespace {

// The copies the ticket holds; one when the copies feature is not offered or its
// value is no whole number.
int CopiesCount()
{
    auto* copies = Models::ServiceLocator::Instance().GetService<Models::Copies>();
    if (copies == nullptr || !copies->SupportFeature) {
        return 1;
    }
    // The ticket value is text. "12" gives 12, while empty text or a number too large for int
    // makes from_chars report an error, and the result is 1.
    const std::string& text = copies->GetRegistedValue();
    int count = 1;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), count);
    return result.ec == std::errc() ? count : 1;
}

// A feature without a model or without printer support counts as unchecked, so the picture then
// shows uncollated or unreversed pages whatever the model holds.
template <class M> bool SupportedAndChecked()
{
    auto* model = Models::ServiceLocator::Instance().GetService<M>();
    return model != nullptr && model->SupportFeature && model->IsChecked();
}

// The picture depends on the printer kind first. For an ink model with 3 copies, collated and
// reversed gives copy2_cr, collated alone copy2_c, reversed alone copy2_r and neither copy2. For
// other models with 3 copies, page order is ignored and only collation decides between copy2_cr
// and copy2.
const char* CopiesCollatePicture(bool isInk, int copies, bool collated, bool reversed)
{
    // Collation has no meaning for a single copy, so it is ignored here; a count of zero or less
    // also lands in this branch.
    if (copies < 2) {
        return (!isInk || reversed) ? "ms-appx:///Assets/Common/copy1_r.svg"
                                    : "ms-appx:///Assets/Common/copy1.svg";
    }
    if (!isInk) {
        return collated ? "ms-appx:///Assets/Common/copy2_cr.svg" : "ms-appx:///Assets/Common/copy2.svg";
    }
    if (collated) {
        return reversed ? "ms-appx:///Assets/Common/copy2_cr.svg" : "ms-appx:///Assets/Common/copy2_c.svg";
    }
    return reversed ? "ms-appx:///Assets/Common/copy2_r.svg" : "ms-appx:///Assets/Common/copy2.svg";
}

} // namespace

BasicSettingPageViewModel::BasicSettingPageViewModel(
    const std::vector<Base::ViewModel::IViewModel*>& viewModels)
{
    ControlInterfaces = PresentViewModels(viewModels);
    // The holders are filled before the subscriptions below, which read them back and skip those
    // that are null.
    SetMediaTypeViewModel(FirstOfType<ViewModels::MediaTypeViewModel>(viewModels));
    SetOutputQualityViewModel(FirstOfType<ViewModels::OutputQualityViewModel>(viewModels));
    SetDocumentTypeViewModel(FirstOfType<ViewModels::DocumentTypeViewModel>(viewModels));
    SetMediaSizeViewModel(FirstOfType<ViewModels::MediaSizeViewModel>(viewModels));
    SetBorderlessViewModel(FirstOfType<ViewModels::BorderlessViewModel>(viewModels));
    SetOutputColorViewModel(FirstOfType<ViewModels::OutputColorViewModel>(viewModels));
    SetOrientationViewModel(FirstOfType<ViewModels::OrientationViewModel>(viewModels));
    SetCopiesViewModel(FirstOfType<ViewModels::CopiesViewModel>(viewModels));
    SetCollateViewModel(FirstOfType<ViewModels::CollateViewModel>(viewModels));
    SetPageOrderViewModel(FirstOfType<ViewModels::PageOrderViewModel>(viewModels));
    SetDuplexBookletViewModel(FirstOfType<ViewModels::DuplexBookletViewModel>(viewModels));

    // The untyped first parameter lets one handler serve events whose senders are different view
    // model classes. Both handlers capture this, so they must not be called once the page is gone.
    const auto moveDetail = [this](auto*, const std::string& pageName) { MoveDetailSettingPage(pageName); };
    if (auto* viewModel = MediaSizeViewModel()) {
        _subscriptions.Add(viewModel->MoveDetailSettingPageFromViewModel, moveDetail);
    }
    if (auto* viewModel = DuplexBookletViewModel()) {
        _subscriptions.Add(viewModel->MoveDetailSettingPageFromViewModel, moveDetail);
    }
    if (auto* viewModel = DocumentTypeViewModel()) {
        _subscriptions.Add(viewModel->MoveDetailSettingPageFromViewModel, moveDetail);
    }

    const auto changePicture = [this] { ChangeCopiesCollatePreviewImage(); };
    if (auto* viewModel = CopiesViewModel()) {
        _subscriptions.Add(viewModel->ChangePreviewImage, changePicture);
    }
    if (auto* viewModel = CollateViewModel()) {
        _subscriptions.Add(viewModel->ChangePreviewImage, changePicture);
    }
    if (auto* viewModel = PageOrderViewModel()) {
        _subscriptions.Add(viewModel->ChangePreviewImage, changePicture);
    }

    // The subscriptions only report later changes, so the first picture has to be chosen here.
    ChangeCopiesCollatePreviewImage();
}

BasicSettingPageViewModel::~BasicSettingPageViewModel() = default;

void BasicSettingPageViewModel::ChangeCopiesCollatePreviewImage()
{
    const bool isInk = Models::PrintTicket::GetInstance().IsInkModel();
    const QString picture =
        QString::fromLatin1(CopiesCollatePicture(isInk, CopiesCount(), SupportedAndChecked<Models::Collate>(),
                                                 SupportedAndChecked<Models::PageOrder>()));
    SetProperty(_copiesCollatePreviewImageSource, picture, "CopiesCollatePreviewImageSource");
}

void BasicSettingPageViewModel::MoveDetailSettingPage(const std::string& pageName)
{
    // The picture subscriptions go along with the move requests, so later option changes no longer
    // update this page's picture.
    _subscriptions.RemoveAll();
    BaseSettingPageViewModel::MoveDetailSettingPage(pageName);
}

void BasicSettingPageViewModel::DefaultButtonClick()
{
    // The flag is meant for the base call alone: it is set just before and cleared right after, so
    // it does not carry over to other work. With no paper size view model it is true.
    MediaSizeOptionToDefault = MediaSizeViewModel() == nullptr || !MediaSizeViewModel()->IsFitModeVisible();
    BaseSettingPageViewModel::DefaultButtonClick();
    MediaSizeOptionToDefault = false;
}

} // namespace Lumetra::ViewModels
