#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <stdexcept>

namespace velmar::test {

TempFolder::TempFolder() {
    std::string name = "velmar";
    if (const auto* info = testing::UnitTest::GetInstance()->current_test_info())
        name += std::string("-") + info->test_suite_name() + "-" + info->name();
    for (char& c : name)
        if (c == '/') c = '-';
    // mkdtemp keeps the tests that run in processes of their own at the same time apart.
    std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder " + pattern);
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace velmar::test
