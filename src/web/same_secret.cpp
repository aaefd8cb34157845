/*
 * Folds a length mismatch and the XOR of every compared byte into one flag; secret's bytes repeat
 * when given is longer.
 */
#include "same_secret.h"

namespace web {

bool SameSecret(std::string_view given, std::string_view secret) {
    if (secret.empty()) return false;
    unsigned char difference = given.size() == secret.size() ? 0 : 1;
    for (std::size_t i = 0; i < given.size(); ++i) {
        difference |= static_cast<unsigned char>(given[i] ^ secret[i % secret.size()]);
    }
    return difference == 0;
}

}  // namespace web
