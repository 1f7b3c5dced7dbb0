#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/zelvano/Controller.h"

namespace zelvano::test {

// Writes every event of a controller as one line: its name and the flags it carried.
class TEventLog {
 public:
  explicit TEventLog(TValidatorEvents& events);

  std::vector<std::string> Lines;
  std::vector<TMessageList> Published;
};

std::string FlagsText(TFileStateFlags flags);

}  // namespace zelvano::test
