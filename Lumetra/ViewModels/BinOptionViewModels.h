#pragma once

// The option view models of the input and output bin tab: the paper source, the
// output tray, stapling, job offset and mailbox-full avoidance. QtCore.

#include "Lumetra/Models/BinModels.h"
#include "Lumetra/Models/OutputOptionModels.h"
#include "Lumetra/Models/Staple.h"
#include "Lumetra/ViewModels/BasicOptionViewModels.h"

namespace Lumetra::ViewModels {

class InputBinViewModel final
    : public OptionViewModel<OptionComboBoxViewModel, Models::InputBin, kListedWhenChanged>
{
    Q_OBJECT
};

class OutputBinViewModel final
    : public OptionViewModel<OptionComboBoxViewModel, Models::OutputBin, kListedWhenChanged>
{
    Q_OBJECT

  public:
    // Choosing the "SFoutput" tray (whose stapling and jog offset the printer
    // checks against the tray) writes the tray without the conflict check of its
    // own, re-applies a checked jog offset and stapling to the new tray and then
    // resolves the conflicts; any other tray is chosen as usual. Runs on the
    // window's thread; a failure ends it with a log record.
    void OptionSelectedChanged() override;
};

class StapleViewModel final
    : public OptionViewModel<OptionCheckBoxViewModel, Models::Staple, kListedWhenChanged>
{
    Q_OBJECT
};

class JogOffsetViewModel final
    : public OptionViewModel<OptionCheckBoxViewModel, Models::JogOffset, kListedWhenChanged>
{
    Q_OBJECT
};

class AvoidMailBoxFullViewModel final
    : public OptionViewModel<OptionCheckBoxViewModel, Models::AvoidMailBoxFull, kListedWhenChanged>
{
    Q_OBJECT
};

} // namespace Lumetra::ViewModels
