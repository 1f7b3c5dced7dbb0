/*
 * Defines a small exception family over std::runtime_error: catching EZelvanoException also takes
 * the four specific kinds, which add no data and differ by type alone, their text coming through
 * the inherited constructors.
 */
#pragma once

#include <stdexcept>

namespace zelvano {

class EZelvanoException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class EFileNotFound : public EZelvanoException {
 public:
  using EZelvanoException::EZelvanoException;
};

class EFileNotLoaded : public EZelvanoException {
 public:
  using EZelvanoException::EZelvanoException;
};

class EAlreadyFileLoaded : public EZelvanoException {
 public:
  using EZelvanoException::EZelvanoException;
};

class EDuplicateController : public EZelvanoException {
 public:
  using EZelvanoException::EZelvanoException;
};

}  // namespace zelvano
