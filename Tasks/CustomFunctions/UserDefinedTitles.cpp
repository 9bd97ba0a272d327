/*
 * Declares the two title parameters through the shared string writer, each at most 256 long; only
 * the declaration is written, not a title.
 */
#include "Tasks/CustomFunctions/UserDefinedTitles.h"

#include "Tasks/CustomFunctions/CustomElements.h"

namespace Tasks::CustomFunctions {

void UserDefinedSize::SetUserDefinedSizeTitle(Platform::Xml::XmlNode root) const
{
    CustomElements::AppendStringParameter(root, "PageUserDefinedSizeTitle", 256);
}

void UserDefinedColor::SetUserDefinedColorTitle(Platform::Xml::XmlNode root) const
{
    CustomElements::AppendStringParameter(root, "PageUserDefinedColorTitle", 256);
}

} // namespace Tasks::CustomFunctions
