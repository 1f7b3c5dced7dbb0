#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <string_view>

#include "app/services/web/WebSettings.h"

// A GET from the maker's web site whose body is taken piece by piece as it arrives: the version
// list and the package downloads.
namespace zelvano {

// The address was refused, the connection failed, nothing arrived for the time-out, the
// transfer was cancelled, or the body ended before the length that the server announced.
class EHttpError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The status line and the length of the final answer (after the redirects followed).
struct THttpHead {
  int Status = 0;
  std::string Reason;
  std::int64_t ContentLength = -1;  // -1: the server did not tell
};

class THttpGet {
 public:
  // Pieces of the body are at most this long.
  static constexpr std::size_t ChunkSize = 8192;

  using THeadHandler = std::function<void(const THttpHead& head)>;
  using TDataHandler = std::function<void(std::string_view piece)>;

  // The proxy of the settings applies, and their time-out counts as a pause in the transfer.
  explicit THttpGet(TWebSettings settings = CurrentWebSettings());

  // GETs the address on the calling thread, in a local event loop (which also serves the UI when
  // called on the UI thread). Redirects are followed up to five times, each only to a permitted
  // address. onHead runs once the final answer's head is in, before any of its body; onData for
  // each piece of the body, in order. Returns when the body has ended and its length is the one
  // announced. EHttpError on failure; an exception from a handler ends the transfer and goes on
  // to the caller.
  THttpHead Get(const std::string& address, const THeadHandler& onHead, const TDataHandler& onData,
                std::stop_token stopToken = {});

  // Ends a transfer in progress from a handler or from an event that the local loop serves;
  // Get then raises EHttpError with the text "O download foi cancelado.".
  void Cancel() { FCancelled = true; }

 private:
  TWebSettings FSettings;
  std::atomic<bool> FCancelled = false;
};

}  // namespace zelvano
