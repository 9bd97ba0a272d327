#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace Platform::Xps {

// An HRESULT-like status word. Tembrel and Dorrow return these at their
// boundary; inside the platform layer a failure is an XpsError carrying one.
using HResult = std::int32_t;

constexpr HResult MakeHResult(std::uint32_t value)
{
    return static_cast<HResult>(value);
}

namespace Codes {
inline constexpr HResult S_OK_ = 0;
inline constexpr HResult E_FAIL_ = MakeHResult(0x80004005u);
inline constexpr HResult E_INVALIDARG_ = MakeHResult(0x80070057u);
inline constexpr HResult E_OUTOFMEMORY_ = MakeHResult(0x8007000Eu);
inline constexpr HResult E_POINTER_ = MakeHResult(0x80004003u);
inline constexpr HResult E_BOUNDS_ = MakeHResult(0x8000000Bu);
inline constexpr HResult E_UNEXPECTED_ = MakeHResult(0x8000FFFFu);
inline constexpr HResult E_ILLEGAL_METHOD_CALL_ = MakeHResult(0x8000000Eu);
inline constexpr HResult FILE_NOT_FOUND = MakeHResult(0x80070002u);

inline constexpr HResult OPC_E_NONCONFORMING_URI = MakeHResult(0x80510001u);
inline constexpr HResult OPC_E_RELATIONSHIP_URI_REQUIRED = MakeHResult(0x80510002u);
inline constexpr HResult OPC_E_DUPLICATE_PART = MakeHResult(0x8051000Bu);
inline constexpr HResult OPC_E_NO_SUCH_PART = MakeHResult(0x80510018u);
inline constexpr HResult OPC_E_DUPLICATE_PIECE = MakeHResult(0x8051000Du);
inline constexpr HResult OPC_E_INVALID_PIECE = MakeHResult(0x8051000Cu);
inline constexpr HResult OPC_E_ZIP_CORRUPTED_ARCHIVE = MakeHResult(0x80511002u);
inline constexpr HResult OPC_E_ZIP_DUPLICATE_NAME = MakeHResult(0x8051100Bu);
inline constexpr HResult OPC_E_ZIP_MISSING_END_OF_CENTRAL_DIRECTORY = MakeHResult(0x8051100Fu);

inline constexpr HResult XPS_E_INVALID_LANGUAGE = MakeHResult(0x80520000u);
inline constexpr HResult XPS_E_INVALID_RESOURCE_KEY = MakeHResult(0x80520002u);
inline constexpr HResult XPS_E_INVALID_PAGE_SIZE = MakeHResult(0x80520003u);
inline constexpr HResult XPS_E_INVALID_FLOAT = MakeHResult(0x80520007u);
inline constexpr HResult XPS_E_INVALID_FONT_URI = MakeHResult(0x8052000Au);
inline constexpr HResult XPS_E_INVALID_MARKUP = MakeHResult(0x8052000Cu);
inline constexpr HResult XPS_E_INVALID_CONTENT_TYPE = MakeHResult(0x8052000Eu);
inline constexpr HResult XPS_E_INVALID_OBFUSCATED_FONT_URI = MakeHResult(0x8052000Fu);
inline constexpr HResult XPS_E_MISSING_GLYPHS = MakeHResult(0x80520102u);
inline constexpr HResult XPS_E_MISSING_RELATIONSHIP_TARGET = MakeHResult(0x80520105u);
inline constexpr HResult XPS_E_MISSING_DOCUMENTSEQUENCE_RELATIONSHIP = MakeHResult(0x80520108u);
inline constexpr HResult XPS_E_MISSING_DOCUMENT = MakeHResult(0x80520109u);
inline constexpr HResult XPS_E_MISSING_PART_STREAM = MakeHResult(0x8052010Du);
inline constexpr HResult XPS_E_VISUAL_CIRCULAR_REF = MakeHResult(0x80520201u);
inline constexpr HResult XPS_E_RELATIONSHIP_EXTERNAL = MakeHResult(0x8052020Au);
inline constexpr HResult XPS_E_MAPPING_OUT_OF_ORDER = MakeHResult(0x80520300u);
inline constexpr HResult XPS_E_MAPPING_OUTSIDE_STRING = MakeHResult(0x80520301u);
inline constexpr HResult XPS_E_MAPPING_OUTSIDE_INDICES = MakeHResult(0x80520302u);
inline constexpr HResult XPS_E_TOO_MANY_INDICES = MakeHResult(0x80520305u);
inline constexpr HResult XPS_E_LOOKUP_NOT_FOUND = MakeHResult(0x80520405u);
inline constexpr HResult XPS_E_INVALID_LOOKUP_TYPE = MakeHResult(0x80520406u);
inline constexpr HResult XPS_E_ALREADY_OWNED = MakeHResult(0x80520503u);
}  // namespace Codes

// A failure of the object model, the package reader or the package writer.
// what() names the part (when one is involved) and the reason.
class XpsError : public std::runtime_error
{
public:
    XpsError(HResult code, const std::string& what);
    HResult Code() const { return m_code; }

private:
    HResult m_code;
};

[[noreturn]] void Fail(HResult code, const std::string& what);

// "0x8051100F" for log lines.
std::string HResultText(HResult code);

// What a status word means, in words ("the package is not a complete ZIP
// archive: its end is missing"), for a message that has no text of its own to
// give; "an unknown failure" for a word not in the table.
std::string HResultReason(HResult code);

// The reason in words followed by the code: "the package is not a complete ZIP
// archive: its end is missing (0x8051100F)". What a user reads when only the
// code came back.
std::string HResultMessage(HResult code);

}  // namespace Platform::Xps
