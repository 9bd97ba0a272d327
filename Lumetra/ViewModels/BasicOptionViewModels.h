#pragma once

// The option view models of the Basic tab that follow the family protocol with a
// few own steps: media type, output quality and colour, document type with its
// graphics-page button, two-sided and booklet with its detail button, copies,
// collation, page order and borderless printing. QtCore.

#include <any>

#include "Lumetra/Models/BasicFeatureModels.h"
#include "Lumetra/Models/CopiesCollate.h"
#include "Lumetra/Models/DuplexBookletModels.h"
#include "Lumetra/Models/MediaType.h"
#include "Lumetra/Models/MultiplePageModels.h"
#include "Lumetra/Models/OutputOptionModels.h"
#include "Lumetra/ViewModels/OptionViewModel.h"

namespace Lumetra::ViewModels {

inline constexpr OptionRow kListedAlways{true, false, nullptr};
inline constexpr OptionRow kListedWhenChanged{false, false, nullptr};
inline constexpr OptionRow kListedWhenChangedDetail{false, true, nullptr};
inline constexpr OptionRow kDocumentTypeRow{false, false, "GraphicsSettingPage"};
inline constexpr OptionRow kDuplexBookletRow{true, false, "DuplexBookletSettingPage"};

class MediaTypeViewModel final
    : public OptionViewModel<OptionComboBoxViewModel, Models::MediaType, kListedAlways>
{
    Q_OBJECT
};

class OutputQualityViewModel final
    : public OptionViewModel<OptionComboBoxViewModel, Models::OutputQuality, kListedAlways>
{
    Q_OBJECT
};

class OutputColorViewModel final
    : public OptionViewModel<OptionComboBoxViewModel, Models::OutputColor, kListedAlways>
{
    Q_OBJECT
};

// Its button leads to the graphics page and is enabled for the custom document
// type.
class DocumentTypeViewModel final
    : public OptionViewModel<OptionComboBoxViewModel, Models::DocumentType, kDocumentTypeRow>,
      public Models::IDetailSettingButtonViewModel
{
    Q_OBJECT

  public:
    void ChangeOptionNoticeFromModel() override;
    void ChangeDetailSettingButtonEnableProperty() override;

  protected:
    void NavigatedTo() override;
    void PrepareMoveDetailSettingPage() override;
};

// Its button leads to the two-sided and booklet page and is enabled unless the
// choice is "None".
class DuplexBookletViewModel final
    : public OptionViewModel<OptionComboBoxViewModel, Models::DuplexBooklet, kDuplexBookletRow>,
      public Models::IDuplexBookletDetailButtonViewModel
{
    Q_OBJECT

  public:
    void ChangeOptionNoticeFromModel() override;
    void ChangeDetailSettingButtonEnableProperty() override;

  protected:
    void NavigatedTo() override;
    void PrepareMoveDetailSettingPage() override;
};

// The three controls whose changes redraw the Basic page's copies-and-collate
// picture.
class CopiesViewModel final
    : public OptionViewModel<OptionNumberTextBoxViewModel, Models::Copies, kListedAlways>
{
    Q_OBJECT

  public:
    void ChangeOptionNoticeFromModel() override;
    // Copies never update a print profile.
    void ChangePrintProfileNoticeFromModel() override {}
    // Also keeps the information area from adding a profile while the count is
    // invalid.
    void ChangeComponentStyleProperty(bool isError) override;
};

class CollateViewModel final
    : public OptionViewModel<OptionCheckBoxViewModel, Models::Collate, kListedWhenChanged>
{
    Q_OBJECT

  public:
    void ChangeOptionNoticeFromModel() override;
};

class PageOrderViewModel final
    : public OptionViewModel<OptionCheckBoxViewModel, Models::PageOrder, kListedWhenChanged>
{
    Q_OBJECT

  public:
    void ChangeOptionNoticeFromModel() override;

  protected:
    // Disabled while two-sided or booklet printing is chosen.
    void NavigatedTo() override;
};

class BorderlessViewModel final
    : public OptionViewModel<OptionCheckBoxViewModel, Models::Borderless, kListedWhenChanged>
{
    Q_OBJECT
};

} // namespace Lumetra::ViewModels
