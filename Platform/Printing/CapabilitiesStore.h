#pragma once

// The platform's store of each printer's final device capabilities (PDC) and
// resources (PDR): what the app's device-capabilities handler handed back,
// kept as <data root>/Platform/printers/<name>/pdc.xml and pdr.xml, where
// <name> is the printer name made file-name safe. The hosts build a printer's
// ticket capabilities from it; on first use (nothing stored yet) they use the
// base pair generated from the printer's attributes.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Printing/BasePdcGenerator.h"
#include "Platform/Printing/PrintTicketCapabilitiesModel.h"
#include "Platform/Xml/XmlDocument.h"

namespace Platform::Printing {

class CapabilitiesStore
{
  public:
    struct Documents
    {
        Xml::XmlDocument pdc;
        std::optional<Xml::XmlDocument> pdr; // empty when no PDR is stored
        // The URI of the printer the pair was made from, its password masked
        // (MaskUriPassword); empty when the save recorded none.
        std::string printerUri;
    };

    // The base pair a final pair was built from, as the texts handed to the
    // app's handler, with the digest of the printer's answer they were
    // generated from (BasePdcGenerator::AnswerDigest).
    struct BaseRecord
    {
        std::string answerDigest;
        std::string pdcXml;
        std::string pdrXml;
    };

    // <data root>/Platform/printers/<file-name-safe name>. A name that is empty,
    // "." or ".." once made safe is refused with std::invalid_argument.
    static std::filesystem::path PrinterFolder(std::string_view printerName);

    // Stores the printer's final pair, replacing the stored pair as one: the
    // new pair is written whole into a folder of its own, then one link is
    // renamed to lead to it (pdc.xml and pdr.xml are links through it). Saves
    // of any threads and processes run one at a time (a lock file in the
    // printer folder), and a save that dies midway leaves the old pair.
    // The printer's URI is kept with the pair ("printer-uri"), its password
    // masked, so that a pair made from another printer of the same name is
    // never taken for this one's.
    // Throws std::runtime_error when the pair cannot be stored.
    static void Save(std::string_view printerName, const Xml::XmlDocument& pdc, const Xml::XmlDocument& pdr,
                     std::string_view printerUri = {});

    // Stores the final pair of an event together with the base pair the
    // event was given, as one (as Save above). `pdr` is null when the handler
    // handed back no PDR: the PDR stored with the current pair stays when that
    // pair was made from the same printer URI, else the base PDR is stored.
    // The base record is kept without a flush of its own: it is checked whole
    // when read back (LoadBase), and a record lost to a power cut only makes
    // the next event generate the base pair again.
    static void Save(std::string_view printerName, const Xml::XmlDocument& pdc, const Xml::XmlDocument* pdr,
                     std::string_view printerUri, const BaseRecord& base);

    // The base record kept with the current pair when that pair was made from
    // this printer URI, the record from an answer with this digest, and the
    // record reads back whole; none otherwise.
    static std::optional<BaseRecord> LoadBase(std::string_view printerName, std::string_view printerUri,
                                              std::string_view answerDigest);

    // The stored pair, both documents from the same save (loads wait while a
    // save switches the pair); empty when no PDC is stored, or when the stored
    // PDC does not parse (logged). A PDR that is missing or does not parse is
    // left out.
    static std::optional<Documents> Load(std::string_view printerName);

    // The URI recorded with the stored pair (empty when the save recorded
    // none), or none when no PDC is stored. The documents are not read.
    static std::optional<std::string> StoredPrinterUri(std::string_view printerName);

    // The printer's capabilities: from the stored pair, else from the base pair
    // that `generateBase` makes (it is called only then).
    static std::shared_ptr<const CapabilitiesModel>
    LoadCapabilities(std::string_view printerName, const std::function<BasePdc()>& generateBase,
                     std::shared_ptr<const NamespaceTable> namespaces = nullptr);
};

} // namespace Platform::Printing
