// A Java program needs only the jar: the library comes from java.library.path or from a checked
// per-user cache of the jar's own copies; a failed load says everything it tried. Another local
// user (uid 65534 here, the attacker's steps run through setpriv) can neither get a library of
// theirs loaded nor have the loader write through their links.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Used as both user id and group id by asOtherUser, and compared with file owners in the tests.
constexpr int kOtherUid = 65534;
// The tests search a run's output for this text; its absence shows that no planted copy ran.
const std::string kPlantedMark = "PLANTED LIBRARY RAN";
// Ends in "=", so a test appends the folder's path directly to it.
const std::string kProperty = "-Djkrp.library.folder=";
// The jar's folder for the VM the suite runs in.
const std::string kPlatform = sizeof(void*) == 8 ? "linux-x86-64" : "linux-x86";

// Returns stdout and stderr as one string and drops the exit status, so a caller learns of a
// failure only from the text or from what is on disk. If popen fails, the result is an empty
// string.
std::string run(const std::string& command) {
    // "timeout" covers only the first simple command and "2>&1" only the last, so callers wrap
    // longer scripts in sh -c. The deleter, pclose, also waits for the command to end before run
    // returns.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(("timeout 120 " + command + " 2>&1").c_str(), "r"), pclose);
    std::string out;
    std::array<char, 512> chunk;
    while (pipe && fgets(chunk.data(), chunk.size(), pipe.get())) out += chunk.data();
    return out;
}

// The command run as the other user, in a shell of its own (no single quotes inside).
std::string asOtherUser(const std::string& command) {
    // Both the real and effective ids change, and --clear-groups drops root's supplementary
    // groups, which could otherwise still grant access. The command sits between single quotes, so
    // one inside it would end the string early.
    return "setpriv --reuid=" + std::to_string(kOtherUid) + " --regid=" + std::to_string(kOtherUid) +
           " --clear-groups -- sh -c '" + command + "'";
}

// A macro, not a function, because GTEST_SKIP returns from the function it stands in, and that has
// to be the test body itself.
#define REQUIRE_ROOT() \
    if (geteuid() != 0) GTEST_SKIP() << "needs root: the other user's steps run as uid " << kOtherUid

// A file that is missing or cannot be opened reads as "", the same as an empty one; a caller that
// must tell them apart checks for existence too.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates an existing file in place, so its inode and mode stay, and follows a symbolic link.
// The stream is a temporary, so the bytes are flushed and the file closed before the next
// statement.
void writeFile(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// A folder of the test's own (mode 0755, so the other user can reach what the test lets it),
// removed with all it holds.
class TempFolder {
public:
    // mkdtemp fills in the X's in name's own buffer, hence data(). If it fails, path_ stays empty
    // and the permissions call below throws, so the test stops instead of working in a relative
    // path.
    TempFolder() {
        std::string name = (fs::temp_directory_path() / "jkrp-loading-XXXXXX").string();
        if (mkdtemp(name.data()) != nullptr) path_ = name;
        // mkdtemp makes the folder 0700, which the other user could not pass through to the files
        // below.
        fs::permissions(path_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
    }
    // The error_code overload keeps the destructor from throwing. remove_all removes links
    // themselves, not what they point to.
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // A copy would remove the folder while the first object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    fs::path operator/(const std::string& name) const { return path_ / name; }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// One run of jkrptest.LoadCheck in a new VM.
struct Java {
    // Tests with a changed jar replace the first element and keep the second; tests that need the
    // classes without the packed libraries assign JKRP_TEST_CLASS_PATH instead.
    std::string classPath = std::string(JKRP_TEST_BUNDLE_JAR) + ":" + JKRP_TEST_TEST_JAR;
    // Names a folder that does not exist, so the load has to go on to the jar's copies. Tests that
    // use += keep this setting; those that assign options drop it.
    std::string options = "-Djava.library.path=/nonexistent";
    std::string env;        // VAR=value pairs before the command
    std::string directory;  // the working folder, if not the test's
    bool otherUser = false;

    // The VM's command line, run through env so that it can also follow exec.
    std::string line(const std::string& args = "") const {
        // -Xcheck:jni prints warnings on wrong JNI use. As run merges the streams, such a warning
        // adds lines, and loadedFile then reports no file, so the test fails.
        return "env " + env + " " + JKRP_TEST_JAVA_ENV + JKRP_TEST_JAVA + " -Xcheck:jni -cp " + classPath + " " +
               options + " jkrptest.LoadCheck " + args;
    }
    // The commands end up between single quotes for either user, so they must hold none. With "cd
    // ... &&", a working folder that cannot be entered stops the VM's command from running
    // elsewhere.
    std::string shell(const std::string& commands) const {
        std::string all = directory.empty() ? commands : "cd " + directory + " && " + commands;
        return otherUser ? asOtherUser(all) : "sh -c '" + all + "'";
    }
    // The "::" picks the free function; a plain run would name this member.
    std::string run() const { return ::run(shell(line())); }
};

// The library file a run reports it loaded, or "" when it did not load from a file.
fs::path loadedFile(const std::string& out) {
    // The prefix includes the path's leading slash, so "loaded from java.library.path" does not
    // match and gives "".
    const std::string prefix = "loaded from /";
    // The output must be exactly one line: its first newline has to be its last character. Empty
    // output fails the prefix test, and any extra line, such as a warning, gives "" too.
    if (out.rfind(prefix, 0) != 0 || out.find('\n') != out.size() - 1) return {};
    // Starts one character early to keep the slash. For "loaded from /c/e/libjkrp.so" and its
    // newline, the prefix is 13 long and the output 28, so 15 characters from position 12 are
    // taken: "/c/e/libjkrp.so".
    return out.substr(prefix.size() - 1, out.size() - prefix.size());
}

// The jar's native folder unpacked into dir: the packed libraries and their index.
fs::path unpackNatives(const fs::path& jar, const fs::path& dir) {
    fs::create_directories(dir);
    // The jar tool unpacks into the current folder, hence the cd. It unpacks the whole native
    // folder, while the path returned is only that of this VM's platform.
    run("sh -c 'cd " + dir.string() + " && " + JKRP_TEST_JAR_TOOL + " xf " + jar.string() + " native'");
    return dir / "native" / kPlatform;
}

// The packed libraries' names, in the order of the index.
std::vector<std::string> packedNames(const fs::path& natives) {
    // Keyed by number, so that library.10 follows library.2; sorting the keys as text would put it
    // first.
    std::map<int, std::string> byIndex;
    std::istringstream index(readFile(natives / "libraries.properties"));
    for (std::string line; std::getline(index, line);) {
        // Comments and other keys are skipped, among them the comment line jarVariant adds.
        if (line.rfind("library.", 0) != 0) continue;
        size_t eq = line.find('=');
        // For a line such as "library.3=libjkrp.so 123", eq is 9: the index is the text from 8 up
        // to 9, "3", and the name runs from 10 up to the space at 20. Without a space the count is
        // huge and the rest of the line is taken.
        byIndex[std::stoi(line.substr(8, eq - 8))] = line.substr(eq + 1, line.find(' ') - eq - 1);
    }
    std::vector<std::string> names;
    for (auto& [i, name] : byIndex) names.push_back(name);
    return names;
}

// A copy of the jar whose index differs by a comment: another build to the cache, same libraries.
fs::path jarVariant(const fs::path& dir, const std::string& tag) {
    // The tag must be new within dir, since copy_file throws when its target exists.
    fs::path jar = dir / ("jkrp-" + tag + ".jar");
    fs::path stage = dir / ("stage-" + tag);
    fs::copy_file(JKRP_TEST_BUNDLE_JAR, jar);
    fs::path natives = unpackNatives(jar, stage);
    // The added comment changes the index's digest, and with it the name of the cache entry, while
    // packedNames still reads the same libraries.
    writeFile(natives / "libraries.properties", readFile(natives / "libraries.properties") + "# " + tag + "\n");
    // The recorded digest has to follow the changed index, or the loader refuses the jar, as
    // AJarWhoseIndexIsNotItsDigestsIsRefused shows. cut leaves the hash and a newline.
    writeFile(natives / "libraries.sha256",
              run("sha256sum < " + (natives / "libraries.properties").string() + " | cut -d' ' -f1"));
    // Each -C applies to the one name after it, so it is given twice. Both files are replaced in
    // one update, and the libraries in the jar stay as they were.
    run(std::string(JKRP_TEST_JAR_TOOL) + " --update --file " + jar.string() + " -C " + stage.string() + " native/" +
        kPlatform + "/libraries.properties -C " + stage.string() + " native/" + kPlatform + "/libraries.sha256");
    return jar;
}

// A folder holding the planted library under the name of every packed library.
void plantLibraries(const fs::path& folder, const std::vector<std::string>& names) {
    // The folder may exist already but must not hold any of the names, since copy_file does not
    // overwrite.
    fs::create_directories(folder);
    for (const std::string& name : names) fs::copy_file(JKRP_TEST_PLANTED, folder / name);
}

// Sorted because directory_iterator gives no fixed order; expected lists must be sorted too. A
// missing folder throws.
std::vector<std::string> listFolder(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// lstat looks at a link itself, not at its target. The mask keeps the sticky and set-id bits, and
// a failure gives ~0u, which no masked mode can equal.
unsigned modeOf(const fs::path& p) {
    struct stat s {};
    return lstat(p.c_str(), &s) == 0 ? s.st_mode & 07777 : ~0u;
}

// Also uses lstat, so for a link it is the link's owner. A failure gives the uid -1, which belongs
// to no user.
uid_t ownerOf(const fs::path& p) {
    struct stat s {};
    return lstat(p.c_str(), &s) == 0 ? s.st_uid : static_cast<uid_t>(-1);
}

bool isUnder(const fs::path& file, const fs::path& folder) {
    // The added slash keeps "/tmp/cache2/x" from counting as under "/tmp/cache". This compares
    // text only: links and ".." are not resolved, and an empty file path is under nothing.
    std::string f = file.string(), d = folder.string() + "/";
    return f.rfind(d, 0) == 0;
}

// Waits (at most 30 s) until the file exists and holds the text.
bool waitForText(const fs::path& file, const std::string& text) {
    // 3000 rounds of 10 ms make the 30 s. The existence test matters when text is empty, since ""
    // is found in any content: the call then waits just for the file to appear.
    for (int i = 0; i < 3000; i++) {
        if (fs::exists(file) && readFile(file).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// A VM left running in the background with what it loaded, until release() (or a minute).
class HeldVM {
public:
    HeldVM(const Java& java, const fs::path& dir, const std::string& name)
        : out_(dir / (name + ".out")), release_(dir / (name + ".release")), pid_(dir / (name + ".pid")) {
        // exec makes the VM take over the subshell's process, so the pid written from $! is the
        // one kill must hit. The output goes to a file, so the VM does not hold run's pipe open
        // and the call returns while the VM lives on.
        run(java.shell("(exec " + java.line("--hold " + release_.string()) + " > " + out_.string() +
                       " 2>&1) & echo $! > " + pid_.string()));
        // Any complete line counts as started, even a failed load's message, so the tests also
        // check the path in output().
        started_ = waitForText(out_, "\n");
    }
    // A test that leaves early through an ASSERT still lets its VM go. Declare a HeldVM after its
    // TempFolder, so that the folder still exists when this writes the release file.
    ~HeldVM() { release(); }
    HeldVM(const HeldVM&) = delete;
    HeldVM& operator=(const HeldVM&) = delete;
    std::string output() const { return readFile(out_); }
    bool started() const { return started_; }
    // Ends the VM with SIGKILL, and waits (at most 5 s) until it has ended.
    void kill() {
        // echo ended the pid with a newline, which would otherwise break the /proc paths below.
        std::string pid = readFile(pid_);
        pid = pid.substr(0, pid.find('\n'));
        run("kill -9 " + pid);
        // A killed process keeps its /proc entry as a zombie (state Z) until its parent reaps it,
        // but its files and locks are already released, so a zombie counts as ended. 500 rounds of
        // 10 ms make the 5 s.
        for (int i = 0; i < 500 && fs::exists("/proc/" + pid) &&
                        readFile("/proc/" + pid + "/status").find("State:\tZ") == std::string::npos;
             i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The file's appearance is the signal, so its content is empty and a second call does no harm.
    void release() { writeFile(release_, ""); }

private:
    fs::path out_, release_, pid_;
    bool started_ = false;
};

TEST(Loading, DeclaringClassLoadsTheLibraryFromTheLibraryPath) {
    Java java;
    java.classPath = JKRP_TEST_CLASS_PATH;
    java.options = "-Djava.library.path=" + std::string(JKRP_TEST_LIBRARY_PATH);
    // Compares the whole output, so a JNI warning fails the test as well.
    EXPECT_EQ(java.run(), "loaded from java.library.path\n");
}

// The first VM extracts into a private folder; the second loads the same checked files.
TEST(Loading, ASecondVMLoadsTheCheckedCacheWithoutExtractingAgain) {
    TempFolder dir;
    fs::path cache = dir / "cache";
    Java java;
    // Added to the default options, so java.library.path still leads nowhere. The cache folder
    // does not exist yet: the loader has to make it.
    java.options += " " + kProperty + cache.string();
    std::string out = java.run();
    fs::path first = loadedFile(out);
    ASSERT_FALSE(first.empty()) << out;
    fs::path entry = first.parent_path();
    EXPECT_EQ(first.filename(), "libjkrp.so");
    EXPECT_EQ(entry.parent_path(), cache);
    fs::path natives = unpackNatives(JKRP_TEST_BUNDLE_JAR, dir / "jar");
    // The digest comes from sha256sum over an index unpacked separately, not from anything in the
    // cache. The newline matches the one cut leaves.
    EXPECT_EQ(entry.filename().string() + "\n",
              run("sha256sum < " + (natives / "libraries.properties").string() + " | cut -d' ' -f1"))
        << "named by the index's digest";
    EXPECT_EQ(modeOf(cache), 0700u);
    EXPECT_EQ(modeOf(entry), 0700u);
    for (const std::string& name : packedNames(natives)) {
        EXPECT_EQ(modeOf(entry / name), 0600u) << name;
        EXPECT_EQ(ownerOf(entry / name), geteuid()) << name;
    }
    struct stat before {};
    // Taken between the two runs; files extracted afresh would have other inodes, which is what
    // the comparison below relies on.
    ASSERT_EQ(stat(first.c_str(), &before), 0);

    out = java.run();
    EXPECT_EQ(loadedFile(out), first) << out;
    struct stat after {};
    ASSERT_EQ(stat(first.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "extracted again";
    // The exact list also shows that no unfinished extraction is left. It is in sorted order,
    // since a hex digest starts with 0-9 or a-f, before the "l" of "lock".
    EXPECT_EQ(listFolder(cache), (std::vector<std::string>{entry.filename().string(), "lock"}));
}

// A cached copy that no longer matches the index is never loaded: the entry is extracted again.
TEST(Loading, ACachedCopyThatNoLongerMatchesIsExtractedAgain) {
    TempFolder dir;
    // The reference copies come straight from the jar, so the comparison at the end does not
    // depend on the cache.
    fs::path natives = unpackNatives(JKRP_TEST_BUNDLE_JAR, dir / "jar");
    struct Case {
        const char* what;
        // The library that change gets as its second argument and that is checked after the second
        // run; where the change hits the folder, stamp or index, it is simply one of the entry's
        // libraries.
        const char* file;
        std::function<void(const fs::path& entry, const fs::path& file)> change;
    };
    // The cases go from changed content, through links and modes, to changes that leave the bytes
    // alone. The expected outcome is the same for each: the whole entry is extracted again.
    const Case cases[] = {
        {"a planted library in place of a dependency", "libzpsim.so",
         [](const fs::path&, const fs::path& f) {
             // Without overwrite_existing, copy_file would fail, as the cached library is already
             // there.
             fs::copy_file(JKRP_TEST_PLANTED, f, fs::copy_options::overwrite_existing);
         }},
        {"one byte short", "libjkrp.so",
         [](const fs::path&, const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 1); }},
        {"one byte more", "libZPSVC32.so", [](const fs::path&, const fs::path& f) { writeFile(f, readFile(f) + "x"); }},
        {"the same size, one byte changed", "libZPCONN32.so",
         [](const fs::path&, const fs::path& f) {
             std::string bytes = readFile(f);
             // XOR with a nonzero value always gives another byte, so the content surely differs
             // while the size stays.
             bytes[bytes.size() / 2] ^= 0x5A;
             writeFile(f, bytes);
         }},
        {"a link to a planted library", "libZPDIR32.so",
         [](const fs::path& entry, const fs::path& f) {
             // The planted library goes beside the entry, not into it, so removing the entry does
             // not also remove the link's target.
             fs::copy_file(JKRP_TEST_PLANTED, entry.parent_path() / "planted.so");
             fs::remove(f);
             fs::create_symlink(entry.parent_path() / "planted.so", f);
         }},
        {"writable by other users", "libZPTEXT32.so",
         [](const fs::path&, const fs::path& f) { fs::permissions(f, fs::perms::all); }},
        {"its folder writable by other users", "libjkrp.so",
         [](const fs::path& entry, const fs::path&) { fs::permissions(entry, fs::perms::all); }},
        {"one byte changed, its times put back", "libZPSVC32.so",
         [](const fs::path&, const fs::path& f) {
             // Size, inode and modification time end up as they were; only the bytes and the
             // inode's change time, which utimensat cannot set, differ. A failing ASSERT here
             // leaves only the lambda, and the test goes on with a failure recorded.
             struct stat was {};
             ASSERT_EQ(stat(f.c_str(), &was), 0);
             std::string bytes = readFile(f);
             bytes[bytes.size() / 3] ^= 0x21;
             writeFile(f, bytes);
             const struct timespec times[2] = {was.st_atim, was.st_mtim};
             ASSERT_EQ(utimensat(AT_FDCWD, f.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
         }},
        {"its modification time moved, the bytes the same", "libjkrp.so",
         [](const fs::path&, const fs::path& f) {
             fs::last_write_time(f, fs::last_write_time(f) + std::chrono::hours(1));
         }},
        {"replaced by a copy of itself (another inode)", "libZPTEXT32.so",
         [](const fs::path& entry, const fs::path& f) {
             // The copy gets the same bytes, mode and modification time and is then renamed over
             // the original, which leaves the inode as the notable difference.
             fs::copy_file(f, entry / "copy");
             fs::permissions(entry / "copy", fs::perms::owner_read | fs::perms::owner_write);
             fs::last_write_time(entry / "copy", fs::last_write_time(f));
             fs::rename(entry / "copy", f);
         }},
        {"a second link to it", "libzpsim.so",
         [](const fs::path& entry, const fs::path& f) {
             // The second name lies outside the entry and outlives it. The final link count of 1
             // can therefore only hold if the library was written as a new file.
             fs::create_hard_link(f, entry.parent_path() / "second-link");
         }},
        {"its entry's stamp gone", "libjkrp.so",
         [](const fs::path& entry, const fs::path&) { fs::remove(entry / "stamp"); }},
        {"its entry's stamp writable by other users", "libjkrp.so",
         [](const fs::path& entry, const fs::path&) { fs::permissions(entry / "stamp", fs::perms::all); }},
        {"its entry's copy of the index changed", "libjkrp.so",
         [](const fs::path& entry, const fs::path&) { writeFile(entry / "index", readFile(entry / "index") + "#\n"); }},
        {"its entry's copy of the index gone", "libjkrp.so",
         [](const fs::path& entry, const fs::path&) { fs::remove(entry / "index"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case's position in the array names its cache, so the fourth case uses "cache-3".
        // This needs c to be a reference into cases, not a copy.
        fs::path cache = dir / ("cache-" + std::to_string(&c - cases));
        Java java;
        java.options += " " + kProperty + cache.string();
        fs::path loaded = loadedFile(java.run());
        ASSERT_FALSE(loaded.empty());
        fs::path entry = loaded.parent_path(), file = entry / c.file;
        c.change(entry, file);
        // A file the loader did not put there: it disappears only if the entry as a whole is
        // replaced, not if one library is repaired in place.
        writeFile(entry / "marker", "gone with the entry when it is extracted again");

        std::string out = java.run();
        // The path stays the same, because the entry's name depends on the jar's index, which did
        // not change.
        EXPECT_EQ(loadedFile(out), loaded) << out;
        EXPECT_EQ(out.find(kPlantedMark), std::string::npos) << out;
        EXPECT_FALSE(fs::is_symlink(file));
        // EXPECT_TRUE on the comparison, so that a failure does not print two binary libraries.
        EXPECT_TRUE(readFile(file) == readFile(natives / c.file)) << "the changed copy is still there";
        EXPECT_EQ(modeOf(file), 0600u);
        EXPECT_EQ(modeOf(entry), 0700u);
        EXPECT_FALSE(fs::exists(entry / "marker")) << "not extracted again";
        struct stat now {};
        ASSERT_EQ(lstat(file.c_str(), &now), 0);
        EXPECT_EQ(now.st_nlink, 1u);
    }
}

// A jar whose index is not the one its digest names is refused before anything is written.
TEST(Loading, AJarWhoseIndexIsNotItsDigestsIsRefused) {
    TempFolder dir;
    fs::path jar = dir / "jkrp-mismatch.jar";
    fs::path stage = dir / "stage";
    fs::copy_file(JKRP_TEST_BUNDLE_JAR, jar);
    fs::path natives = unpackNatives(jar, stage);
    // Unlike jarVariant, this leaves libraries.sha256 as it was, so index and recorded digest
    // disagree.
    writeFile(natives / "libraries.properties", readFile(natives / "libraries.properties") + "# changed\n");
    run(std::string(JKRP_TEST_JAR_TOOL) + " --update --file " + jar.string() + " -C " + stage.string() + " native/" +
        kPlatform + "/libraries.properties");
    Java java;
    java.classPath = jar.string() + ":" + JKRP_TEST_TEST_JAR;
    java.options += " " + kProperty + (dir / "cache").string();
    std::string out = java.run();
    EXPECT_TRUE(loadedFile(out).empty()) << out;
    EXPECT_NE(out.find("libraries.sha256 in the jar is not the digest of its libraries.properties"), std::string::npos)
        << out;
    // The cache folder itself may have been made, so only a name of 64 characters, the length of a
    // SHA-256 digest in hex, counts as an entry. The existence test comes first because is_empty
    // and directory_iterator throw on a missing folder.
    EXPECT_FALSE(fs::exists(dir / "cache") && !fs::is_empty(dir / "cache") &&
                 std::any_of(fs::directory_iterator(dir / "cache"), fs::directory_iterator(),
                             [](const fs::directory_entry& e) { return e.path().filename().string().size() == 64; }))
        << "an entry was made";
}

// Entries of VMs that are gone (killed, or of another build) and unfinished extractions are
// removed at start; what a living VM holds and what the loader did not make stay.
TEST(Loading, StaleFoldersOfDeadVMsAreSwept) {
    TempFolder dir;
    fs::path cache = dir / "cache";
    Java killed, living, now;
    // The two variants and the unchanged jar used by now have three different indexes, so their
    // entries have different names in the one shared cache.
    killed.classPath = jarVariant(dir.path(), "killed").string() + ":" + JKRP_TEST_TEST_JAR;
    living.classPath = jarVariant(dir.path(), "living").string() + ":" + JKRP_TEST_TEST_JAR;
    for (Java* java : {&killed, &living, &now}) java->options += " " + kProperty + cache.string();

    HeldVM gone(killed, dir.path(), "killed");
    ASSERT_TRUE(gone.started()) << gone.output();
    fs::path goneEntry = loadedFile(gone.output()).parent_path();
    // A failed load gives an empty path, which isUnder rejects, so this also stops the test when
    // nothing was loaded.
    ASSERT_TRUE(isUnder(goneEntry, cache)) << gone.output();
    // Killed, not released, so the VM gets no chance to tidy up. The living VM starts later and
    // may already remove this entry; the test only asks that it is gone at the end.
    gone.kill();
    HeldVM alive(living, dir.path(), "living");
    ASSERT_TRUE(alive.started()) << alive.output();
    fs::path aliveEntry = loadedFile(alive.output()).parent_path();
    ASSERT_TRUE(isUnder(aliveEntry, cache)) << alive.output();
    ASSERT_NE(aliveEntry, goneEntry);
    // Made by hand: part-4711 stands for an extraction that was cut short and must go, while notes
    // is a name the loader does not use and must stay.
    fs::create_directory(cache / "part-4711");
    writeFile(cache / "part-4711" / "libzpsim.so", "half of a library");
    fs::create_directory(cache / "notes");

    std::string out = now.run();
    fs::path entry = loadedFile(out).parent_path();
    ASSERT_TRUE(isUnder(entry, cache)) << out;
    // The killed VM's entry and part-4711 are absent from this list. It is sorted because the
    // order of the two digests is not known beforehand.
    std::vector<std::string> expected = {aliveEntry.filename().string(), entry.filename().string(), "lock", "notes"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listFolder(cache), expected);
    alive.release();
}

// Another user owns or can change the temporary folder: the loader neither uses it nor writes
// through anything planted there, and falls back to the user's own folder in user.home.
TEST(Loading, AnotherUserCannotSubvertTheFolder) {
    REQUIRE_ROOT();
    enum Plant { kNothing, kSquat, kLink, kSwapper };
    struct Case {
        const char* what;
        unsigned tmpMode;
        bool tmpOfOtherUser;
        // What the other user puts at the loader's folder name before the VM starts, or, for
        // kSwapper, keeps doing while it runs.
        Plant plant;
        bool fallsBack;
    };
    // In a sticky folder only a file's owner, the folder's owner or root can rename or remove it;
    // in a plain 0777 folder anyone can. The last case is the control: with nothing planted, the
    // temporary folder itself must be used.
    const Case cases[] = {
        {"shared and not sticky, folders swapped by another user", 0777, false, kSwapper, true},
        {"sticky, the folder's name taken by another user", 01777, false, kSquat, true},
        {"sticky, the folder's name a link to the victim's own folder", 01777, false, kLink, true},
        {"another user's temporary folder", 0755, true, kSquat, true},
        {"sticky, root's, nothing planted", 01777, false, kNothing, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        fs::path tmp = dir / "tmp", home = dir / "home", victim = dir / "victim", plant = dir / "plant";
        for (const fs::path& p : {tmp, home, victim}) fs::create_directory(p);
        fs::permissions(home, fs::perms::owner_all);
        fs::permissions(victim, fs::perms::owner_all);
        writeFile(victim / "precious", "the victim's own file");
        std::vector<std::string> names = packedNames(unpackNatives(JKRP_TEST_BUNDLE_JAR, dir / "jar"));
        plantLibraries(plant, names);
        // The first library's copy makes way for a link, so a loader that wrote its libraries into
        // the planted folder would overwrite the victim's file.
        fs::remove(plant / names.front());
        fs::create_symlink(victim / "precious", plant / names.front());  // written through, if followed
        // With -h, chown changes the link itself; otherwise the victim's file would be handed to
        // the other user.
        run("chown -hR " + std::to_string(kOtherUid) + " " + plant.string());
        if (c.tmpOfOtherUser) run("chown " + std::to_string(kOtherUid) + " " + tmp.string());
        // Set explicitly, because the mode create_directory gives depends on the umask.
        fs::permissions(tmp, static_cast<fs::perms>(c.tmpMode));
        // The name depends only on the uid, so the other user can take it in advance.
        fs::path mine = tmp / ("jkrp-" + std::to_string(geteuid()));
        if (c.plant == kSquat)
            run(asOtherUser("mkdir -m 0777 " + mine.string() + " && cp -P " + plant.string() + "/* " + mine.string()));
        if (c.plant == kLink) run(asOtherUser("ln -s " + victim.string() + " " + mine.string()));
        // The "! -O" test passes only for folders the swapper does not own, so it leaves its own
        // replacements alone. It runs in the background with its output discarded, so run returns
        // at once and the VM starts while the swapping goes on.
        if (c.plant == kSwapper) {
            // Every folder of another user's in tmp is moved away and replaced by the planted one.
            // Bounded: it stops at the stop file or after 50,000 rounds.
            run(asOtherUser("( i=0; while [ ! -e " + (dir / "stop").string() +
                            " ] && [ $i -lt 50000 ]; do i=$((i+1)); "
                            "for d in " +
                            tmp.string() +
                            "/jkrp-*; do if [ -d \"$d\" ] && [ ! -O \"$d\" ]; then "
                            "mv \"$d\" \"$d.moved\" && mkdir \"$d\" && cp -P " +
                            plant.string() +
                            "/* \"$d\"; fi; "
                            "done; done; touch " +
                            (plant / "swapper.done").string() + " ) > /dev/null 2>&1 &"));
        }

        Java java;
        // No jkrp.library.folder here: the loader has to choose between the temporary folder and
        // the home by itself.
        java.options += " -Djava.io.tmpdir=" + tmp.string() + " -Duser.home=" + home.string();
        std::string out = java.run();
        if (c.plant == kSwapper) {
            // The swapper must have ended before the TempFolder is removed, or it could still be
            // making files there. Its done file lies in plant, which it owns, as it cannot write
            // to dir.
            writeFile(dir / "stop", "");
            EXPECT_TRUE(waitForText(plant / "swapper.done", "")) << "the swapper did not stop";
        }
        fs::path loaded = loadedFile(out);
        ASSERT_FALSE(loaded.empty()) << out;
        EXPECT_EQ(out.find(kPlantedMark), std::string::npos) << out;
        EXPECT_TRUE(isUnder(loaded, c.fallsBack ? home / ".cache" / "jkrp" : mine)) << loaded;
        // A library extracted through the planted link would show up as another name in this
        // listing.
        EXPECT_EQ(listFolder(victim), std::vector<std::string>{"precious"});
        std::string precious = readFile(victim / "precious");
        EXPECT_TRUE(precious == "the victim's own file") << "overwritten with " << precious.size() << " bytes";
        if (c.plant == kNothing) {
            // A second user in the same temporary folder gets a folder of its own.
            Java other = java;
            other.otherUser = true;
            // Assigned afresh so as not to pass on user.home, which is root's and closed to the
            // second user.
            other.options = "-Djava.library.path=/nonexistent -Djava.io.tmpdir=" + tmp.string();
            out = other.run();
            fs::path theirs = loadedFile(out);
            EXPECT_TRUE(isUnder(theirs, tmp / ("jkrp-" + std::to_string(kOtherUid)))) << out;
            EXPECT_EQ(ownerOf(theirs), static_cast<uid_t>(kOtherUid));
            EXPECT_EQ(ownerOf(loaded), geteuid());
        }
    }
}

// The dynamic linker's own search never gets to pick the bridge's dependencies, and an empty
// element of java.library.path is skipped, as the list of places tried says.
TEST(Loading, PlantedLibrariesOnTheSearchPathsAreNotLoaded) {
    TempFolder dir;
    fs::path plant = dir / "plant", cache = dir / "cache";
    // The names include libjkrp.so itself, so the folder can stand in for the bridge as well as
    // for its dependencies.
    plantLibraries(plant, packedNames(unpackNatives(JKRP_TEST_BUNDLE_JAR, dir / "jar")));
    struct Case {
        const char* what;
        bool fromJar;
        std::string env, libraryPath, expected;
    };
    const std::string lib = JKRP_TEST_LIBRARY_PATH;
    // expected is only a part of the output. The two failing cases list the places in the order of
    // the path, so moving the empty element from first to last swaps the first two entries.
    const Case cases[] = {
        {"planted dependencies on LD_LIBRARY_PATH", true, "LD_LIBRARY_PATH=" + plant.string(), "/nonexistent",
         "loaded from " + cache.string() + "/"},
        {"an empty element before the library's folder", false, "", ":" + lib, "loaded from java.library.path\n"},
        {"an empty element first, no library", false, "", ":/nonexistent",
         "tried: an empty element of java.library.path (skipped); /nonexistent/libjkrp.so (absent); jar resource"},
        {"an empty element last, no library", false, "", "/nonexistent:",
         "tried: /nonexistent/libjkrp.so (absent); an empty element of java.library.path (skipped); jar resource"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Java java;
        if (!c.fromJar) java.classPath = JKRP_TEST_CLASS_PATH;
        java.env = c.env;
        // If an empty path element were taken as the working folder, the planted bridge would be
        // found there and its mark would appear in the output.
        java.directory = plant.string();  // the working folder holds a planted libjkrp.so
        java.options = "-Djava.library.path=" + c.libraryPath + " " + kProperty + cache.string();
        std::string out = java.run();
        EXPECT_NE(out.find(c.expected), std::string::npos) << out;
        EXPECT_EQ(out.find(kPlantedMark), std::string::npos) << out;
    }
}

// A folder that cannot hold the libraries is refused with the reason.
TEST(Loading, AFolderThatCannotBeUsedSaysWhy) {
    // The setups hand folders to the other user, and some cases run as that user.
    REQUIRE_ROOT();
    TempFolder dir;
    const std::string d = dir.path().string(), other = std::to_string(kOtherUid);
    struct Case {
        const char* what;
        std::string setup;  // shell commands, as root
        std::string options;
        bool otherUser;
        std::string expected;
    };
    // The two "not writable" messages need the other user, since permission bits do not stop root
    // from writing. The last case has no folder set, so the message must give the reason for the
    // temporary folder first, then for the home.
    const Case cases[] = {
        {"its parent missing", "", kProperty + d + "/missing/cache", false, d + "/missing does not exist"},
        {"a file", "touch " + d + "/file", kProperty + d + "/file", false, d + "/file is not a folder"},
        {"another user's", "mkdir -m 0700 " + d + "/theirs && chown " + other + " " + d + "/theirs",
         kProperty + d + "/theirs", false, d + "/theirs belongs to another user (uid " + other + ")"},
        {"writable by others", "mkdir -m 0777 " + d + "/open", kProperty + d + "/open", false,
         d + "/open is writable by other users"},
        {"in a folder others can change", "mkdir -m 0777 " + d + "/shared", kProperty + d + "/shared/cache", false,
         d + "/shared is writable by other users and not sticky"},
        {"not writable", "mkdir -m 0500 " + d + "/readonly && chown " + other + " " + d + "/readonly",
         kProperty + d + "/readonly", true, d + "/readonly is not writable"},
        {"not creatable", "mkdir -m 0755 " + d + "/roots", kProperty + d + "/roots/cache", true,
         "cannot make " + d + "/roots/cache: " + d + "/roots is not writable"},
        {"no temporary folder and no home", "", "-Djava.io.tmpdir=" + d + "/no-tmp -Duser.home=" + d + "/no-home",
         false,
         "java.io.tmpdir=" + d + "/no-tmp: " + d + "/no-tmp does not exist; user.home=" + d + "/no-home: " + d +
             "/no-home does not exist); set -Djkrp.library.folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.setup.empty()) run("sh -c '" + c.setup + "'");
        Java java;
        java.options += " " + c.options;
        java.otherUser = c.otherUser;
        std::string out = java.run();
        // rfind from position 0 means "starts with": the loader's message must be the first thing
        // printed.
        EXPECT_EQ(out.rfind("cannot load libjkrp.so", 0), 0u) << out;
        EXPECT_NE(out.find(c.expected), std::string::npos) << out;
    }
}

// The packed copies look for their neighbours beside themselves only, never in the build folder.
TEST(Loading, PackedLibrariesSearchOnlyTheirOwnFolder) {
    TempFolder dir;
    fs::path natives = unpackNatives(JKRP_TEST_BUNDLE_JAR, dir / "jar");
    std::vector<std::string> names = packedNames(natives);
    // The loop holds this library to a stricter rule than the others, so it has to be in the list
    // for that rule to be tested.
    ASSERT_NE(std::find(names.begin(), names.end(), "libjkrp.so"), names.end());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::string dynamic = run("readelf -d " + (natives / name).string());
        // Also shows that readelf worked: an error message would otherwise pass the RPATH check
        // for lack of the word.
        ASSERT_NE(dynamic.find("(NEEDED)"), std::string::npos) << dynamic;
        // An RPATH is searched before LD_LIBRARY_PATH, a RUNPATH after it.
        EXPECT_EQ(dynamic.find("(RPATH)"), std::string::npos) << dynamic;
        size_t at = dynamic.find("(RUNPATH)");
        if (at == std::string::npos && name != "libjkrp.so") continue;  // needs no neighbour
        ASSERT_NE(at, std::string::npos) << dynamic;
        std::string line = dynamic.substr(at, dynamic.find('\n', at) - at);
        // The dynamic linker replaces $ORIGIN with the folder of the library itself. Comparing all
        // the text from the bracket on rules out a second folder, as in "[$ORIGIN:/build]".
        EXPECT_EQ(line.substr(line.find('[')), "[$ORIGIN]");
    }
}

TEST(Loading, FailureNamesTheLibraryAndEveryPlaceTried) {
    Java java;
    // Classes without the bundle jar, so the index is absent as a resource and the search runs
    // through every place before it fails.
    java.classPath = JKRP_TEST_CLASS_PATH;
    java.options = "-Djava.library.path=/nonexistent/one:/nonexistent/two";
    std::string out = java.run();
    EXPECT_NE(out.find("cannot load libjkrp.so"), std::string::npos) << out;
    EXPECT_NE(out.find("/nonexistent/one/libjkrp.so (absent); /nonexistent/two/libjkrp.so (absent)"), std::string::npos)
        << out;
    EXPECT_NE(out.find("jar resource native/" + kPlatform + "/libraries.properties (absent)"), std::string::npos)
        << out;
}

// A jar whose packed bridge was changed after the build is refused, and nothing of it is loaded.
TEST(Loading, AJarWhoseLibraryWasChangedIsRefused) {
    TempFolder dir;
    fs::path jar = dir / "jkrp.jar";
    fs::copy_file(JKRP_TEST_BUNDLE_JAR, jar);
    fs::create_directories(dir / "native" / kPlatform);
    // Only this one file is staged, so the update replaces the bridge and leaves index and digest
    // as built. The index check passes, and it is the library's own size and digest that give the
    // change away.
    writeFile(dir / "native" / kPlatform / "libjkrp.so", "not the library that was built");
    run(std::string(JKRP_TEST_JAR_TOOL) + " --update --file " + jar.string() + " -C " + dir.path().string() +
        " native/" + kPlatform + "/libjkrp.so");
    Java java;
    java.classPath = jar.string() + ":" + JKRP_TEST_TEST_JAR;
    java.options = kProperty + (dir / "cache").string();
    std::string out = java.run();
    EXPECT_NE(out.find("libjkrp.so does not match the size and digest recorded in the jar"), std::string::npos) << out;
    EXPECT_EQ(out.find("loaded from"), std::string::npos) << out;
    // The lock shows that the cache was opened; with no entry or part folder beside it, the copies
    // made before the refusal are gone.
    EXPECT_EQ(listFolder(dir / "cache"), std::vector<std::string>{"lock"}) << "the refused copies are left behind";
}

}  // namespace
