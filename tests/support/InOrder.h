#pragma once
// Whether a text (a run's log) holds the lines in the order given, each after the
// last one found.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace test {

inline ::testing::AssertionResult holdsInOrder(const std::string& text,
                                               std::initializer_list<const char*> lines) {
    size_t at = 0;
    for (const char* line : lines) {
        const size_t found = text.find(line, at);
        if (found == std::string::npos)
            return ::testing::AssertionFailure() << "missing or out of order: " << line << "\n"
                                                 << text;
        at = found;
    }
    return ::testing::AssertionSuccess();
}

} // namespace test
