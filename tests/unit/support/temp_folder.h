#pragma once
// A throw-away folder of the running test's own: named after the process, the test and
// a running count, so parallel runs and several folders in one test never meet; gone
// again when the helper is.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace furrow::testing {

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "furrow-test-") {
        static std::atomic<int> made{0};
        std::string test = "outside-a-test";
        if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
            test = std::string(info->test_suite_name()) + "-" + info->name();
        // Tables name their cases Suite/Case: one folder, not a tree.
        std::replace(test.begin(), test.end(), '/', '_');
        path_ = std::filesystem::temp_directory_path() /
                (prefix + std::to_string(::getpid()) + "-" + std::to_string(made++) + "-" + test);
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& rel) const { return path_ / rel; }

private:
    std::filesystem::path path_;
};

}  // namespace furrow::testing
