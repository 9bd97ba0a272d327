#pragma once

// The Basic tab ("BasicSettingPage"): paper, quality, colour, orientation,
// copies with collation and page order, two-sided and booklet printing, and the
// picture of how the copies come out. Created anew for each visit with the
// option view models of its controls. QtCore.

#include <QtCore/QString>

#include <string>
#include <vector>

#include "Lumetra/Base/ViewModel/BaseSettingPageViewModel.h"
#include "Lumetra/ViewModels/SettingPageSupport.h"

namespace Lumetra::ViewModels {

class MediaTypeViewModel;
class OutputQualityViewModel;
class DocumentTypeViewModel;
class MediaSizeViewModel;
class BorderlessViewModel;
class OutputColorViewModel;
class OrientationViewModel;
class CopiesViewModel;
class CollateViewModel;
class PageOrderViewModel;
class DuplexBookletViewModel;

class BasicSettingPageViewModel : public Base::ViewModel::BaseSettingPageViewModel
{
    Q_OBJECT
    LUMETRA_OPTION_HOLDER(MediaTypeViewModel, MediaTypeViewModel)
    LUMETRA_OPTION_HOLDER(OutputQualityViewModel, OutputQualityViewModel)
    LUMETRA_OPTION_HOLDER(DocumentTypeViewModel, DocumentTypeViewModel)
    LUMETRA_OPTION_HOLDER(MediaSizeViewModel, MediaSizeViewModel)
    LUMETRA_OPTION_HOLDER(BorderlessViewModel, BorderlessViewModel)
    LUMETRA_OPTION_HOLDER(OutputColorViewModel, OutputColorViewModel)
    LUMETRA_OPTION_HOLDER(OrientationViewModel, OrientationViewModel)
    LUMETRA_OPTION_HOLDER(CopiesViewModel, CopiesViewModel)
    LUMETRA_OPTION_HOLDER(CollateViewModel, CollateViewModel)
    LUMETRA_OPTION_HOLDER(PageOrderViewModel, PageOrderViewModel)
    LUMETRA_OPTION_HOLDER(DuplexBookletViewModel, DuplexBookletViewModel)
    Q_PROPERTY(QString CopiesCollatePreviewImageSource READ CopiesCollatePreviewImageSource NOTIFY
                   CopiesCollatePreviewImageSourceChanged)

  public:
    explicit BasicSettingPageViewModel(const std::vector<Base::ViewModel::IViewModel*>& viewModels);
    ~BasicSettingPageViewModel() override;

    std::string GetCurrentPageName() override { return "BasicSettingPage"; }
    std::string GetBackPageName() override { return ""; }
    static bool IsExecuteMergePrintTicketTab() { return false; }

    // The picture of the copies as they leave the printer: one or more copies,
    // collated or not, in reverse order or not (laser printers always stack the
    // pages face down, so their single copy is the reversed picture).
    QString CopiesCollatePreviewImageSource() const { return _copiesCollatePreviewImageSource; }
    void ChangeCopiesCollatePreviewImage();

    // Leaves for a detail page: this visit's page no longer follows its controls.
    void MoveDetailSettingPage(const std::string& pageName) override;
    // Puts the page's controls to their defaults; the paper size goes to its
    // default only while the combo (not the fit-to-paper text) is shown.
    void DefaultButtonClick() override;

  Q_SIGNALS:
    void CopiesCollatePreviewImageSourceChanged();

  private:
    QString _copiesCollatePreviewImageSource;
    EventSubscriptions _subscriptions;
};

} // namespace Lumetra::ViewModels
