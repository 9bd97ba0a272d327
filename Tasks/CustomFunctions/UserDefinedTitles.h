#pragma once

// The names that the user types for a paper size or a colour of their own
// travel in the print ticket; the PDC declares a string parameter for each.

#include "Platform/Xml/XmlNode.h"

#include <string>

namespace Tasks::CustomFunctions {

class UserDefinedSize
{
  public:
    UserDefinedSize() = default;
    // Appends "qvpsk:PageUserDefinedSizeTitle" (a string of 0 to 256) as root's last child.
    void SetUserDefinedSizeTitle(Platform::Xml::XmlNode root) const;
    static std::string GetUserDefinedSizeTitleDefaultOption() { return ""; }
};

class UserDefinedColor
{
  public:
    UserDefinedColor() = default;
    // Appends "qvpsk:PageUserDefinedColorTitle" (a string of 0 to 256) as root's last child.
    void SetUserDefinedColorTitle(Platform::Xml::XmlNode root) const;
    static std::string GetUserDefinedColorTitleDefaultOption() { return ""; }
};

} // namespace Tasks::CustomFunctions
