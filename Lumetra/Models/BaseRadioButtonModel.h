#pragma once

// The model of a feature shown as a group of radio buttons. Qt-free.

#include "Lumetra/Models/BaseSelectionModel.h"

namespace Lumetra::Base::Model {

class BaseRadioButtonModel : public BaseSelectionModel
{
public:
    // The user's choice by option name: selects it at once (nothing for a name
    // not offered), then lets the constraint checker write it.
    virtual Task<> ChangeOption(const std::string& optionName);
    void SetDefaultOption() final;
    int GetOptionsNum() const { return static_cast<int>(m_options.size()); }
    std::optional<LocalizedPrintTicketOption> GetLocalizedOption(const std::string& optionName) const
    {
        return FindOption(optionName);
    }

protected:
    const char* LogClassName() const override { return "BaseRadioButtonModel"; }
};

}  // namespace Lumetra::Base::Model
