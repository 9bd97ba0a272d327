#pragma once

// Where Tab moves the keyboard focus in the settings window's root page: from
// the Cancel button to the information area's add-profile button, from the
// preview check box to the first of the main buttons, and from the Back button
// and the add-profile button into the setting frame's first control; and how
// that first control is found in the frame's page. Shift+Tab takes the same
// ways. Qt-free.

#include <string_view>

namespace Lumetra::Views {

enum class TabFocusTarget
{
    AddProfileButton,          // the information area's "AddProfileButton"
    FirstMainButton,           // OK, else Apply, else Cancel (FirstMainButton below)
    SettingFrameFirstControl,  // the first focusable element of the setting frame
};

// The way of Tab from the element named `senderName`; `addProfileButtonReady`
// is true when the information area is shown and its add-profile button is
// visible and enabled.
TabFocusTarget TabFocusTargetFor(std::string_view senderName, bool addProfileButtonReady);

enum class MainButton
{
    OK,
    Apply,
    Cancel,
};

// The first main button: OK when enabled, else Apply when enabled, else Cancel.
MainButton FirstMainButton(bool okEnabled, bool applyEnabled);

// What the search for the first focusable element reads of an element.
struct FocusCandidate
{
    bool IsControl = false;
    bool IsTabStop = false;
    bool IsEnabled = false;
    bool IsVisible = false;
    // An item of a list: it qualifies only while it is the list's selected one.
    bool IsListItem = false;
    bool IsSelected = false;
};

bool QualifiesAsFirstFocusable(const FocusCandidate& candidate);

// The first element under `root` (itself included) that qualifies, depth
// first in child order; `Node{}` when none does. `childrenOf(node)` gives a
// node's children in order, `describe(node)` its FocusCandidate. An element
// that does not qualify is searched on into its children.
template <class Node, class ChildrenOf, class Describe>
Node FindFirstFocusableElement(Node root, const ChildrenOf& childrenOf, const Describe& describe)
{
    if (root == Node{}) {
        return Node{};
    }
    if (QualifiesAsFirstFocusable(describe(root))) {
        return root;
    }
    for (const Node& child : childrenOf(root)) {
        if (Node found = FindFirstFocusableElement(child, childrenOf, describe); found != Node{}) {
            return found;
        }
    }
    return Node{};
}

} // namespace Lumetra::Views
