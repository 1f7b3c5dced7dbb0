#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

namespace vexa::xml {

// One document text read at once by the tree's build and by the schema check. Each reader
// tells how far it has passed (it reads nothing before that place again), and the whole pages
// behind both go back to the system as they move on, their bytes then reading as zeros; the
// later of the two gives back the rest. Nothing goes while the text has a share outside this
// object: the pages go from the first telling after the last such share is let go (a share
// must not be had again meanwhile from a weak_ptr).
class TTextPages {
 public:
  enum class TReader { Build, Check };

  explicit TTextPages(std::shared_ptr<const std::string> text) : FText(std::move(text)) {}
  TTextPages(const TTextPages&) = delete;
  TTextPages& operator=(const TTextPages&) = delete;

  const std::string& Text() const { return *FText; }

  // The reader reads nothing before offset any more. Each reader tells from one thread at a
  // time, either reader from its own; an offset below one told before changes nothing.
  void Passed(TReader reader, std::size_t offset);
  // How far the reader has told it has passed.
  std::size_t PassedBy(TReader reader) const;

 private:
  // No share of the text is held outside.
  bool HeldAlone() const;

  std::shared_ptr<const std::string> FText;
  std::array<std::atomic<std::size_t>, 2> FPassed{};
  std::mutex FGivingBack;
  // The text before is given back; guarded by FGivingBack.
  std::size_t FGivenBack = 0;
};

}  // namespace vexa::xml
