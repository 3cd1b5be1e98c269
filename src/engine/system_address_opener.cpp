#include "engine/system_address_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "engine/log.h"
#include "engine/text_format.h"

extern char** environ;

namespace engine {

bool SystemAddressOpener::Open(std::string_view address) {
  if (!IsWebAddress(address)) {
    LogSink::Write(LogLevel::Warning, Format("address opener: refusing \"{0}\", not an http or https address", address));
    return false;
  }
  std::string target(address);
  char* argv[] = {program_.data(), target.data(), nullptr};
  pid_t child = 0;
  const int error = posix_spawnp(&child, program_.c_str(), nullptr, nullptr, argv, environ);
  if (error != 0) {
    LogSink::Write(LogLevel::Warning, Format("address opener: could not start {0}: {1}", program_, std::strerror(error)));
    return false;
  }
  // The opener hands the page to the browser and exits at once; waiting for it leaves no
  // finished child behind.
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!ok) LogSink::Write(LogLevel::Warning, Format("address opener: {0} did not open {1}", program_, address));
  return ok;
}

}  // namespace engine
