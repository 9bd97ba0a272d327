#pragma once

#include <string>

namespace Lumetra::Base::ViewModel {

// One entry of the breadcrumb above a detail page.
struct BreadCrumbItem
{
    BreadCrumbItem(std::string displayName, bool isNotCurrentPage)
        : DisplayName(std::move(displayName)), IsNotCurrentPage(isNotCurrentPage)
    {
    }
    std::string DisplayName;
    bool IsNotCurrentPage;
};

}  // namespace Lumetra::Base::ViewModel
