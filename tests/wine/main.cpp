// jkrp_wine_tests FOLDER [PREFIX...]: runs the tests whose names start with one of the prefixes
// (all without one); FOLDER says which simulated ZPDIR32.dll lies beside the program. A test
// that needs a process of its own runs the program again as FOLDER --child=NAME.
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <vector>

#include "check.h"

namespace wine {
namespace {

struct Test {
    const char* name;
    TestFunction run;
};
std::vector<Test>& tests() {
    static std::vector<Test> all;
    return all;
}
std::atomic<int> failedChecks{0};  // checks fail on the tests' own threads too
std::string folderName;

}  // namespace

// Keeps the name pointer without copying the text, so it must outlive the run. The constant result
// lets a call initialize a namespace-scope variable.
bool add(const char* name, TestFunction run) {
    tests().push_back({name, run});
    return true;
}

// Only counts and prints: the test carries on after a failed check unless it returns itself.
void fail(const char* file, int line, const std::string& what) {
    ++failedChecks;
    std::printf("%s:%d: failed: %s\n", file, line, what.c_str());
    std::fflush(stdout);
}

std::string show(uint64_t value) {
    // The longest text needs 42 bytes: 20 decimal digits, 4 for " (0x", 16 hex digits, the bracket
    // and the terminator.
    char text[48];
    std::snprintf(text, sizeof text, "%llu (0x%llX)", static_cast<unsigned long long>(value),
                  static_cast<unsigned long long>(value));
    return text;
}

const std::string& folder() { return folderName; }
bool iteratorsPresent() { return folderName == "iterators"; }

}  // namespace wine

int main(int argc, char** argv) {
    if (argc < 2 || (std::strcmp(argv[1], "iterators") != 0 && std::strcmp(argv[1], "no-iterators") != 0)) {
        std::fprintf(stderr, "usage: jkrp_wine_tests iterators|no-iterators [PREFIX...]\n");
        return 2;
    }
    wine::folderName = argv[1];
    if (argc == 3 && std::strncmp(argv[2], "--child=", 8) == 0) return wine::runChild(argv[2] + 8);
    auto selected = [&](const char* name) {
        for (int i = 2; i < argc; ++i)
            if (std::strncmp(name, argv[i], std::strlen(argv[i])) == 0) return true;
        return argc == 2;
    };
    int run = 0, failed = 0;
    for (const auto& test : wine::tests()) {
        if (!selected(test.name)) continue;
        int before = wine::failedChecks;
        std::printf("[ RUN    ] %s\n", test.name);
        std::fflush(stdout);
        test.run();
        bool ok = wine::failedChecks == before;
        std::printf("[ %s ] %s\n", ok ? "    OK" : "FAILED", test.name);
        ++run;
        failed += ok ? 0 : 1;
    }
    std::printf("%d test(s) run in %s, %d failed\n", run, wine::folder().c_str(), failed);
    return run == 0 || failed != 0 ? 1 : 0;
}
