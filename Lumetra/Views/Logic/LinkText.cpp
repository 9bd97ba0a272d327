/*
 * Builds styled text from plain parts. ComposeLinkText passes the wording of both links and plain
 * parts through EscapeStyledText, so the only anchor tags in the result are the ones it adds
 * itself.
 */
#include "Lumetra/Views/Logic/LinkText.h"

namespace Lumetra::Views {

std::string EscapeStyledText(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        // Each source character is handled once, so the '&' of an added entity is not escaped
        // again: "a<b" becomes "a&lt;b".
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\n':
            escaped += "<br>";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string ComposeLinkText(const std::vector<std::pair<std::string, bool>>& parts)
{
    std::string text;
    for (const auto& [part, isLink] : parts) {
        if (isLink) {
            text.append("<a href=\"").append(LinkTextTarget).append("\">");
            text.append(EscapeStyledText(part)).append("</a>");
        } else {
            text += EscapeStyledText(part);
        }
    }
    return text;
}

} // namespace Lumetra::Views
