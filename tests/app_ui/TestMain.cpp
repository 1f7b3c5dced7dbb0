// The window tests: one application, the class named by the first argument or every class in
// turn.
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/Application.h"
#include "app/ui/Program.h"
#include "support/QtStateInHome.h"
#include "support/WindowTestClasses.h"

namespace vexa::test {
namespace {

std::map<std::string, TWindowTestRun, std::less<>>& WindowTestClasses() {
  static std::map<std::string, TWindowTestRun, std::less<>> classes;
  return classes;
}

}  // namespace

bool RegisterWindowTestClass(const char* qualifiedName, TWindowTestRun run) {
  const std::string_view name(qualifiedName);
  const std::size_t scope = name.rfind("::");
  WindowTestClasses().emplace(scope == std::string_view::npos ? name : name.substr(scope + 2), run);
  return true;
}

}  // namespace vexa::test

int main(int argc, char** argv) {
  const vexa::test::TPrivateHome home;
  vexa::test::KeepQtStateInHome(home);
  zelvano::ui::TZelvanoApplication application(argc, argv);
  zelvano::ui::ConfigureApplication(application);
  const auto& classes = vexa::test::WindowTestClasses();
  // A first argument that is no option names the class; the rest goes to QTest.
  if (argc > 1 && argv[1][0] != '-') {
    const auto found = classes.find(std::string_view(argv[1]));
    if (found == classes.end()) {
      std::fprintf(stderr, "No window test class %s; the classes are:\n", argv[1]);
      for (const auto& entry : classes) std::fprintf(stderr, "  %s\n", entry.first.c_str());
      return 2;
    }
    std::vector<char*> rest{argv[0]};
    rest.insert(rest.end(), argv + 2, argv + argc);
    return found->second(static_cast<int>(rest.size()), rest.data());
  }
  int failures = 0;
  for (const auto& entry : classes) failures += entry.second(argc, argv);
  return failures;
}
