#pragma once
// A fresh, empty directory under the system's temporary directory for one test, removed with
// all it holds when the owner goes. The name carries the process id and the running test, so
// tests run side by side never share one.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace engine::testing {

class TempDir {
  public:
    explicit TempDir(std::string_view prefix) {
        std::string name = std::string(prefix) + "-" + std::to_string(::getpid());
        if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
            std::string test = info->name();
            std::replace(test.begin(), test.end(), '/', '_');  // parameterised names
            name += "-" + test;
        }
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace engine::testing
