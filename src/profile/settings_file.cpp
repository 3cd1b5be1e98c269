/*
 * Cuts a settings text into lines and stores each valid pair, with its source's rank, in the
 * caller's raw table. Read walks the text and skips blanks and comments; ReadLine checks and
 * stores the rest. An existing entry is overwritten whatever its rank, so the order in which files
 * are read decides which one wins.
 */
#include "profile/settings_file.h"

#include <set>
#include <string>

#include "common/kx.h"
#include "profile/secret_setting.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kSpace = " \t\r\n\v\f";

// Files saved on Windows carry "\r" before every line feed and often a byte-order mark.
std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(kSpace);
  // Without this, substr would throw on blank text, as first would be npos.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kSpace);
  return text.substr(first, last - first + 1);
}

// A malformed line is named by its number, never echoed: it may be a secret's value that
// lost its key.
void ReadLine(std::string_view fileName, int lineNumber, std::string_view line, SourcePriority priority,
              RawValueTable& into, std::set<std::string, std::less<>>& seen) {
  // Only the first sign splits the line: "a = b=c" gives key "a" and value "b=c".
  const auto equals = line.find('=');
  if (equals == std::string_view::npos) {
    KX::WARN("{0}: did not find = in line {1}", fileName, lineNumber);
    return;
  }
  const std::string_view key = Trim(line.substr(0, equals));
  const std::string_view value = Trim(line.substr(equals + 1));
  // Returning here leaves a value from an earlier file in force.
  if (value.empty()) {
    KX::WARN("{0}: did not find value for {1}, ignoring the line", fileName, key);
    return;
  }
  // The set lives for one Read call, so overriding another file's key raises no warning.
  if (!seen.emplace(key).second) {
    KX::WARN("{0}: key {1} defined twice, using {2}", fileName, key, SecretSetting::Shown(key, value));
  }
  into.insert_or_assign(std::string(key), RawValue{std::string(value), priority});
}

}  // namespace

void SettingsFile::Read(std::string_view fileName, std::string_view text, SourcePriority priority, RawValueTable& into) {
  // Trim does not strip the mark, which would otherwise become part of the first key or hide a
  // leading "#".
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  std::set<std::string, std::less<>> seen;
  int lineNumber = 0;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // Counted before the skip, so reported numbers include blank and comment lines.
    ++lineNumber;
    if (line.empty() || line.front() == '#') continue;
    ReadLine(fileName, lineNumber, line, priority, into, seen);
  }
}
