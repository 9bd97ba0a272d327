/*
 * Runs the conflict dialog from the resolve methods it is handed. The checker's methods become
 * items, the view model takes ownership of them, and a list adapter exposes raw pointers to the
 * same items for the page. A selection raised by an item comes back here, where the other items
 * are unchecked and the text of changes is replaced. The dialog's result is read from the items'
 * checked state, so no separate selection is stored.
 */
#include "Lumetra/ViewModels/WarningMessagesViewModel.h"

#include <exception>
#include <string>

#include "Lumetra/Base/Strings.h"
#include "Lumetra/Base/UiLog.h"

namespace Lumetra::ViewModels {

namespace {

constexpr int ItemRole = Qt::UserRole + 1;

} // namespace

std::vector<std::unique_ptr<ResolverMethodItem>>
MakeResolverMethodItems(const Base::ConflictDialogRequest& request)
{
    std::vector<std::unique_ptr<ResolverMethodItem>> items;
    items.reserve(request.Methods.size());
    for (const auto& method : request.Methods) {
        items.push_back(std::make_unique<ResolverMethodItem>(method));
    }
    return items;
}

WarningMessagesViewModel::WarningMessagesViewModel()
{
    // The adapter works over m_items itself, so later resets of that list reach the page without a
    // new adapter. An unknown role yields an empty QVariant.
    m_itemsModel = Base::ViewModel::ObservableListModel::Over<ResolverMethodItem*>(
        m_items, {{ItemRole, "item"}}, [](ResolverMethodItem* const& item, int role) {
            return role == ItemRole ? QVariant::fromValue(static_cast<QObject*>(item)) : QVariant();
        });
}

WarningMessagesViewModel::~WarningMessagesViewModel()
{
    // The adapter leaves the list before the list and its items go.
    m_itemsModel.reset();
}

QString WarningMessagesViewModel::ResolveMessage() const
{
    return QString::fromStdString(Base::LoadString("WarningMessages", "ChangeSettingsMessage"));
}

QString WarningMessagesViewModel::SelectedFeatureMessage() const
{
    return QString::fromStdString(Base::LoadString("WarningMessages", "SelectedFeatureMessage"));
}

void WarningMessagesViewModel::NoticeOnNavigatedTo(
    std::optional<std::vector<std::unique_ptr<ResolverMethodItem>>> methods)
{
    constexpr const char* logPoint = "WarningMessagesViewModel.NoticeOnNavigatedTo";
    try {
        SetWarningMessage1(QString::fromStdString(Base::LoadString("WarningMessages", "ExclusiveMessage")));
        // Without methods the list keeps what it had, whereas an empty vector goes on and clears
        // it.
        if (!methods) {
            return;
        }
        std::vector<ResolverMethodItem*> shown;
        shown.reserve(methods->size());
        for (const auto& method : *methods) {
            method->ResolveMethodItemSelectChange.Add(
                [this](ResolverMethodItem* sender, int id) { ResolverItemChanged(sender, id); });
            shown.push_back(method.get());
        }
        // The list shows the new items before the old ones are released.
        m_items.Reset(std::move(shown));
        m_owned = std::move(*methods);
        OnPropertyChanged("ResolverMethodItems");
        // The first checked item decides the text; if none is checked, the text stays as it was.
        for (ResolverMethodItem* item : m_items) {
            if (item->IsChecked()) {
                SetResolveMessageFeatures(QString::fromStdString(item->GetResolveFeaturesStr()));
                break;
            }
        }
    } catch (const std::exception& error) {
        Base::LogUi(logPoint, error.what());
    }
}

void WarningMessagesViewModel::ResolverItemChanged(ResolverMethodItem*, int id)
{
    for (ResolverMethodItem* item : m_items) {
        // Set silently because this already runs as the handler of an item's own selection event.
        item->SetIsCheckedSilently(item->ID() == id);
    }
    // The position of a method in the list is its ID.
    SetResolveMessageFeatures(
        QString::fromStdString(m_items[static_cast<std::size_t>(id)]->GetResolveFeaturesStr()));
}

int WarningMessagesViewModel::GetResolveMethodID() const
{
    for (ResolverMethodItem* item : m_items) {
        if (item->IsChecked()) {
            return item->ID();
        }
    }
    // This is also the first method's ID, so a caller cannot tell "nothing checked" from "first
    // method checked".
    return 0;
}

} // namespace Lumetra::ViewModels
