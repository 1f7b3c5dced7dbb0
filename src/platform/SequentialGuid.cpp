/*
 * Builds 128-bit ids from a 48-bit millisecond time followed by 80 random bits, and prints them as
 * braced hexadecimal. New takes the time from a counter shared by all threads and the random bits
 * from an engine of the calling thread. Ids of the same millisecond share their first twelve
 * digits and have no order among themselves.
 */
#include "platform/SequentialGuid.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <random>

namespace vexa::platform {

namespace {

// Milliseconds since the epoch, never smaller than a value handed out before, so that a clock
// set back does not break the order of ids.
uint64_t NextMilliseconds() {
  static std::atomic<uint64_t> last{0};
  const auto now = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                             std::chrono::system_clock::now().time_since_epoch())
                                             .count());
  uint64_t previous = last.load(std::memory_order_relaxed);
  uint64_t next = now;
  // A failed exchange reloads previous, so next is worked out again against the newest value. With
  // last at 1000 and a clock set back to 990, the result is 1000.
  do {
    next = now > previous ? now : previous;
  } while (!last.compare_exchange_weak(previous, next, std::memory_order_relaxed));
  return next;
}

// One engine per thread needs no lock; it is seeded at the thread's first call.
std::mt19937_64& ThreadEngine() {
  thread_local std::mt19937_64 engine = [] {
    std::random_device device;
    std::array<std::random_device::result_type, 8> seed{};
    for (auto& word : seed) word = device();
    std::seed_seq sequence(seed.begin(), seed.end());
    return std::mt19937_64(sequence);
  }();
  return engine;
}

void AppendHex(std::string& out, uint64_t value, int digits) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xF];
}

}  // namespace

TSequentialGuid TSequentialGuid::New() {
  const uint64_t time = NextMilliseconds() & 0xFFFFFFFFFFFFull;  // 48 bits: twelve hex digits
  auto& engine = ThreadEngine();
  const uint64_t random1 = engine();  // 80 bits of random in all
  const uint64_t random2 = engine();
  TSequentialGuid guid;
  // The top 16 bits of random1 end FHigh; the shift below drops them and keeps the other 48, and
  // random2 adds 16.
  guid.FHigh = (time << 16) | (random1 >> 48);
  guid.FLow = (random1 << 16) | (random2 & 0xFFFF);
  return guid;
}

std::string TSequentialGuid::Text() const {
  std::string text;
  text.reserve(38);
  text += '{';
  AppendHex(text, FHigh >> 32, 8);
  text += '-';
  AppendHex(text, (FHigh >> 16) & 0xFFFF, 4);
  text += '-';
  AppendHex(text, FHigh & 0xFFFF, 4);
  text += '-';
  AppendHex(text, FLow >> 48, 4);
  text += '-';
  AppendHex(text, FLow & 0xFFFFFFFFFFFFull, 12);
  text += '}';
  return text;
}

std::string NewSequentialGuid() {
  return TSequentialGuid::New().Text();
}

}  // namespace vexa::platform
