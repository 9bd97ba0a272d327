/*
 * Turns result codes into exceptions and readable text. Fail is the way other code raises an
 * XpsError, whose message carries the code in hexadecimal behind the caller's words. For display,
 * a code can also be turned into a plain phrase from a fixed table, alone or followed by the same
 * hexadecimal form. The functions keep no state that changes.
 */
#include "Platform/Xps/XpsError.h"

#include <cstdio>
#include <utility>

namespace Platform::Xps {

// The message is built from the parameter, because the base class is initialised before m_code. A
// caller's "viewbox is not finite" thus ends with the code in parentheses.
XpsError::XpsError(HResult code, const std::string& what)
    : std::runtime_error(what + " (" + HResultText(code) + ")")
    , m_code(code)
{
}

// Never returns normally. Callers depend on that: setters call it before storing anything, and
// ParseXmlPart has no return statement after it.
void Fail(HResult code, const std::string& what)
{
    throw XpsError(code, what);
}

std::string HResultText(HResult code)
{
    // Holds "0x", eight digits and the terminator, 11 characters, with room to spare.
    char text[16];
    // The cast matches what %X expects; the padding keeps leading zeros, so the text is ten
    // characters long for a 32-bit value.
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(code));
    return text;
}

std::string HResultReason(HResult code)
{
    using namespace Codes;
    // The phrases start in lower case and have no full stop, because HResultMessage appends the
    // code to them. The table is built at compile time, so each code in it must be a constant
    // expression.
    static constexpr std::pair<HResult, const char*> reasons[] = {
        {E_FAIL_, "the operation failed"},
        {E_INVALIDARG_, "a value is not valid"},
        {E_OUTOFMEMORY_, "out of memory"},
        {E_POINTER_, "something needed is missing"},
        {E_BOUNDS_, "a position is out of range"},
        {E_UNEXPECTED_, "an unexpected failure"},
        {E_ILLEGAL_METHOD_CALL_, "a call made at the wrong time"},
        {MakeHResult(0x80004004u), "the operation was stopped"},
        {MakeHResult(0x80004001u), "an operation that is not implemented"},
        {MakeHResult(0x80040111u), "a class the library does not make"},
        {FILE_NOT_FOUND, "a file that is not there"},
        {OPC_E_NONCONFORMING_URI, "a part name of the package is not valid"},
        {OPC_E_RELATIONSHIP_URI_REQUIRED, "a relationship part name is needed"},
        {OPC_E_DUPLICATE_PART, "the package holds a part twice"},
        {OPC_E_NO_SUCH_PART, "the package lacks a part"},
        {OPC_E_DUPLICATE_PIECE, "the package holds a piece of a part twice"},
        {OPC_E_INVALID_PIECE, "a piece of a part of the package is not valid"},
        {OPC_E_ZIP_CORRUPTED_ARCHIVE, "the package's ZIP archive is damaged"},
        {OPC_E_ZIP_DUPLICATE_NAME, "the package's ZIP archive holds a name twice"},
        {OPC_E_ZIP_MISSING_END_OF_CENTRAL_DIRECTORY,
         "the package is not a complete ZIP archive: its end (the central directory) is missing"},
        {XPS_E_INVALID_LANGUAGE, "a language tag is not valid"},
        {XPS_E_INVALID_RESOURCE_KEY, "a resource key is not valid"},
        {XPS_E_INVALID_PAGE_SIZE, "a page size is not valid"},
        {XPS_E_INVALID_FLOAT, "a number is not valid"},
        {XPS_E_INVALID_FONT_URI, "a font's part name is not valid"},
        {XPS_E_INVALID_MARKUP, "the markup of a part is not valid"},
        {XPS_E_INVALID_CONTENT_TYPE, "a part has the wrong content type"},
        {XPS_E_INVALID_OBFUSCATED_FONT_URI, "the part name of an obfuscated font is not valid"},
        {XPS_E_MISSING_GLYPHS, "a text has no glyphs"},
        {XPS_E_MISSING_RELATIONSHIP_TARGET, "a relationship names a part that is not there"},
        {XPS_E_MISSING_DOCUMENTSEQUENCE_RELATIONSHIP, "the package has no document sequence"},
        {XPS_E_MISSING_DOCUMENT, "the document sequence has no document"},
        {XPS_E_MISSING_PART_STREAM, "a part has no content"},
        {XPS_E_VISUAL_CIRCULAR_REF, "a visual refers to itself"},
        {XPS_E_RELATIONSHIP_EXTERNAL, "a relationship points outside the package"},
        {XPS_E_MAPPING_OUT_OF_ORDER, "the cluster map of a text is out of order"},
        {XPS_E_MAPPING_OUTSIDE_STRING, "the cluster map of a text reaches past the text"},
        {XPS_E_MAPPING_OUTSIDE_INDICES, "the cluster map of a text reaches past its glyphs"},
        {XPS_E_TOO_MANY_INDICES, "a text has more glyph indices than it can use"},
        {XPS_E_LOOKUP_NOT_FOUND, "a resource the page looks up is not defined"},
        {XPS_E_INVALID_LOOKUP_TYPE, "a resource the page looks up is of the wrong kind"},
        {XPS_E_ALREADY_OWNED, "a part of the object model belongs to another already"},
    };
    // A linear search in which the first match wins, so a second entry for the same code would
    // have no effect.
    for (const auto& [known, reason] : reasons) {
        if (known == code) {
            return reason;
        }
    }
    // A code outside the table is no error here; HResultMessage still shows its number.
    return "an unknown failure";
}

std::string HResultMessage(HResult code)
{
    // The stopped-operation code, for example, gives "the operation was stopped (0x80004004)".
    return HResultReason(code) + " (" + HResultText(code) + ")";
}

}  // namespace Platform::Xps
