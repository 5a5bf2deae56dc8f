#pragma once
// Readable names for the cases of a table: the case's own words, with every character
// a test name cannot hold turned into an underscore.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace furrow::testing {

inline std::string caseName(std::string words) {
    for (char& ch : words)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return words;
}

// For INSTANTIATE_TEST_SUITE_P over cases with a `name` field.
struct NameOfCase {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return caseName(info.param.name);
    }
};

}  // namespace furrow::testing
