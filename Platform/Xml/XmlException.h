#pragma once

#include <stdexcept>
#include <string>

namespace Platform::Xml {

// Every failure of the XML layer: a text that does not parse (what() carries the
// parser's own reason with line and column), a refused document (a DOCTYPE, too
// large, too deep), an XPath that does not compile, a tree operation that the DOM
// does not allow (appending a node to itself, a node of another document, ...),
// and file errors on load and save.
class XmlException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Platform::Xml
