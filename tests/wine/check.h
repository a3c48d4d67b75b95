// A small checking harness for the Windows build, run under Wine: each failed check prints its
// file, line, expression and values; the program exits with 1 when any check failed.
#pragma once

#include <cstdint>
#include <string>

namespace wine {

using TestFunction = void (*)();
// Registers a test (at static initialisation).
bool add(const char* name, TestFunction run);
void fail(const char* file, int line, const std::string& what);
std::string show(uint64_t value);
// The folder the program runs from: "iterators" or "no-iterators" (the program's argument).
const std::string& folder();
bool iteratorsPresent();
// The program run again as a child (FOLDER --child=NAME): the child's exit code.
int runChild(const std::string& name);

}  // namespace wine

#define WINE_TEST(name)                                                                             \
    static void wineTest_##name();                                                                  \
    [[maybe_unused]] static const bool wineRegistered_##name = ::wine::add(#name, wineTest_##name); \
    static void wineTest_##name()

#define CHECK(condition)                                                             \
    do {                                                                             \
        if (!(condition)) ::wine::fail(__FILE__, __LINE__, "CHECK(" #condition ")"); \
    } while (0)

#define CHECK_EQ(actual, expected)                                                                                     \
    do {                                                                                                               \
        auto wineActual_ = (actual);                                                                                   \
        auto wineExpected_ = (expected);                                                                               \
        if (!(wineActual_ == wineExpected_))                                                                           \
            ::wine::fail(__FILE__, __LINE__,                                                                           \
                         "CHECK_EQ(" #actual ", " #expected "): " + ::wine::show(static_cast<uint64_t>(wineActual_)) + \
                             " != " + ::wine::show(static_cast<uint64_t>(wineExpected_)));                             \
    } while (0)

// The same with a note naming the case of a table.
#define CHECK_CASE(condition, note)                                                                             \
    do {                                                                                                        \
        if (!(condition)) ::wine::fail(__FILE__, __LINE__, std::string("CHECK(" #condition ") for ") + (note)); \
    } while (0)
