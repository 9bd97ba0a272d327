/*
 * Lets whoever receives a validity message make the sending control restore itself without knowing
 * its concrete type.
 */
#include "Lumetra/Models/Messages.h"

#include "Lumetra/Base/ViewModel/IViewModel.h"

namespace Lumetra::Models {

void DisableOKApplyButton::ChangeRegistedValue() const
{
    if (auto* restorable = dynamic_cast<Base::ViewModel::IRegistedValueRestorable*>(_viewModelIns)) {
        restorable->ChangeRegistedValue();
    }
}

} // namespace Lumetra::Models
