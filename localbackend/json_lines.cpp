/*
 * Keeps a list of JSON records in memory and mirrors it to a file with one record per line. Open
 * must come first, since it sets the path and loads what the file holds; after that reads are
 * answered from memory alone. Changes reach the disk before the memory copy, and one mutex covers
 * both.
 */
#include "json_lines.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

#include "atomic_file.h"

namespace localbackend {

bool JsonLines::Open(const std::filesystem::path& path, std::string* error) {
  std::lock_guard lock(mutex_);
  path_ = path;
  records_ = nlohmann::json::array();
  const auto text = ReadWholeFile(path);
  if (!text) return true;  // nothing yet
  std::istringstream in(*text);
  std::string line;
  bool damaged = false;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
    if (record.is_discarded()) {
      damaged = true;
      continue;
    }
    records_.push_back(std::move(record));
  }
  // A missing final newline matters even when the last record parsed: the next append would
  // continue that line, and {"a":1}{"b":2} would be dropped as damaged at the next Open.
  if (damaged || (!text->empty() && text->back() != '\n')) {
    std::string clean;
    for (const auto& record : records_) clean += record.dump() + "\n";
    return WriteFileAtomically(path, clean, error);
  }
  return true;
}

bool JsonLines::Append(const nlohmann::json& record, std::string* error) {
  std::lock_guard lock(mutex_);
  const std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (error) *error = std::string("cannot open ") + path_.filename().string() + ": " + std::strerror(errno);
    return false;
  }
  bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && ::fsync(fd) == 0;
  if (!ok && error) *error = std::string("cannot append to ") + path_.filename().string() + ": " + std::strerror(errno);
  ::close(fd);
  // Only a record that was written whole and synced becomes visible to readers.
  if (ok) records_.push_back(record);
  return ok;
}

bool JsonLines::Rewrite(const nlohmann::json& records, std::string* error) {
  std::lock_guard lock(mutex_);
  std::string text;
  for (const auto& record : records) {
    text += record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  }
  if (!WriteFileAtomically(path_, text, error)) return false;
  records_ = records;
  return true;
}

nlohmann::json JsonLines::All() const {
  std::lock_guard lock(mutex_);
  return records_;
}

std::size_t JsonLines::Size() const {
  std::lock_guard lock(mutex_);
  return records_.size();
}

}  // namespace localbackend
