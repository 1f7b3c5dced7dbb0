#pragma once

#include <cstdint>
#include <initializer_list>

namespace zelvano {

enum TFileStateFlag : std::uint8_t {
  sfAberto,      // a file is loaded
  sfModificado,  // the text changed since it was loaded or saved
  sfValidando,   // a validation is running
  sfValidado,    // a validation published its result since the last start of a validation
  sfValido,      // the last result holds no error and no fatal message
  sfInvalido,    // the last result holds an error or a fatal message
};

// A set of TFileStateFlag in one byte: bit n for the flag of ordinal n.
class TFileStateFlags {
 public:
  constexpr TFileStateFlags() = default;
  constexpr TFileStateFlags(std::initializer_list<TFileStateFlag> flags) {
    for (const TFileStateFlag flag : flags) Include(flag);
  }

  constexpr bool Contains(TFileStateFlag flag) const { return (FBits & Bit(flag)) != 0; }
  constexpr void Include(TFileStateFlag flag) { FBits |= Bit(flag); }
  constexpr void Exclude(TFileStateFlag flag) { FBits &= static_cast<std::uint8_t>(~Bit(flag)); }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr std::uint8_t Bits() const { return FBits; }

  friend constexpr bool operator==(TFileStateFlags, TFileStateFlags) = default;

 private:
  static constexpr std::uint8_t Bit(TFileStateFlag flag) {
    return static_cast<std::uint8_t>(1u << flag);
  }

  std::uint8_t FBits = 0;
};

}  // namespace zelvano
