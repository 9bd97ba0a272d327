#pragma once

// The conflict dialog's page: the message texts, the ways out of the conflict as
// radio buttons, the changes the checked way out makes, and which way out is
// checked when the dialog closes. One view model per dialog. QtCore.

#include <QtCore/QAbstractItemModel>
#include <QtCore/QString>

#include <memory>
#include <optional>
#include <vector>

#include "Lumetra/Base/DialogServices.h"
#include "Lumetra/Base/ObservableVector.h"
#include "Lumetra/Base/ViewModel/BaseViewModel.h"
#include "Lumetra/Base/ViewModel/ObservableListModel.h"
#include "Lumetra/ViewModels/ResolverMethodItem.h"

namespace Lumetra::ViewModels {

// The items of the checker's resolve methods, in their order.
std::vector<std::unique_ptr<ResolverMethodItem>>
MakeResolverMethodItems(const Base::ConflictDialogRequest& request);

class WarningMessagesViewModel : public Base::ViewModel::BaseViewModel
{
    Q_OBJECT
    LUMETRA_PROPERTY(QString, WarningMessage1)
    LUMETRA_PROPERTY(QString, WarningMessage2)
    LUMETRA_PROPERTY(QString, ResolveMessageFeatures)
    // Rows with one role, "item": the ResolverMethodItem.
    Q_PROPERTY(QAbstractItemModel* ResolverMethodItems READ ResolverMethodItemsModel NOTIFY
                   ResolverMethodItemsChanged)
    // Read from the strings on every read; nothing notifies them.
    Q_PROPERTY(QString ResolveMessage READ ResolveMessage NOTIFY TextsChanged)
    Q_PROPERTY(QString SelectedFeatureMessage READ SelectedFeatureMessage NOTIFY TextsChanged)

  public:
    WarningMessagesViewModel();
    ~WarningMessagesViewModel() override;

    QAbstractItemModel* ResolverMethodItemsModel() const { return m_itemsModel.get(); }
    const Base::ObservableVector<ResolverMethodItem*>& ResolverMethodItems() const { return m_items; }
    QString ResolveMessage() const;
    QString SelectedFeatureMessage() const;

    // Shows the methods (none: only the message is set). Each method's selection
    // reaches ResolverItemChanged; the changes shown are the checked method's.
    void NoticeOnNavigatedTo(std::optional<std::vector<std::unique_ptr<ResolverMethodItem>>> methods);
    // The user checked the method `id`: it alone is checked now, and its changes
    // are shown.
    void ResolverItemChanged(ResolverMethodItem* sender, int id);
    // The checked method's ID; 0 without methods.
    int GetResolveMethodID() const;

  Q_SIGNALS:
    void ResolverMethodItemsChanged();
    void TextsChanged();

  private:
    std::vector<std::unique_ptr<ResolverMethodItem>> m_owned;
    Base::ObservableVector<ResolverMethodItem*> m_items;
    std::unique_ptr<Base::ViewModel::ObservableListModel> m_itemsModel;
};

} // namespace Lumetra::ViewModels
