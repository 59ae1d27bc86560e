// Comparing a signer's distinguished name with the publisher a release must be signed by.
#pragma once

#include <string_view>

namespace velmora::distcheck {

// Whether two distinguished names hold the same attributes with the same values, in any order and
// however the system writes them: OpenSSL's "O=Velmora,CN=Velmora Setup" and Windows'
// "O=Velmora, CN=Velmora Setup" are one name, and "CN=Velmora Setup" alone is another. Attribute
// types are compared without regard to case (Windows' "S" and "E" are "ST" and "emailAddress");
// values exactly, once unquoted and unescaped.
bool sameDistinguishedName(std::string_view a, std::string_view b);

}  // namespace velmora::distcheck
