// A Java program needs only the jar and the library path; a failed load says what was tried.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace {

std::string runJava(const std::string& libraryPath) {
    std::string command = std::string(JKRP_TEST_JAVA_ENV) + JKRP_TEST_JAVA + " -Xcheck:jni -cp " + JKRP_TEST_CLASS_PATH +
                          " -Djava.library.path=" + libraryPath + " jkrptest.LoadCheck 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    std::array<char, 512> chunk;
    while (pipe && fgets(chunk.data(), chunk.size(), pipe.get())) out += chunk.data();
    return out;
}

TEST(Loading, DeclaringClassLoadsTheLibraryItself) {
    EXPECT_EQ(runJava(JKRP_TEST_LIBRARY_PATH), "loaded\n");
}

TEST(Loading, FailureNamesTheLibraryAndEveryPathTried) {
    std::string out = runJava("/nonexistent/one:/nonexistent/two");
    EXPECT_NE(out.find("cannot load libjkrp.so"), std::string::npos) << out;
    EXPECT_NE(out.find("/nonexistent/one/libjkrp.so, /nonexistent/two/libjkrp.so"), std::string::npos) << out;
}

}  // namespace
