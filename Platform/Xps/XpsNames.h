/*
 * Gathers the fixed strings that identify XPS content: XML namespaces, relationship types, content
 * types and file extensions. What differs between MS XPS and OpenXPS sits in two tables of the
 * same shape, and code picks one through For instead of branching on each string. The remaining
 * constants are single values used for both types. All of them are views of string literals, so
 * they stay valid for the whole run and can be passed around freely.
 */
#pragma once

#include <string_view>

#include "Platform/Xps/XpsTypes.h"

namespace Platform::Xps::Names {

// Namespaces and relationship types of the two document types.
struct DocumentTypeNames
{
    // The first two fields are XML namespaces, of the page markup and of the key attribute on
    // dictionary entries. The others are relationship types, compared with the Type of a
    // relationship.
    std::string_view markup;
    std::string_view resourceKey;
    std::string_view startPart;
    std::string_view requiredResource;
    std::string_view printTicket;
    std::string_view restrictedFont;
    std::string_view discardControl;
};

// The values are matched to the fields by position, so both tables must follow the declared order;
// a swapped pair would still compile.
inline constexpr DocumentTypeNames kXps{
    "http://schemas.microsoft.com/xps/2005/06",
    "http://schemas.microsoft.com/xps/2005/06/resourcedictionary-key",
    "http://schemas.microsoft.com/xps/2005/06/fixedrepresentation",
    "http://schemas.microsoft.com/xps/2005/06/required-resource",
    "http://schemas.microsoft.com/xps/2005/06/printticket",
    "http://schemas.microsoft.com/xps/2005/06/restricted-font",
    "http://schemas.microsoft.com/xps/2005/06/discard-control",
};

inline constexpr DocumentTypeNames kOpenXps{
    "http://schemas.openxps.org/oxps/v1.0",
    "http://schemas.openxps.org/oxps/v1.0/resourcedictionary-key",
    "http://schemas.openxps.org/oxps/v1.0/fixedrepresentation",
    "http://schemas.openxps.org/oxps/v1.0/required-resource",
    "http://schemas.openxps.org/oxps/v1.0/printticket",
    "http://schemas.openxps.org/oxps/v1.0/restricted-font",
    "http://schemas.openxps.org/oxps/v1.0/discard-control",
};

inline const DocumentTypeNames& For(DocumentType type)
{
    // Any value other than OpenXps selects the MS XPS names.
    return type == DocumentType::OpenXps ? kOpenXps : kXps;
}

// These are XML namespaces of the packaging layer. The relationships namespace here marks the
// elements inside a relationships part, whereas kRelationshipsType below is the content type of
// that part.
inline constexpr std::string_view kContentTypesNamespace = "http://schemas.openxmlformats.org/package/2006/content-types";
inline constexpr std::string_view kRelationshipsNamespace = "http://schemas.openxmlformats.org/package/2006/relationships";
inline constexpr std::string_view kMarkupCompatibility = "http://schemas.openxmlformats.org/markup-compatibility/2006";
inline constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";

inline constexpr std::string_view kRelationshipsType = "application/vnd.openxmlformats-package.relationships+xml";
inline constexpr std::string_view kSequenceType = "application/vnd.ms-package.xps-fixeddocumentsequence+xml";
inline constexpr std::string_view kDocumentType = "application/vnd.ms-package.xps-fixeddocument+xml";
inline constexpr std::string_view kPageType = "application/vnd.ms-package.xps-fixedpage+xml";
inline constexpr std::string_view kDictionaryType = "application/vnd.ms-package.xps-resourcedictionary+xml";
inline constexpr std::string_view kObfuscatedFontType = "application/vnd.ms-package.obfuscated-opentype";
inline constexpr std::string_view kFontType = "application/vnd.ms-opentype";
inline constexpr std::string_view kColorProfileType = "application/vnd.ms-color.iccprofile";
inline constexpr std::string_view kDiscardControlType = "application/vnd.ms-package.xps-discard-control+xml";

// The Default entries the writer puts in the first content-types piece.
struct DefaultContentType
{
    std::string_view extension;
    std::string_view contentType;
};

// Extensions are written without a dot. Several may share one content type, as ttf and otf or jpg
// and jpeg do, so the table gives one type for an extension but not one extension for a type.
inline constexpr DefaultContentType kDefaultContentTypes[] = {
    {"rels", kRelationshipsType},
    {"fdseq", kSequenceType},
    {"fdoc", kDocumentType},
    {"fpage", kPageType},
    {"dict", kDictionaryType},
    {"odttf", kObfuscatedFontType},
    {"ttf", kFontType},
    {"otf", kFontType},
    {"png", "image/png"},
    {"jpeg", "image/jpeg"},
    {"jpg", "image/jpeg"},
    {"tif", "image/tiff"},
    {"tiff", "image/tiff"},
    {"wdp", "image/vnd.ms-photo"},
    {"icc", kColorProfileType},
};

}  // namespace Platform::Xps::Names
