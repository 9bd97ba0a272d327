#pragma once

#include <string>
#include <string_view>

namespace Platform::Xps {

// A normalised absolute OPC part name such as "/Documents/1/Pages/1.fpage".
// Characters outside the OPC set are percent-encoded as UTF-8 ("a b" becomes
// "a%20b"); names are compared without regard to ASCII case. A name with an
// empty, "." or ".." segment, a trailing "/" or a segment ending in "." is
// refused with OPC_E_NONCONFORMING_URI.
class PartUri
{
public:
    PartUri() = default;  // empty: "no part"

    static PartUri Parse(std::string_view absoluteOrEncoded);
    // "/" + the percent-encoded name (the text after the last "/").
    static PartUri FromFileName(std::string_view tail);

    // RFC 3986 resolution of a reference against this part (the fragment is
    // dropped); a reference that climbs above the package root is refused.
    PartUri Resolve(std::string_view reference) const;
    // The relative reference that resolves from base to this part.
    std::string RelativeFrom(const PartUri& base) const;

    const std::string& Str() const { return m_name; }
    bool Empty() const { return m_name.empty(); }
    // Lower-case form used for comparison and as a map key.
    const std::string& Key() const { return m_key; }
    // Extension of the last segment without the dot, lower case ("fpage").
    std::string Extension() const;
    // The relationship part of this part: "/a/_rels/b.fpage.rels".
    PartUri RelationshipsPart() const;

    friend bool operator==(const PartUri& a, const PartUri& b) { return a.m_key == b.m_key; }
    friend bool operator<(const PartUri& a, const PartUri& b) { return a.m_key < b.m_key; }

private:
    std::string m_name;
    std::string m_key;
};

}  // namespace Platform::Xps
