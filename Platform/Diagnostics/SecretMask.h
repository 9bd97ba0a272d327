#pragma once

// Secrets in logs and dumps: the secure-print PIN, job passwords and the
// password of a printer URI never appear in a log record, a message, a
// validation report or a dump. What they show instead tells whether a value
// is set, never the value or its length.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Xml {
class XmlDocument;
}

namespace Platform {

// True for a name whose values are secrets: the PIN parameter
// "JobPasscodeString" and the IPP attribute "job-password". A prefix
// ("psk11:") or a braced namespace ("{uri}") before the name is ignored.
bool IsSecretName(std::string_view name);

// What a log or dump shows for a secret value: "" when none is set, else a
// fixed mask.
std::string MaskSecret(std::string_view value);

// The value as a log record may show it: masked when `name` is secret.
std::string LoggedValue(std::string_view name, std::string_view value);

// The printer URI as a message, a log record or a stored record may show it:
// the password of its user information ("ipp://user:password@host/...") is
// masked, the user name and the rest stay as given. A URI without a password
// comes back unchanged; masking a masked URI changes nothing.
std::string MaskUriPassword(std::string_view uri);

// Where the user information of a URI stands: the position where its
// authority starts ("//" after the scheme) and the position of the "@" that
// ends the user information (the last one before the path, query or
// fragment). None when the URI has no user information.
struct UriUserInfo
{
    std::size_t authority;
    std::size_t at;
};
std::optional<UriUserInfo> FindUriUserInfo(std::string_view uri);

// Masks every secret value of a document before it is dumped: the values of
// an element named by a secret name or carrying one in its "name" attribute
// (a ticket's parameter initializer), and the "_value" that follows a "_key"
// holding one (an attribute dump's record). Definitions of a secret parameter
// hold no secret and stay readable.
void MaskSecrets(Xml::XmlDocument& document);

// The bytes of an XPS package as a dump may hold them: every part that names
// a secret (a print ticket's PIN parameter, pieces of an interleaved part
// taken together) rewritten with MaskSecrets, so that the package stays a
// package. None when nothing needs masking. A part naming a secret that is
// not XML, and a package that cannot be read but names a secret in its raw
// bytes, are emptied rather than dumped.
std::optional<std::string> MaskSecretsInPackage(std::string_view package);

} // namespace Platform
