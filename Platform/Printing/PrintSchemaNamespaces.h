#pragma once

// The namespace URIs of the Print Schema documents that the platform writes and
// reads (device capabilities, device resources, tickets), with the prefixes the
// platform writes for them. Namespace names are compared as exact strings.

#include <string_view>

namespace Platform::Printing::PrintSchemaNamespaces {

inline constexpr std::string_view PsfUri =
    "http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework";
inline constexpr std::string_view Psf2Uri =
    "http://schemas.microsoft.com/windows/2013/12/printing/printschemaframework2";
inline constexpr std::string_view PskUri =
    "http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords";
inline constexpr std::string_view Psk11Uri =
    "http://schemas.microsoft.com/windows/2013/05/printing/printschemakeywordsv11";
inline constexpr std::string_view Psk12Uri =
    "http://schemas.microsoft.com/windows/2013/12/printing/printschemakeywordsv12";
// Keywords derived from IPP attribute values; written with the prefix "ns0000",
// read under "ns0000" to "ns0003" and any other prefix bound to it.
inline constexpr std::string_view IppKeywordsUri =
    "http://schemas.microsoft.com/windows/2018/04/printing/printschemakeywords/Ipp";
inline constexpr std::string_view XsiUri = "http://www.w3.org/2001/XMLSchema-instance";
inline constexpr std::string_view XsdUri = "http://www.w3.org/2001/XMLSchema";

struct PrefixBinding
{
    std::string_view Prefix;
    std::string_view Uri;
};

// The canonical prefixes, in the order a device capabilities document declares
// them on its root element. The maker's own keyword namespace ("qvpsk") is
// configured and not part of this table.
inline constexpr PrefixBinding CanonicalPrefixes[] = {
    {"psf", PsfUri},       {"psf2", Psf2Uri},  {"psk", PskUri},
    {"psk11", Psk11Uri},   {"psk12", Psk12Uri}, {"ns0000", IppKeywordsUri},
    {"xsi", XsiUri},       {"xsd", XsdUri},
};

// The URI of a canonical prefix; empty when the prefix is not in the table.
constexpr std::string_view UriOfPrefix(std::string_view prefix)
{
    for (const auto& binding : CanonicalPrefixes) {
        if (binding.Prefix == prefix) {
            return binding.Uri;
        }
    }
    return {};
}

}  // namespace Platform::Printing::PrintSchemaNamespaces
