// Helpers shared by the preferences store tests: a throwaway folder and a catcher for logged errors.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine::test {

/// A fresh folder under the system temp folder, removed with everything in it on destruction.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vorn-prefs-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::filesystem::filesystem_error("mkdtemp", std::error_code(errno, std::generic_category()));
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

/// Collects the error lines logged while it lives, and keeps them off stderr.
class LoggedErrors {
 public:
  LoggedErrors() {
    Log::SetStderrEnabled(false);
    sink_ = Log::AddSink([this](LogLevel level, const std::string& line) {
      if (level >= LogLevel::Error) lines_.push_back(line);
    });
  }
  ~LoggedErrors() {
    Log::RemoveSink(sink_);
    Log::SetStderrEnabled(true);
  }
  LoggedErrors(const LoggedErrors&) = delete;
  LoggedErrors& operator=(const LoggedErrors&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }

 private:
  int sink_ = 0;
  std::vector<std::string> lines_;
};

}  // namespace engine::test
