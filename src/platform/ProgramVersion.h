#pragma once

// The running version of the program, which the tools print with --version too.
namespace vexa::platform {

inline constexpr const char* kProgramVersion = "4.21.0";

}  // namespace vexa::platform
