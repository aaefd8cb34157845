// Comparing what a peer sends with a secret.
#pragma once

#include <string_view>

namespace web {

// Whether given is secret, compared without ending at the first difference
// or at a difference in length: the time taken depends on given's length
// alone, so it tells nothing of secret. An empty secret matches nothing.
bool SameSecret(std::string_view given, std::string_view secret);

}  // namespace web
