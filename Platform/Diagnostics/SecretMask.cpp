#include "Platform/Diagnostics/SecretMask.h"

#include <algorithm>
#include <array>

#include "Platform/Xml/XmlDocument.h"
#include "Platform/Xml/XmlNode.h"

namespace Platform {
namespace {

// The names whose values are secrets.
constexpr std::array<std::string_view, 2> s_secretNames{
    "JobPasscodeString", // the secure-print PIN of a print ticket
    "job-password",      // the same PIN as an IPP job attribute
};

// Shown for a secret that is set, whatever its length.
constexpr std::string_view s_mask = "********";

using Xml::XmlNode;
using Xml::XmlNodeType;

std::string_view Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

XmlNode PreviousElement(XmlNode node)
{
    for (node = node.PreviousSibling(); node; node = node.PreviousSibling()) {
        if (node.NodeType() == XmlNodeType::Element) {
            return node;
        }
    }
    return {};
}

// A parameter definition describes the PIN (type, lengths); it holds none.
bool IsDefinition(const XmlNode& element)
{
    if (element.LocalName() == "ParameterDef") {
        return true;
    }
    for (const XmlNode& attribute : element.Attributes()) {
        if (attribute.LocalName() == "psftype" && attribute.NodeValue() == "ParameterDef") {
            return true;
        }
    }
    return false;
}

bool HoldsSecret(const XmlNode& element)
{
    if (element.LocalName() == "_value") {
        const XmlNode key = PreviousElement(element);
        return key && key.LocalName() == "_key" && IsSecretName(Trimmed(key.InnerText()));
    }
    const bool named = IsSecretName(element.LocalName()) ||
                       (element.HasAttribute("name") && IsSecretName(element.GetAttribute("name")));
    return named && !IsDefinition(element);
}

// Masks the text of every element of the subtree that has no child element,
// so that the markup around the values stays as it was.
void MaskValues(const XmlNode& element)
{
    for (XmlNode leaf : element.SelectNodes("descendant-or-self::*[not(*)]")) {
        const std::string text = leaf.InnerText();
        if (!text.empty()) {
            leaf.SetInnerText(MaskSecret(text));
        }
    }
}

} // namespace

bool IsSecretName(std::string_view name)
{
    const auto separator = name.find_last_of(":}");
    if (separator != std::string_view::npos) {
        name.remove_prefix(separator + 1);
    }
    for (std::string_view secret : s_secretNames) {
        if (name == secret) {
            return true;
        }
    }
    return false;
}

std::string MaskSecret(std::string_view value)
{
    return value.empty() ? std::string() : std::string(s_mask);
}

std::string LoggedValue(std::string_view name, std::string_view value)
{
    return IsSecretName(name) ? MaskSecret(value) : std::string(value);
}

std::optional<UriUserInfo> FindUriUserInfo(std::string_view uri)
{
    const auto colon = uri.find(':');
    if (colon == std::string_view::npos || uri.substr(colon + 1, 2) != "//") {
        return std::nullopt;
    }
    const std::size_t authority = colon + 3;
    const std::size_t authorityEnd = std::min(uri.find_first_of("/?#", authority), uri.size());
    const std::size_t at = uri.substr(0, authorityEnd).rfind('@');
    if (at == std::string_view::npos || at < authority) {
        return std::nullopt;
    }
    return UriUserInfo{authority, at};
}

std::string MaskUriPassword(std::string_view uri)
{
    // The password of the user information is what follows its first ":".
    const auto userInfo = FindUriUserInfo(uri);
    if (!userInfo) {
        return std::string(uri);
    }
    const std::size_t at = userInfo->at;
    const std::size_t password = uri.substr(0, at).find(':', userInfo->authority);
    if (password == std::string_view::npos) {
        return std::string(uri);
    }
    return std::string(uri.substr(0, password + 1)) +
           MaskSecret(uri.substr(password + 1, at - password - 1)) + std::string(uri.substr(at));
}

void MaskSecrets(Xml::XmlDocument& document)
{
    for (XmlNode element : document.SelectNodes("//*")) {
        if (HoldsSecret(element)) {
            MaskValues(element);
        }
    }
}

} // namespace Platform
