// The built-in maps' texts, one source file a device (profiles.cpp lists them).
#pragma once

#include <string_view>

namespace midi {

std::string_view XTouchMiniMcProfile();
std::string_view XTouchMiniProfile();
std::string_view ApcMiniMk2Profile();
std::string_view NanoKontrol2Profile();
std::string_view DefaultProfile();

}  // namespace midi
