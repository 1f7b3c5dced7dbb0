#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vexa::test {

// Whether a temporary file of a safe write of target (".NAME.<random>.tmp") stands beside it.
bool WritingTo(const std::filesystem::path& target);

// Runs tool with arguments in folder, as a run in the foreground starts, and sends it signal as
// soon as a temporary file of target stands; a run that ends before one is seen is tried again
// (a few times), after restore puts back what the finished run replaced. The run's wait status:
// WIFSIGNALED when the signal ended it.
int RunEndedWhileWriting(
    const std::string& tool, const std::vector<std::string>& arguments,
    const std::filesystem::path& folder, const std::filesystem::path& target, int signal,
    const std::function<void()>& restore = [] {});

}  // namespace vexa::test
