#pragma once

#include <string>
#include <utility>

namespace Tasks {

// A namespace for the options of one feature: (namespace URI, prefix with its
// colon). The prefixed option name is the prefix followed by the bare name.
using OptionNamespace = std::pair<std::string, std::string>;

// The three namespaces that options are written in.
OptionNamespace PrintSchemaKeywordsNamespace();  // "psk:"
OptionNamespace MakerKeywordsNamespace();        // "qvpsk:"
OptionNamespace IppKeywordsNamespace();          // "ns0000:"

}  // namespace Tasks
