// The commands the bridge has the web server offer, for the tests that
// route or serve without the bridge: the operator's command table's words,
// sync and the cue list's.
#pragma once

#include <string_view>

#include "link/operator_commands.h"

namespace testing_support {

inline bool OperatorCommandOrSync(std::string_view first_word) {
    return first_word == "sync" || first_word == "cue" ||
           devlink::FindOperatorCommand(first_word) != nullptr;
}

}  // namespace testing_support
