// The failure of a lorvex command: the message for standard error and the
// exit status (1 input or data folder, 2 usage, 3 anything else).
#pragma once

#include <stdexcept>
#include <string>

namespace lorvex_cli {

enum ExitStatus { kDone = 0, kInputError = 1, kUsageError = 2, kOtherError = 3 };

class CliError : public std::runtime_error {
 public:
  CliError(ExitStatus status, const std::string& message) : std::runtime_error(message), status_(status) {}
  ExitStatus status() const { return status_; }

 private:
  ExitStatus status_;
};

}  // namespace lorvex_cli
