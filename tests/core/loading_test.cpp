// A Java program needs only the jar: the library comes from java.library.path or out of the jar
// itself, checked and removed at exit; a failed load says everything it tried.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

std::string run(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
    std::string out;
    std::array<char, 512> chunk;
    while (pipe && fgets(chunk.data(), chunk.size(), pipe.get())) out += chunk.data();
    return out;
}

std::string runJava(const std::string& classPath, const std::string& libraryPath) {
    std::string command = std::string(JKRP_TEST_JAVA_ENV) + JKRP_TEST_JAVA + " -Xcheck:jni -cp " + classPath;
    if (!libraryPath.empty()) command += " -Djava.library.path=" + libraryPath;
    return run(command + " jkrptest.LoadCheck");
}

std::string bundleClassPath(const std::string& jar) { return jar + ":" + JKRP_TEST_TEST_JAR; }

TEST(Loading, DeclaringClassLoadsTheLibraryFromTheLibraryPath) {
    EXPECT_EQ(runJava(JKRP_TEST_CLASS_PATH, JKRP_TEST_LIBRARY_PATH), "loaded from java.library.path\n");
}

TEST(Loading, TheJarLoadsItsOwnCopyAndRemovesItAtExit) {
    std::string out = runJava(bundleClassPath(JKRP_TEST_BUNDLE_JAR), "/nonexistent");
    ASSERT_EQ(out.rfind("loaded from ", 0), 0u) << out;
    std::filesystem::path library = out.substr(12, out.size() - 13);
    EXPECT_EQ(library.filename(), "libjkrp.so");
    EXPECT_FALSE(std::filesystem::exists(library)) << library << " is left behind";
    EXPECT_FALSE(std::filesystem::exists(library.parent_path())) << library.parent_path() << " is left behind";
}

TEST(Loading, FailureNamesTheLibraryAndEveryPlaceTried) {
    std::string out = runJava(JKRP_TEST_CLASS_PATH, "/nonexistent/one:/nonexistent/two");
    EXPECT_NE(out.find("cannot load libjkrp.so"), std::string::npos) << out;
    EXPECT_NE(out.find("/nonexistent/one/libjkrp.so (absent); /nonexistent/two/libjkrp.so (absent)"), std::string::npos)
        << out;
    EXPECT_NE(out.find("jar resource native/linux-x86-64/libraries.properties (absent)"), std::string::npos) << out;
}

// A jar whose packed bridge was changed after the build is refused, and nothing of it is loaded.
TEST(Loading, AJarWhoseLibraryWasChangedIsRefused) {
    std::string folder = (std::filesystem::temp_directory_path() / "jkrp-tamper-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    std::filesystem::path dir = folder;
    std::filesystem::path jar = dir / "jkrp.jar";
    std::filesystem::copy_file(JKRP_TEST_BUNDLE_JAR, jar);
    std::filesystem::create_directories(dir / "native/linux-x86-64");
    std::ofstream(dir / "native/linux-x86-64/libjkrp.so") << "not the library that was built";
    run(std::string(JKRP_TEST_JAR_TOOL) + " --update --file " + jar.string() + " -C " + dir.string() +
        " native/linux-x86-64/libjkrp.so");
    std::string out = runJava(bundleClassPath(jar.string()), "");
    std::filesystem::remove_all(dir);
    EXPECT_NE(out.find("libjkrp.so does not match the size and digest recorded in the jar"), std::string::npos) << out;
    EXPECT_EQ(out.find("loaded from"), std::string::npos) << out;
}

}  // namespace
