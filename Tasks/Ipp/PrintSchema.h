#pragma once

#include <string>

#include "Platform/Printing/MakerKeywordNamespace.h"

namespace Tasks {

// Namespace URIs of the print schema documents (tickets, capabilities, PDC).
class PrintSchema
{
public:
    // Print Schema keywords (prefix psk).
    static inline const std::string PRINT_TICKET_SCHEMA =
        "http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords";
    // Print Schema keywords version 1.1 (prefix psk11).
    static inline const std::string PRINT_TICKET_SCHEMA_V1 =
        "http://schemas.microsoft.com/windows/2013/05/printing/printschemakeywordsv11";
    // Print Schema keywords version 1.2 (prefix psk12).
    static inline const std::string PRINT_TICKET_SCHEMA_V2 =
        "http://schemas.microsoft.com/windows/2013/12/printing/printschemakeywordsv12";
    // Print Schema IPP keywords (prefixes ns0000 to ns0003).
    static inline const std::string PRINT_TICKET_SCHEMA_IPP =
        "http://schemas.microsoft.com/windows/2018/04/printing/printschemakeywords/Ipp";
    // Print Schema framework (prefix psf).
    static inline const std::string PRINT_TICKET_FLAMEWORK =
        "http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework";
    // Print Schema framework 2 (prefix psf2).
    static inline const std::string PRINT_SCHEMA_FLAMEWORK_V2 =
        "http://schemas.microsoft.com/windows/2013/12/printing/printschemaframework2";
    // The maker's private keywords (prefix qvpsk): the configured value, read
    // once per process, so that every process and the platform agree on it.
    static inline const std::string QVPRINT_TICKET_SCHEMA = Platform::Printing::MakerKeywordNamespace();
    // XML Schema instance (prefix xsi) and XML Schema (prefix xsd).
    static inline const std::string XMLSCHEMA_INSTANCE = "http://www.w3.org/2001/XMLSchema-instance";
    static inline const std::string XMLSCHEMA = "http://www.w3.org/2001/XMLSchema";
};

}  // namespace Tasks
