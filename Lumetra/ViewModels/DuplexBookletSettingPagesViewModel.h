#pragma once

// The two-sided and booklet detail page ("DuplexBookletSettingPage", back to the
// Basic tab): binding side, booklet method, sheets per set and the binding
// offset with its unit. Created anew for each visit. QtCore.

#include <QtCore/QString>

#include <string>
#include <vector>

#include "Lumetra/Base/ViewModel/BaseSettingPageViewModel.h"
#include "Lumetra/ViewModels/SettingPageSupport.h"

namespace Lumetra::ViewModels {

class DuplexBookletBindTypeViewModel;
class BookletPrintingMethodViewModel;
class DivideIntoSetsNumberViewModel;
class DuplexBookletOffsetViewModel;
class DuplexBookletOffsetUnitViewModel;
class DuplexBookletOffsetNumberViewModel;

class DuplexBookletSettingPagesViewModel : public Base::ViewModel::BaseSettingPageViewModel
{
    Q_OBJECT
    LUMETRA_OPTION_HOLDER(DuplexBookletBindTypeViewModel, DuplexBookletBindTypeViewModel)
    LUMETRA_OPTION_HOLDER(BookletPrintingMethodViewModel, BookletPrintingMethodViewModel)
    LUMETRA_OPTION_HOLDER(DivideIntoSetsNumberViewModel, DivideIntoSetsNumberViewModel)
    LUMETRA_OPTION_HOLDER(DuplexBookletOffsetViewModel, DuplexBookletOffsetViewModel)
    LUMETRA_OPTION_HOLDER(DuplexBookletOffsetUnitViewModel, DuplexBookletOffsetUnitViewModel)
    LUMETRA_OPTION_HOLDER(DuplexBookletOffsetNumberViewModel, DuplexBookletOffsetNumberViewModel)
    Q_PROPERTY(QString TitleText READ TitleText NOTIFY TextsChanged)

  public:
    // Registers for the window's Back button, lets the two number boxes turn
    // this page's OK button off while they hold invalid input, and puts the
    // page's trail (Basic, two-sided and booklet) into the breadcrumb.
    explicit DuplexBookletSettingPagesViewModel(const std::vector<Base::ViewModel::IViewModel*>& viewModels);
    ~DuplexBookletSettingPagesViewModel() override;

    std::string GetCurrentPageName() override { return "DuplexBookletSettingPage"; }
    std::string GetBackPageName() override { return "BasicSettingPage"; }

    QString TitleText() const;

    // Commits the page and brings the standard two-sided feature in line with
    // the two-sided and booklet choice.
    void SaveButtonClick() override;
    // Returns the page's settings to those it was entered with; the binding side
    // no longer counts as put to its default.
    void CancelButtonClick() override;
    void MoveDetailSettingPage(const std::string& pageName) override;

  private:
    EventSubscriptions _okEnableSubscriptions;
};

} // namespace Lumetra::ViewModels
