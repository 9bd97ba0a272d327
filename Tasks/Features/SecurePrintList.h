#pragma once

#include "Platform/Ipp/IppAttributeValue.h"
#include "Platform/Xml/XmlDocument.h"
#include "Tasks/Features/JobAttribute.h"
#include "Tasks/Shared/IWorkflowPrintTicket.h"
#include "Tasks/Shared/LogName.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Tasks {

enum class SecurePrintType : std::int32_t
{
    None = 0,
    SecurePrint = 1,
};

// Secure print: the job is held at the printer until the user enters a numeric
// PIN there. Writes psk11:JobPasscode (psk:Off, psk:On) and the PIN parameter
// psk11:JobPasscodeString, whose length the printer dictates, and turns a
// job's PIN into "job-password-encryption" and "job-password".
//
// The PIN is a secret: nothing here logs it, its length or its digest.
class SecurePrintList
{
  public:
    struct SecurePrintItem
    {
        SecurePrintItem(SecurePrintType type, std::int32_t pinNum)
            : Type(type), IsDefault(type == SecurePrintType::None),
              PinNum(type == SecurePrintType::None ? 0 : pinNum)
        {}

        SecurePrintType Type;
        bool IsDefault;
        // The PIN length.
        std::int32_t PinNum;
    };

    // Reads "job-password-supported": its first value is the PIN length (4 when
    // it has none). A printer without it, or with the length 0 (the printer
    // takes no job password), gets no secure print.
    SecurePrintList(const Platform::Ipp::IppAttributeMap& attributes, Shared::LogName logType);

    // Refills (or creates) the feature and the PIN parameter; removes both from
    // the PDC for a printer without secure print.
    void Update(Platform::Xml::XmlDocument& printDeviceCapabilities);

    const std::vector<SecurePrintItem>& GetItemList() const { return _securePrintItemList; }

    // Whether the job goes out held with a PIN: JobPasscode is "On". A job
    // that asks for secure print with a PIN that is missing, empty or not all
    // decimal digits throws std::runtime_error (logged): it is never printed
    // unheld instead.
    static bool IsSecurePrint(Shared::IWorkflowPrintTicket& printTicket);

    // ("job-password-encryption", keyword) then ("job-password", octets) for a
    // secure-print job; empty otherwise. The PIN is sent as its SHA-256 digest
    // whenever the printer lists "sha2-256", and in plain octets (encryption
    // "none") only when it does not. Throws std::runtime_error when the PIN is
    // not one IsSecurePrint takes or is longer than "job-password-supported"
    // allows (4 digits when it has no value), when the printer does not report
    // that attribute, or when it lists no encryption.
    static std::vector<JobAttribute> GetCustomJobAttribute(Shared::IWorkflowPrintTicket& printTicket,
                                                           const Platform::Ipp::IppAttributeMap& attributes,
                                                           bool isSecurePrint);

    // The printer attributes this class reads, for a validation that asks the
    // printer only for what it needs.
    // Adds "job-password-supported", "job-password-encryption-supported",
    // "job-password-repertoire-supported" where missing, in this order.
    static std::vector<std::string>& GetUseIppAttributes(std::vector<std::string>& list);

    static std::string GetDefaultOption() { return "Off"; }
    static std::string GetDefaultValue() { return {}; }

  private:
    // The PIN when it can hold a job: present, not empty, decimal digits only
    // and no longer than the printer's maximum when one is given; otherwise
    // logs the fault and throws std::runtime_error.
    static std::string CheckPin(const std::optional<std::string>& pin, std::optional<std::int32_t> maxLength);

    void SetPasscodeStringOptionElements(Platform::Xml::XmlNode defaultFeatureNode,
                                         bool isDefaultNodeExist) const;
    void SetOptionElements(Platform::Xml::XmlNode defaultFeatureNode, bool isDefaultNodeExist) const;

    std::vector<SecurePrintItem> _securePrintItemList;
};

} // namespace Tasks
