#pragma once

// The on/off output options of the basic, layout and other pages: avoid
// mailbox-full, jog offset, mirror printing, reverse (180-degree) printing,
// print preview and borderless printing. The first two depend on the output
// tray. Qt-free; singletons of the service container.

#include "Lumetra/Models/FeatureCheckBoxModel.h"
#include "Lumetra/Models/FeatureModelSupport.h"
#include "Lumetra/Models/OutputTrayCheckBoxModel.h"

namespace Lumetra::Models {

// Only with a mailbox tray, and usable only while a mailbox is the output tray.
class AvoidMailBoxFull : public OutputTrayCheckBoxModel
{
  public:
    AvoidMailBoxFull() : OutputTrayCheckBoxModel(kAvoidMailBoxFullTrayRow) {}
};

// Only with the finisher tray, and usable only while it is the output tray.
class JogOffset : public OutputTrayCheckBoxModel
{
  public:
    JogOffset() : OutputTrayCheckBoxModel(kJogOffsetTrayRow) {}
};

class MirrorPrint : public FeatureCheckBoxModel
{
  public:
    MirrorPrint() : FeatureCheckBoxModel("PageMirrorImage", PskNamespace(), "MirrorImageWidth", "None") {}
};

class ReversePrint : public FeatureCheckBoxModel
{
  public:
    ReversePrint() : FeatureCheckBoxModel("PageReverseImage", QvpskNamespace(), "On", "Off") {}
};

class PrintPreview : public FeatureCheckBoxModel
{
  public:
    PrintPreview() : FeatureCheckBoxModel("JobPrintPreview", QvpskNamespace(), "On", "Off") {}
};

class Borderless : public FeatureCheckBoxModel
{
  public:
    Borderless() : FeatureCheckBoxModel("PageBorderless", PskNamespace(), "Borderless", "None") {}
};

} // namespace Lumetra::Models
