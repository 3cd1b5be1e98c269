/*
 * Returns at once when the condition holds; otherwise the error line is written before any signal
 * is raised.
 */
#include "common/kx.h"

#include <csignal>
#include <cstdlib>
#include <string>

void KX::ASSERT(bool condition, std::string_view message, int pauseOnFail) {
  if (condition) return;
  engine::LogSink::Write(engine::LogLevel::Error, std::string("assert failed: ") + std::string(message));
  if (pauseOnFail == 1 && std::getenv("AMBERTRAIL_BREAK_ON_ASSERT")) std::raise(SIGTRAP);
}
