/*
 * Supplies the prefix strings to be joined with local names; since the colon belongs to the value,
 * PSK + "ISOA4" gives "psk:ISOA4".
 */
#pragma once

#include <string>

namespace Tasks {

// Namespace prefixes as the system writes them, each with its colon.
class SchemaPrefix
{
public:
    static inline const std::string PSK = "psk:";
    static inline const std::string QVPSK = "qvpsk:";
    static inline const std::string IPP_NS0000 = "ns0000:";
    static inline const std::string IPP_NS0001 = "ns0001:";
    static inline const std::string IPP_NS0002 = "ns0002:";
    static inline const std::string IPP_NS0003 = "ns0003:";
    static inline const std::string XSI = "xsi:";
    static inline const std::string XSD = "xsd:";
    static inline const std::string PSF = "psf:";
    static inline const std::string PSF_V2 = "psf2:";
    static inline const std::string PSK_V1 = "psk11:";
    static inline const std::string PSK_V2 = "psk12:";
    // Differs from PSK_V1 by one letter: a name starting with "pskv11:" does not match "psk11:".
    static inline const std::string PSK_V11 = "pskv11:";
};

}  // namespace Tasks
