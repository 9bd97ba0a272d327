/*
 * Answers Tab on the settings window's root page: climbs from the pressed element to that page,
 * asks the focus rules for a target and forces the focus there. Elements are looked up by
 * objectName in the visual tree on each call, so nothing is cached and these names must match the
 * QML. The rules see an item only through the FocusCandidate that Describe fills.
 */
#include "Lumetra/App/Shell/FocusBridge.h"

#include <QtCore/QVariant>
#include <QtQuick/QQuickItem>

#include <vector>

#include "Lumetra/Views/Logic/FocusRules.h"

namespace Lumetra::App {

namespace {

// Depth first, testing the root before its children, so the first match in child order wins. A
// null root gives null, which lets callers chain one lookup into the next.
QQuickItem* FindNamed(QQuickItem* root, const char* name)
{
    if (root == nullptr) {
        return nullptr;
    }
    if (root->objectName() == QLatin1String(name)) {
        return root;
    }
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = FindNamed(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// A delegate of a list or grid view: its parent is the view's content item.
QQuickItem* ViewOfItem(QQuickItem* item)
{
    // Exactly two steps up: delegate, content item, view. An item nested deeper inside a delegate
    // gives null and so is not treated as a list item.
    QQuickItem* content = item->parentItem();
    QQuickItem* view = content != nullptr ? content->parentItem() : nullptr;
    return view != nullptr && view->inherits("QQuickItemView") ? view : nullptr;
}

Views::FocusCandidate Describe(QQuickItem* item)
{
    Views::FocusCandidate candidate;
    // The controls, and the lists that take the keys for their items.
    candidate.IsControl = item->inherits("QQuickControl") || item->inherits("QQuickItemView");
    candidate.IsTabStop = item->activeFocusOnTab();
    candidate.IsEnabled = item->isEnabled();
    candidate.IsVisible = item->isVisible();
    if (QQuickItem* view = ViewOfItem(item)) {
        candidate.IsListItem = true;
        // Selected means being the very object the view holds as currentItem; without one, no item
        // of the view is selected.
        candidate.IsSelected = view->property("currentItem").value<QQuickItem*>() == item;
    }
    return candidate;
}

void FocusMainPage1stControlButton(QQuickItem* root)
{
    QQuickItem* ok = FindNamed(root, "SettingActivatedMainPageOKButton");
    QQuickItem* apply = FindNamed(root, "SettingActivatedMainPageApplyButton");
    // A missing, disabled or hidden button counts as not ready, so both lookups above may give
    // null.
    const auto ready = [](QQuickItem* button) { return button != nullptr && button->isEnabled() && button->isVisible(); };
    QQuickItem* target = nullptr;
    switch (Views::FirstMainButton(ready(ok), ready(apply))) {
    case Views::MainButton::OK:
        target = ok;
        break;
    case Views::MainButton::Apply:
        target = apply;
        break;
    case Views::MainButton::Cancel:
        target = FindNamed(root, "SettingActivatedMainPageCancelButton");
        break;
    }
    if (target != nullptr) {
        target->forceActiveFocus(Qt::OtherFocusReason);
    }
}

void FocusToSettingPageFrameFirstControl(QQuickItem* root)
{
    // Falls back to the main buttons when the frame is missing, shows no page or has nothing
    // focusable on it.
    if (QQuickItem* first = FocusBridge::FindFirstFocusableElement(FindNamed(root, "PrintSettingFrame"))) {
        first->forceActiveFocus(Qt::TabFocusReason);
        return;
    }
    FocusMainPage1stControlButton(root);
}

} // namespace

QQuickItem* FocusBridge::FindFirstFocusableElement(QQuickItem* frame)
{
    QQuickItem* content = frame != nullptr ? frame->property("currentItem").value<QQuickItem*>() : nullptr;
    return Views::FindFirstFocusableElement(
        content, [](QQuickItem* item) { return item->childItems(); }, Describe);
}

bool FocusBridge::moveTabFocus(QQuickItem* sender)
{
    QQuickItem* root = sender;
    // The climb starts with the sender itself and ends at null when no ancestor is the root page.
    while (root != nullptr && root->objectName() != QLatin1String("SettingsActivatedMainPage")) {
        root = root->parentItem();
    }
    if (root == nullptr) {
        return false;
    }
    QQuickItem* information = FindNamed(root, "InformationAreaFrame");
    // The button is searched for only below a visible information area; otherwise it stays null
    // and counts as not ready.
    QQuickItem* addProfile =
        information != nullptr && information->isVisible() ? FindNamed(information, "AddProfileButton") : nullptr;
    const bool addProfileReady = addProfile != nullptr && addProfile->isVisible() && addProfile->isEnabled();
    switch (Views::TabFocusTargetFor(sender->objectName().toStdString(), addProfileReady)) {
    case Views::TabFocusTarget::AddProfileButton:
        addProfile->forceActiveFocus(Qt::TabFocusReason);
        break;
    case Views::TabFocusTarget::FirstMainButton:
        FocusMainPage1stControlButton(root);
        break;
    case Views::TabFocusTarget::SettingFrameFirstControl:
        FocusToSettingPageFrameFirstControl(root);
        break;
    }
    return true;
}

} // namespace Lumetra::App
