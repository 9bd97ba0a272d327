#pragma once

// Fixed switches of the page layout, each one feature or parameter of the PDC:
// mirror printing, reverse-order printing, the print preview, the selected
// print profile and the settings import. Mirror and reverse are also read back
// from a job's ticket for the page editing.

#include "Platform/Xml/XmlNode.h"
#include "Tasks/Features/FeatureElements.h"
#include "Tasks/Shared/IWorkflowPrintTicket.h"

#include <string>

namespace Tasks {

class MirrorPrint
{
  public:
    MirrorPrint() = default;
    // psk:PageMirrorImage: psk:None, psk:MirrorImageWidth.
    void SetMirrorPrint(Platform::Xml::XmlNode targetFeatureNode,
                        const SavedSettings* defaultDictionary) const;
    // The ticket selects MirrorImageWidth.
    bool IsChecked(Shared::IWorkflowPrintTicket& printTicket) const;
    static std::string GetMirrorPrintDefaultOption() { return "None"; }
};

class ReversePrint
{
  public:
    ReversePrint() = default;
    // qvpsk:PageReverseImage: Off, On.
    void SetReversePrint(Platform::Xml::XmlNode targetFeatureNode,
                         const SavedSettings* defaultDictionary) const;
    // The ticket selects On.
    bool IsChecked(Shared::IWorkflowPrintTicket& printTicket) const;
    static std::string GetReversePrintDefaultOption() { return "Off"; }
};

class PrintPreview
{
  public:
    PrintPreview() = default;
    // qvpsk:JobPrintPreview: Off, On.
    void SetPrintPreview(Platform::Xml::XmlNode targetFeatureNode,
                         const SavedSettings* defaultDictionary) const;
    static std::string GetPrintPreviewDefaultOption() { return "Off"; }
};

class ImportSettings
{
  public:
    ImportSettings() = default;
    // qvpsk:PageImportSettings: Off, On, always Off by default.
    void SetPageImportSettings(Platform::Xml::XmlNode targetFeatureNode) const;
    static std::string GetPageImportSettingsDefaultOption() { return "Off"; }
};

class PagePrintProfileSelectID
{
  public:
    PagePrintProfileSelectID() = default;
    // qvpsk:PagePrintProfileSelectID: an integer 0 ... 999, default 0.
    void SetPagePrintProfileSelectID(Platform::Xml::XmlNode targetFeatureNode) const;
    static std::string GetPagePrintProfileSelectIDDefaultOption() { return "0"; }
};

// The raster encoder's place in the task component; it holds nothing yet.
class PWGREncoder
{
  public:
    PWGREncoder() = default;
};

} // namespace Tasks
