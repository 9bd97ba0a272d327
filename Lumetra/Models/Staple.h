#pragma once

// Stapling ("JobStapleAllDocuments"): offered only by printers whose output trays
// include the finisher tray, and usable only while that tray is chosen. Checking
// it makes collation re-evaluate. Qt-free; a singleton of the service container.

#include "Lumetra/Models/OutputTrayCheckBoxModel.h"

namespace Lumetra::Models {

class Collate;

// Hides the check box without the finisher tray and enables it only while that
// tray is the output tray; the check state is never changed.
class Staple : public OutputTrayCheckBoxModel
{
  public:
    Staple() : OutputTrayCheckBoxModel(kStapleTrayRow) {}
    // Finds the output tray model, then the collation model.
    void SetDependFunc() override;
    void SetOption(const std::any& option) override;

  private:
    Collate* _collateModel = nullptr;
};

} // namespace Lumetra::Models
