#pragma once

// A control view model whose control a feature model may hide or show: a
// dependency rule that finds its feature unusable hides the control (Qt-free).

namespace Lumetra::Base::ViewModel {

class IControlVisibility
{
public:
    virtual ~IControlVisibility() = default;
    virtual void ChangeVisibleProperty(bool isVisible) = 0;
};

}  // namespace Lumetra::Base::ViewModel
