#pragma once

// How a setting page hands a control's key or text event to the control view model
// that serves the control. The control view model bases implement the interface
// of their kind; the page view model finds them in its ControlInterfaces by these
// interfaces (Qt-free).

#include <string>

namespace Lumetra::Base::ViewModel {

// Virtual key numbers of the key events the pages route.
enum class VirtualKey : int
{
    Enter = 13,
    Space = 32,
    Up = 38,
    Down = 40,
};

// A view model that answers for the control whose header or content text it shows.
class IHeaderApplicable
{
public:
    virtual ~IHeaderApplicable() = default;
    virtual bool IsApplicableViewModelFromHeader(const std::string& headerOrContent) = 0;
};

class IComboBoxKeyTarget : public virtual IHeaderApplicable
{
public:
    virtual void NoticeComboBoxKeyDown(VirtualKey key) = 0;
};

class ICheckBoxKeyTarget : public virtual IHeaderApplicable
{
public:
    virtual void NoticeCheckBoxKeyDown() = 0;
};

class IRadioButtonKeyTarget : public virtual IHeaderApplicable
{
public:
    virtual void NoticeRadioButtonKeyDown(VirtualKey key, const std::string& content) = 0;
};

class INumberBoxKeyTarget : public virtual IHeaderApplicable
{
public:
    virtual void NoticeNumberBoxKeyDown(VirtualKey key) = 0;
};

// A number text box steps its value (Up, Down); the unit-converting and slider
// text boxes take the key themselves.
class ITextBoxKeyTarget
{
public:
    virtual ~ITextBoxKeyTarget() = default;
    virtual void NoticeTextBoxKeyDown(VirtualKey key) = 0;
};

// A text or number box that follows every edit.
class ITextChangingTarget
{
public:
    virtual ~ITextChangingTarget() = default;
    virtual void NoticeValueChangingFromUI(const std::string& text) = 0;
};

}  // namespace Lumetra::Base::ViewModel
