#pragma once

#include <string>
#include <string_view>

namespace Platform::Printing {

// The URI of the maker's private print-schema keyword namespace (prefix
// "qvpsk"). It is one configuration value shared by every process of the app,
// since each reads the documents the others write: the environment variable
// LUMETRA_MAKER_KEYWORD_NAMESPACE when it is set and not empty, otherwise
// DefaultMakerKeywordNamespace. Processes started by the app inherit the
// variable, so they agree on the value.
inline constexpr std::string_view DefaultMakerKeywordNamespace =
    "http://schemas.quorvel.example/zln/printing/2006/11/printschemakeywords";

inline constexpr const char* MakerKeywordNamespaceVariable = "LUMETRA_MAKER_KEYWORD_NAMESPACE";

// Reads the setting (on every call).
std::string MakerKeywordNamespace();

}  // namespace Platform::Printing
