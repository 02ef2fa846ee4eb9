#pragma once

#include <stdexcept>

namespace exitrow {

// A title-data value that does not hold the JSON record it is meant to hold; the message says what
// is wrong and where.
class TitleDataFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace exitrow
