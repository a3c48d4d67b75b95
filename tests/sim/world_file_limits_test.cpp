// World files that are hostile or merely careless: nesting the parser would recurse through,
// characters it mishandles, numbers that wrap, names measured in bytes, files and lists too
// large, files that are not files. Each is refused with one line naming file, line and key, and
// the world stays as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>

#include "conn_connections.h"
#include "dispatch.h"
#include "svc_connection.h"
#include "svc_paths.h"
#include "svc_volumes.h"
#include "world/arbor.h"
#include "world/filesystem.h"
#include "world/network.h"
#include "zpsim.h"

namespace zw = zpsim::world;

namespace {

// Loading a text replaces one world shared by the whole process, so the default world is put back
// both before and after each test. A text that loads inside a test stays in place until something
// resets it, which is why some loops below call useDefaultWorld themselves.
class WorldFileLimits : public ::testing::Test {
protected:
    void SetUp() override { zpsim::useDefaultWorld(); }
    void TearDown() override { zpsim::useDefaultWorld(); }
};

const std::string kServer = "[[server]]\nname = \"A\"\n";

// The message the text is refused with; empty when it loads.
std::string refusal(const std::string& text) {
    // A text that loads returns an empty string and leaves its world in force for the caller to
    // inspect. Only WorldFileError is turned into a message; an exception of another type escapes
    // and fails the test.
    try {
        zpsim::loadWorldText(text, "bad.toml");
        return "";
    } catch (const zpsim::WorldFileError& e) {
        return e.what();
    }
}

// Built in one reserved buffer, because callers ask for over a hundred thousand copies. With n of
// 0 the result is empty.
std::string repeat(std::string_view s, size_t n) {
    std::string out;
    out.reserve(s.size() * n);
    for (size_t i = 0; i < n; ++i) out += s;
    return out;
}

// "x.x.x" of n segments.
std::string dotted(size_t n, std::string_view segment = "x") {
    // The first segment is written before the loop, so n of 0 gives the same text as n of 1. For
    // one-character segments the length is 2n - 1: 16,000 of them take 31,999 bytes.
    std::string out(segment);
    for (size_t i = 1; i < n; ++i) (out += ".") += segment;
    return out;
}

// The size test comes first: with a shorter s the subtraction would wrap, and compare throws when
// its start lies past the end of the string.
bool endsWith(const std::string& s, std::string_view end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The returned string is built while the guard is still held, so the caller gets its own copy and
// no pointer into the world outlives the lock.
std::string treeOf(const char* server) {
    std::lock_guard guard(zpsim::lock());
    zw::FileServer* s = zw::network().server(server);
    return s ? s->tree : "(no server)";
}

// ZEPHRA1 serves as the marker of the default world. The texts in these tests name their servers
// otherwise, so if one had replaced the world this look-up would find nothing.
bool defaultWorldStands() {
    std::lock_guard guard(zpsim::lock());
    return zw::network().server("ZEPHRA1") != nullptr;
}

// Every way of nesting, at the deepest level allowed (32) and one deeper: the parser sees the
// first (the file then fails on its unknown key), never the second.
TEST_F(WorldFileLimits, NestingDeeperThan32LevelsIsRefusedBeforeTheParserSeesIt) {
    // Each shape builds a text for a requested depth, so the same entry supplies both the accepted
    // and the refused case. The line differs from 1 only where the deepest level comes after a
    // line break.
    struct Shape {
        const char* name;
        std::function<std::string(size_t)> text;  // top-level x, nested `depth` levels
        unsigned line;                            // of the deepest level
    };
    // A key's value opens on the key's own level, and what stands inside it is one level deeper: x
    // = [[]] and x = {x = {}} are both two levels. The string shapes check that counting resumes
    // at the right place: an escaped backslash does not escape the quote after it, a literal
    // string has no escapes, and a multi-line string closed by five quotes holds two of them as
    // text.
    const Shape shapes[] = {
        {"table header", [](size_t n) { return "[" + dotted(n) + "]\n"; }, 1},
        {"array of tables header", [](size_t n) { return "[[" + dotted(n) + "]]\n"; }, 1},
        {"quoted header segments", [](size_t n) { return "[x." + dotted(n - 1, "\"x\"") + "]\n"; }, 1},
        {"dotted key", [](size_t n) { return dotted(n) + " = 1\n"; }, 1},
        {"literal key segments", [](size_t n) { return "x." + dotted(n - 1, "'x'") + " = 1\n"; }, 1},
        {"arrays", [](size_t n) { return "x = " + repeat("[", n) + repeat("]", n) + "\n"; }, 1},
        {"inline tables", [](size_t n) { return "x = " + repeat("{x = ", n - 1) + "{}" + repeat("}", n - 1) + "\n"; },
         1},
        {"dotted keys in an inline table", [](size_t n) { return "x = {" + dotted(n - 1) + " = 1}\n"; }, 1},
        {"arrays of inline tables",
         [](size_t n) {
             // Each pair two levels deeper: the last x sits at level 2 * pairs + 1.
             size_t pairs = (n - 1) / 2;
             // For n = 32 there are 15 pairs, so the last x is at level 31 and [[]] supplies
             // levels 31 and 32. For n = 33 there are 16 pairs, x is already at 33 and a plain 1
             // is enough.
             std::string s = "x = " + repeat("[{x = ", pairs) + (n % 2 == 1 ? "1" : "[[]]") + repeat("}]", pairs);
             return s + "\n";
         },
         1},
        {"header, key and values together", [](size_t n) { return "[" + dotted(n - 4) + "]\nx.x = {x = [[]]}\n"; }, 2},
        {"arrays after a string ending in an escaped backslash",
         [](size_t n) { return "x = [\"a\\\\\", " + repeat("[", n - 1) + repeat("]", n - 1) + "]\n"; }, 1},
        {"arrays after a literal string ending in a backslash",
         [](size_t n) { return "x = ['a\\', " + repeat("[", n - 1) + repeat("]", n - 1) + "]\n"; }, 1},
        {"arrays after a multi-line string",
         [](size_t n) { return "x = [\"\"\"a\n\"\"\"\"\", " + repeat("[", n - 1) + repeat("]", n - 1) + "]\n"; }, 2},
    };
    // The server follows the nested text, so at 32 levels the unknown x is the complaint, not a
    // world without servers.
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        EXPECT_EQ(refusal(shape.text(32) + kServer), "bad.toml:1: x: unknown key") << "32 levels reach the parser";
        std::string refused = refusal(shape.text(33) + kServer);
        // Finding the prefix at position 0 is a starts-with test. The key path between this prefix
        // and the ending checked next varies with the shape, so it is left out of the comparison.
        EXPECT_EQ(refused.rfind("bad.toml:" + std::to_string(shape.line) + ": x", 0), 0u) << refused;
        EXPECT_TRUE(endsWith(refused, ": nested deeper than 32 levels")) << refused;
        EXPECT_TRUE(defaultWorldStands());
    }
    // The file that ended the Java VM: 16,000 segments in one 32,002-byte header.
    std::string deep = "[" + dotted(16000, "a") + "]\n";
    // 16,000 letters and 15,999 dots make 31,999 bytes; the two brackets and the newline bring
    // that to 32,002.
    ASSERT_EQ(deep.size(), 32002u);
    // The message quotes only the first segments of the key and then an ellipsis, so a huge key
    // does not make a huge message.
    EXPECT_EQ(refusal(deep),
              "bad.toml:1: a.a.a.a.a.a.a.a.a.a.a.a.a.a.a.a.a.a.a.a.a.a.a.a.a.a.a.a.a.a.a.a...: nested deeper "
              "than 32 levels");
}

TEST_F(WorldFileLimits, BracketsInsideStringsAndCommentsAreNotNesting) {
    // Forty pairs are 80 opening brackets, far beyond the 32 levels allowed, so counting those of
    // even one string or comment would get the file refused.
    const std::string brackets = repeat("[{", 40);
    // The brackets stand in a basic string after an escaped quote, in a comment after a value, in
    // a comment line, in a multi-line literal string and on both lines of a multi-line basic
    // string. Each is a place where a scanner that loses track of the string's end would start
    // counting.
    const std::string text = kServer + "tree = \"\\\"" + brackets + "\" # " + brackets + "\n" + "# " + brackets + "\n" +
                             "  [[server.volume]]\n  name = 'V'\n" + "    [[server.volume.entry]]\n    path = '''" +
                             brackets + "'''\n" + "    [[server.volume.entry]]\n    path = \"\"\"" + brackets + "\n" +
                             brackets + "\"\"\"\n";
    // The look-ups below use at(), which throws when the server or volume is absent, so the test
    // stops here if the text did not load.
    ASSERT_EQ(refusal(text), "");
    EXPECT_EQ(treeOf("A"), "\"" + brackets);
    // Taken only now because refusal and treeOf come first, and treeOf takes this lock itself. It
    // must be held as long as the reference v is used.
    std::lock_guard guard(zpsim::lock());
    zw::Volume& v = zw::fileSystem().servers.at("A").volumes.at(0);
    EXPECT_NE(v.child(0, brackets, zw::kLongNameSpace), nullptr);
    // The line break inside the multi-line string is kept as part of the entry's name.
    EXPECT_NE(v.child(0, brackets + "\n" + brackets, zw::kLongNameSpace), nullptr);
}

// The parser classifies a character beyond ASCII outside a string with a table that is not
// defined for most of them (undefined behaviour on "é = 1"): such text never reaches it.
TEST_F(WorldFileLimits, CharactersBeyondAsciiOutsideStringsAreRefusedAndTextMustBeUtf8) {
    // The ending shared by the cases where the character stands outside a string; each case puts
    // the file, line and key path in front of it.
    const std::string notAscii = ": a character other than ASCII outside a string (a key holding one goes in quotes)";
    struct Case {
        std::string text;
        std::string message;  // empty: it loads
    };
    // Messages that say "server." without an index come from the check of the raw text, before
    // tables are numbered; "server[0]." appears once the text has been parsed, as for the quoted
    // key that is merely unknown. Inside an array or inline table the key named is the outer x.
    // Comments may hold any valid UTF-8, but broken UTF-8 is refused there too.
    const Case cases[] = {
        {"\xC3\xA9 = 1\n", "bad.toml:1: \xC3\xA9" + notAscii},
        {kServer + "\xC3\xA9 = 1\n", "bad.toml:3: server.\xC3\xA9" + notAscii},
        {kServer + "x\xC3\xA9 = 1\n", "bad.toml:3: server.x\xC3\xA9" + notAscii},
        {kServer + "[\xC3\xA9]\n", "bad.toml:3: \xC3\xA9" + notAscii},
        {kServer + "[x.\xE2\x82\xAC]\n", "bad.toml:3: x.\xE2\x82\xAC" + notAscii},
        {kServer + "x = 1\xC3\xA9\n", "bad.toml:3: server.x" + notAscii},
        {kServer + "x = [1, \xC3\xA9]\n", "bad.toml:3: server.x" + notAscii},
        {kServer + "x = {\xC3\xA9 = 1}\n", "bad.toml:3: server.x" + notAscii},
        {kServer + "x = 1 \xC2\xA0\n", "bad.toml:3: server.x" + notAscii},
        // A quote inside a number, boolean or date does not open a string there.
        {kServer + "x = 1'\xC3\xA9'\n", "bad.toml:3: server.x" + notAscii},
        {kServer + "x = [1'\xC3\xA9']\n", "bad.toml:3: server.x" + notAscii},
        {kServer + "x = {y = +inf'\xC3\xA9'}\n", "bad.toml:3: server.x" + notAscii},
        {kServer + "x = 1979-05-27 07:32'\xC3\xA9'\n", "bad.toml:3: server.x" + notAscii},
        {kServer + "x = 0a{y\"\xC3\xA9\"\n", "bad.toml:3: server.x" + notAscii},
        {kServer + "x = \"\"\"a\\\n  \xC3\xA9\"\"\"\n",
         "bad.toml:4: server.x: a character other than ASCII right after a line-ending backslash"},
        {kServer + "x = \"\"\"a\\ \xC3\xA9\"\"\"\n",
         "bad.toml:3: server.x: a character other than ASCII right after a line-ending backslash"},
        {kServer + "x = \"\"\"a\\\\\\\xC3\xA9\"\"\"\n",
         "bad.toml:3: server.x: a character other than ASCII right after a backslash"},
        {kServer + "x = \"a\\\xC3\xA9\"\n",
         "bad.toml:3: server.x: a character other than ASCII right after a backslash"},
        {kServer + "tree = \"a\\\\\xC3\xA9\\\"\"\n", ""},  // an escaped backslash, then a character
        {kServer + "\"\xC3\xA9\" = 1\n", "bad.toml:3: server[0].\xC3\xA9: unknown key"},
        {kServer + "# \xC3\x28\n", "bad.toml:3: server: not UTF-8"},
        {kServer + "tree = \"\xC0\x80\"\n", "bad.toml:3: server.tree: not UTF-8"},          // overlong
        {kServer + "tree = \"\xED\xA0\x80\"\n", "bad.toml:3: server.tree: not UTF-8"},      // a surrogate
        {kServer + "tree = \"\xF4\x90\x80\x80\"\n", "bad.toml:3: server.tree: not UTF-8"},  // beyond U+10FFFF
        {kServer + "tree = \"\xE2\x82\"\n", "bad.toml:3: server.tree: not UTF-8"},          // cut short
        {kServer + "tree = '\xE2\x82\xAC' # \xC3\xA9\n", ""},
        {"\xEF\xBB\xBF" + kServer, ""},  // a byte order mark
    };
    // Some cases load and leave their own world behind, so the default is restored before each
    // one; otherwise the check after a later refusal would fail because of an earlier success.
    for (const Case& c : cases) {
        zpsim::useDefaultWorld();
        EXPECT_EQ(refusal(c.text), c.message) << c.text;
        if (!c.message.empty()) {
            EXPECT_TRUE(defaultWorldStands()) << c.text;
        }
    }
    // The line-ending backslash drops the line break and the indent, so "a" is joined to "b"
    // directly. Because the first character after the gap is ASCII, the accented one later in the
    // string is accepted.
    ASSERT_EQ(refusal(kServer + "tree = \"\"\"a\\\n  b \xC3\xA9\"\"\"\n"), "");
    EXPECT_EQ(treeOf("A"), "ab \xC3\xA9") << "beyond ASCII is fine after the first character";
}

TEST_F(WorldFileLimits, AddressesAndVersionsAreReadWithoutWrapping) {
    // In 32 bits 4294967297 would wrap to 1 and 4294967820 to 524, both of which would look valid.
    // 256 and 65536 are the first values too large for an address part and a port. The others have
    // a sign, a space, a missing or extra part, or trailing text.
    const char* badAddresses[] = {
        "4294967297.0.0.1:524",
        "1.0.0.1:4294967820",
        "256.0.0.1:524",
        "1.0.0.1:65536",
        "1.0.256.1:524",
        "-0.0.0.1:524",
        "+1.0.0.1:524",
        " 1.0.0.1:524",
        "1.0.0.1: 524",
        "1.0.0.1:",
        "1.0.0:524",
        "1.0.0.1:524x",
        "1.0.0.1.5:524",
        "",
    };
    for (const char* address : badAddresses)
        EXPECT_EQ(refusal(kServer + "address = \"" + address + "\"\n"),
                  std::string("bad.toml:3: server[0].address: expected \"A.B.C.D:PORT\", got \"") + address + "\"");
    const char* badVersions[] = {"4294967296.1", "1.4294967296", "1.0.4294967552", "256.0", "1.256",
                                 "1.0.256",      "+1.0",         "-0.1",           "1",     "1.",
                                 "1.0.",         "1.0.0.0",      " 1.0",           "1. 0"};
    for (const char* version : badVersions)
        EXPECT_EQ(
            refusal(kServer + "version = \"" + version + "\"\n"),
            std::string(
                "bad.toml:3: server[0].version: expected \"MAJOR.MINOR[.REVISION]\" of numbers up to 255, got \"") +
                version + "\"");
    // One check covers both loops: a text wrongly accepted in either would have replaced the
    // default world, and nothing in between puts it back.
    EXPECT_TRUE(defaultWorldStands());

    // An address and a version that load together, with the values the server must then hold.
    struct Good {
        const char* address;
        std::vector<uint8_t> bytes;
        const char* version;
        uint32_t major, minor, revision;
    };
    // The address is stored as four bytes followed by the port, high byte first: 524 is 0x020C, so
    // it ends in 02 0C. Leading zeros do not mean octal, so 010 is ten, and a version without a
    // revision gets revision 0.
    const Good good[] = {
        {"255.254.253.252:65535", {255, 254, 253, 252, 0xFF, 0xFF}, "255.254.253", 255, 254, 253},
        {"0.0.0.0:0", {0, 0, 0, 0, 0, 0}, "0.0", 0, 0, 0},
        {"010.002.0.1:00524", {10, 2, 0, 1, 0x02, 0x0C}, "006.05", 6, 5, 0},
    };
    for (const Good& g : good) {
        ASSERT_EQ(refusal(kServer + "address = \"" + g.address + "\"\nversion = \"" + g.version + "\"\n"), "");
        // Scoped to one pass of the loop, so it is released before the next text is loaded.
        std::lock_guard guard(zpsim::lock());
        const zw::FileServer& s = zw::network().servers.at(0);
        EXPECT_EQ(s.address, g.bytes) << g.address;
        EXPECT_EQ(s.versionMajor, g.major) << g.version;
        EXPECT_EQ(s.versionMinor, g.minor) << g.version;
        EXPECT_EQ(s.revision, g.revision) << g.version;
    }
}

// Names are counted in characters: 48 of them may take 96 or more bytes of UTF-8.
TEST_F(WorldFileLimits, NameLengthsAreCountedInCharacters) {
    // One kind of name: a text that places a given name, the longest length allowed, the refusal
    // for one character more, and a look-up showing that the name arrived whole.
    struct Name {
        const char* what;
        std::function<std::string(const std::string&)> text;
        size_t max;
        std::string tooLong;                            // the message for max + 1 characters
        std::function<bool(const std::string&)> holds;  // the world holds that name
    };
    auto server = [](const std::string& n) {
        std::lock_guard guard(zpsim::lock());
        return zw::network().server(n) != nullptr;
    };
    auto object = [](const std::string& n) {
        std::lock_guard guard(zpsim::lock());
        return zw::network().servers.at(0).object(n, 1) != nullptr;
    };
    // A queue is looked up as an object of type 3, where the look-up for ordinary objects uses
    // type 1.
    auto queue = [](const std::string& n) {
        std::lock_guard guard(zpsim::lock());
        return zw::network().servers.at(0).object(n, 3) != nullptr;
    };
    // The result of object("O", 1) is used without a null test, so this may run only after the
    // property text has loaded, since that text creates O.
    auto property = [](const std::string& n) {
        std::lock_guard guard(zpsim::lock());
        return zw::network().servers.at(0).object("O", 1)->property(n) != nullptr;
    };
    auto volume = [](const std::string& n) {
        std::lock_guard guard(zpsim::lock());
        return zw::fileSystem().servers.at("A").volume(n) != nullptr;
    };
    const Name names[] = {
        {"server", [](const std::string& n) { return "[[server]]\nname = \"" + n + "\"\n"; }, 48,
         "bad.toml:2: server[0].name: longer than 48 characters", server},
        {"object", [](const std::string& n) { return kServer + "[[server.object]]\nname = \"" + n + "\"\ntype = 1\n"; },
         48, "bad.toml:4: server[0].object[0].name: longer than 48 characters", object},
        {"queue",
         [](const std::string& n) { return kServer + "[[server.queue]]\nname = \"" + n + "\"\npath = \"SYS:Q\"\n"; },
         48, "bad.toml:4: server[0].queue[0].name: longer than 48 characters", queue},
        {"property",
         [](const std::string& n) {
             return kServer + "[[server.object]]\nname = \"O\"\ntype = 1\n[[server.object.property]]\nname = \"" + n +
                    "\"\n";
         },
         15, "bad.toml:7: server[0].object[0].property[0].name: longer than 15 characters", property},
        {"volume", [](const std::string& n) { return kServer + "[[server.volume]]\nname = \"" + n + "\"\n"; }, 15,
         "bad.toml:4: server[0].volume[0].name: not a volume name", volume},
    };
    // Characters of two, three and four bytes.
    auto wide = [](size_t characters) { return "\xF0\x9D\x84\x9E\xE2\x82\xAC" + repeat("\xC3\xA9", characters - 2); };
    for (const Name& n : names) {
        SCOPED_TRACE(n.what);
        std::string longest = wide(n.max);
        // One character of four bytes, one of three and the rest of two: 4 + 3 + 2(max - 2) = 2
        // max + 3. That is 99 bytes for 48 characters and 33 for 15.
        ASSERT_EQ(longest.size(), 2 * n.max + 3);
        EXPECT_EQ(refusal(n.text(longest)), "");
        EXPECT_TRUE(n.holds(longest));
        // A refusal keeps the world as it was, so the order matters only for the look-up above,
        // which has to follow the text that loaded.
        EXPECT_EQ(refusal(n.text(wide(n.max + 1))), n.tooLong);
        // 49 plain letters are refused although 99 bytes of wider characters were accepted, which
        // rules out a limit in bytes.
        EXPECT_EQ(refusal(n.text(repeat("N", n.max + 1))), n.tooLong);
    }
    // Entry 1 of the table is the object name, so reordering the table changes what this line
    // tests. Fifty bytes exceed 48 while 25 characters do not.
    EXPECT_EQ(refusal(names[1].text(repeat("\xC3\xA9", 25))), "") << "25 characters in 50 bytes";
}

TEST_F(WorldFileLimits, NulIsRefusedInsideNamesPathsAndSettings) {
    const std::string nul = "A\\u0000B";
    const std::string object = "[[server.object]]\nname = \"U\"\ntype = 1\n";
    const std::string volume = "[[server.volume]]\nname = \"V\"\n";
    struct Case {
        std::string text;
        const char* key;
        unsigned line;
    };
    const Case cases[] = {
        {"[[server]]\nname = \"" + nul + "\"\n", "server[0].name", 2},
        {kServer + "tree = \"" + nul + "\"\n", "server[0].tree", 3},
        {kServer + "like = \"" + nul + "\"\n", "server[0].like", 3},
        {kServer + "address = \"" + nul + "\"\n", "server[0].address", 3},
        {kServer + "[[server.object]]\nname = \"" + nul + "\"\ntype = 1\n", "server[0].object[0].name", 4},
        {kServer + object +
             "[[server.object]]\nname = \"G\"\ntype = 2\n[[server.object.property]]\nname = \"M\"\n"
             "set = true\nmembers = [\"U\", \"" +
             nul + "\"]\n",
         "server[0].object[1].property[0].members", 12},
        {kServer + "[[server.volume]]\nname = \"" + nul + "\"\n", "server[0].volume[0].name", 4},
        {kServer + volume + "[[server.volume.entry]]\npath = \"" + nul + "\"\n", "server[0].volume[0].entry[0].path",
         6},
        {kServer + volume + "[[server.volume.entry]]\npath = \"F\"\ndos_name = \"" + nul + "\"\n",
         "server[0].volume[0].entry[0].dos_name", 7},
        {kServer + "[[server.queue]]\nname = \"Q\"\npath = \"" + nul + "\"\n", "server[0].queue[0].path", 5},
        {kServer + object +
             "[[server.queue]]\nname = \"Q\"\npath = \"SYS:Q\"\n[[server.queue.job]]\nclient = \"U\"\n"
             "description = \"" +
             nul + "\"\n",
         "server[0].queue[0].job[0].description", 11},
        {kServer + "[requester]\nname_context = \"" + nul + "\"\n", "requester.name_context", 4},
        {kServer + "[directory]\n[[directory.object]]\nname = \"" + nul + "\"\nclass = \"User\"\n",
         "directory.object[0].name", 5},
        {kServer + "[directory]\n[[directory.object]]\nname = \"CN=B\"\nclass = \"User\"\nattributes = { Surname = \"" +
             nul + "\" }\n",
         "directory.object[0].attributes.Surname", 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(refusal(c.text), "bad.toml:" + std::to_string(c.line) + ": " + c.key + ": holds a NUL character")
            << c.text;
        // No case in this table loads, so the default world must survive the whole loop without
        // being reset.
        EXPECT_TRUE(defaultWorldStands());
    }
    // A property's value is bytes: a NUL is one of them.
    ASSERT_EQ(refusal(kServer + object + "[[server.object.property]]\nname = \"P\"\nvalue = \"" + nul + "\"\n"), "");
    std::lock_guard guard(zpsim::lock());
    // A reference into the world itself, valid only while the guard above is held.
    const auto& segment = zw::network().servers.at(0).object("U", 1)->property("P")->segments.at(0);
    // The length is given explicitly because building a string from a plain literal would stop at
    // the first NUL. The value has three bytes, so the fourth compared is the zero that follows it
    // in the segment.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(segment.data()), 4), std::string("A\0B\0", 4));
}

// A text of `size` bytes that loads: one server, then a comment to fill it up.
std::string worldOfSize(size_t size) {
    // The server and the "#" take 23 bytes and the final newline one more, so the filler is size -
    // 24 bytes long. A size below 24 would wrap the subtraction.
    std::string text = kServer + "#";
    text += std::string(size - text.size() - 1, 'x');
    return text + "\n";
}

TEST_F(WorldFileLimits, AWorldFileHoldsAtMostEightMebibytes) {
    std::string largest = worldOfSize(8 << 20);
    ASSERT_EQ(largest.size(), 8388608u);
    EXPECT_EQ(refusal(largest), "");
    // The size concerns the file as a whole, so this message has neither a line nor a key.
    EXPECT_EQ(refusal(worldOfSize((8 << 20) + 1)), "bad.toml: too large: 8388609 bytes, at most 8388608");

    // The process id keeps test processes running at the same time from sharing a file.
    std::string path = ::testing::TempDir() + "world_limits_" + std::to_string(::getpid()) + ".toml";
    // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
    // closed before it is loaded. The same holds for the second write, which starts the file
    // afresh.
    std::ofstream(path, std::ios::binary) << largest;
    zpsim::loadWorld(path);
    EXPECT_EQ(zpsim::loadedWorld(), path);
    std::ofstream(path, std::ios::binary) << largest << "\n";
    // The refusal helper loads text, not a path, so the exception is caught here by hand. Getting
    // past the load is the failure.
    try {
        zpsim::loadWorld(path);
        ADD_FAILURE() << "loaded a file of 8 MiB and a byte";
    } catch (const zpsim::WorldFileError& e) {
        EXPECT_EQ(std::string(e.what()), path + ": too large: 8388609 bytes, at most 8388608");
    }
    EXPECT_EQ(zpsim::loadedWorld(), path) << "the world stays as it was";
    std::remove(path.c_str());
}

// A FIFO would block the loader until someone writes to it, a device would never end.
TEST_F(WorldFileLimits, OnlyARegularFileIsRead) {
    std::string fifo = ::testing::TempDir() + "world_limits_fifo_" + std::to_string(::getpid());
    // mkfifo fails when the path exists, so one left by an interrupted run with the same process
    // id is cleared first.
    std::remove(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string directory = ::testing::TempDir() + "world_limits_dir_" + std::to_string(::getpid());
    ASSERT_EQ(::mkdir(directory.c_str(), 0700), 0);
    // Nothing ever writes to the FIFO, so a loader that waited on it would hang the test instead
    // of failing it. /dev/null would simply read as an empty file, so the message shows that the
    // kind of file was refused and not its contents.
    for (const std::string& path : {fifo, directory, std::string("/dev/zero"), std::string("/dev/null")}) {
        try {
            zpsim::loadWorld(path);
            ADD_FAILURE() << "loaded " << path;
        } catch (const zpsim::WorldFileError& e) {
            EXPECT_EQ(std::string(e.what()), path + ": cannot read: not a regular file");
        }
        EXPECT_TRUE(defaultWorldStands());
    }
    std::remove(fifo.c_str());
    ::rmdir(directory.c_str());
}

// Each list a file may give, at its bound and one past it.
TEST_F(WorldFileLimits, ListsAreBoundedWhereTheyStand) {
    // The message at the bound is normally empty. Where the text cannot load for another reason,
    // it shows that the list's length was accepted and a later check spoke.
    struct List {
        const char* what;
        size_t max;
        std::function<std::string(size_t)> text;  // a file listing n
        std::string atMax;                        // the message at max (empty: it loads)
        std::string pastMax;                      // the message at max + 1
    };
    // The helper writes the closing quote itself, so the head must end with an open one: "S" and 0
    // after the server head give name = "S0". The number keeps the names distinct, and appending
    // in place avoids building temporary strings for each of many thousands of items.
    auto numbered = [](std::string_view head, std::string_view name, std::string_view tail, size_t n) {
        std::string out;
        for (size_t i = 0; i < n; ++i) ((((out += head) += name) += std::to_string(i)) += "\"\n") += tail;
        return out;
    };
    const std::string user = "[[server.object]]\nname = \"U\"\ntype = 1\n";
    const std::string volume = "[[server.volume]]\nname = \"V\"\n";
    const std::string entry = "[[server.volume.entry]]\npath = \"F\"\n";
    const std::string arborObject = "[directory]\n[[directory.object]]\nname = \"CN=B\"\nclass = \"User\"\n";
    // Indexes count from 0, so the item past a bound of 64 is number 64, and the line is that of
    // its header. For servers that is 64 × 2 + 1 = 129; for objects 2 + 131072 × 3 + 1 = 393219. A
    // list written on one line is refused under its own key instead, as with members.
    const List lists[] = {
        {"servers", 64, [&](size_t n) { return numbered("[[server]]\nname = \"", "S", "", n); }, "",
         "bad.toml:129: server[64]: more than 64 servers"},
        {"objects", 131072,
         [&](size_t n) { return kServer + numbered("[[server.object]]\nname = \"", "O", "type = 1\n", n); }, "",
         "bad.toml:393219: server[0].object[131072]: more than 131072 objects"},
        {"properties", 64,
         [&](size_t n) { return kServer + user + numbered("[[server.object.property]]\nname = \"", "P", "", n); }, "",
         "bad.toml:134: server[0].object[0].property[64]: more than 64 properties"},
        {"members", 8160,
         [&](size_t n) {
             // The same member is repeated, since only the length matters here. TOML allows the
             // trailing comma in an array.
             std::string members = "members = [";
             for (size_t i = 0; i < n; ++i) members += "\"U\",";
             return kServer + user +
                    "[[server.object]]\nname = \"G\"\ntype = 2\n[[server.object.property]]\n"
                    "name = \"M\"\nset = true\n" +
                    members + "]\n";
         },
         "", "bad.toml:12: server[0].object[1].property[0].members: more than 8160 members"},
        {"volumes", 256, [&](size_t n) { return kServer + numbered("[[server.volume]]\nname = \"", "V", "", n); }, "",
         "bad.toml:515: server[0].volume[256]: more than 256 volumes"},
        {"entries", 131072,
         [&](size_t n) { return kServer + volume + numbered("[[server.volume.entry]]\npath = \"", "F", "", n); }, "",
         "bad.toml:262149: server[0].volume[0].entry[131072]: more than 131072 entries"},
        {"entries a path makes", 131072,
         [&](size_t n) {
             // A single path creates its missing directories too: n - 1 of them plus the file make
             // n entries, so the volume's bound can be passed by one entry in the file.
             return kServer + volume + "[[server.volume.entry]]\npath = \"" + repeat("d/", n - 1) + "f\"\n";
         },
         "", "bad.toml:6: server[0].volume[0].entry[0].path: more than 131072 entries on V"},
        {"deleted files", 1024,
         [&](size_t n) {
             return kServer + volume + numbered("[[server.volume.deleted]]\nname = \"", "D", "deleted_by = \"A\"\n", n);
         },
         "", "bad.toml:3077: server[0].volume[0].deleted[1024]: more than 1024 deleted files"},
        {"trustees", 64,
         [&](size_t n) {
             // No object A is written in the text; the name refers to the server's own object,
             // which exists without being listed.
             std::string trustees = "trustee = [";
             for (size_t i = 0; i < n; ++i) trustees += "{ object = \"A\", rights = 1 },";
             return kServer + volume + entry + trustees + "]\n";
         },
         "", "bad.toml:7: server[0].volume[0].entry[0].trustee[64]: more than 64 trustees"},
        {"queues", 64,
         [&](size_t n) { return kServer + numbered("[[server.queue]]\nname = \"", "Q", "path = \"SYS:Q\"\n", n); }, "",
         "bad.toml:195: server[0].queue[64]: more than 64 queues"},
        {"jobs", 250,
         [&](size_t n) {
             return kServer + user + "[[server.queue]]\nname = \"Q\"\npath = \"SYS:Q\"\n" +
                    repeat("[[server.queue.job]]\nclient = \"U\"\n", n);
         },
         "", "bad.toml:509: server[0].queue[0].job[250]: more than 250 jobs"},
        {"directory objects", 131072,
         [&](size_t n) {
             return kServer + "[directory]\n" +
                    numbered("[[directory.object]]\nname = \"", "CN=O", "class = \"User\"\n", n);
         },
         "", "bad.toml:393220: directory.object[131072]: more than 131072 objects"},
        {"attributes", 256,
         [&](size_t n) {
             // An inline table may not end in a comma, so Z closes it and the text holds n + 1
             // attributes. The names are not in the schema, so even the text at the bound is
             // refused, but past the bound the count is reported first.
             std::string attributes = "attributes = { ";
             for (size_t i = 0; i < n; ++i) attributes += "K" + std::to_string(i) + " = 1, ";
             return kServer + arborObject + attributes + "Z = 1 }\n";
         },
         "bad.toml:7: directory.object[0].attributes.K0: no attribute of that name in the schema",
         "bad.toml:7: directory.object[0].attributes: more than 256 attributes"},
        {"values", 256,
         [&](size_t n) {
             std::string values = "attributes = { \"Telephone Number\" = [";
             for (size_t i = 0; i < n; ++i) values += "\"" + std::to_string(i) + "\", ";
             return kServer + arborObject + values + "] }\n";
         },
         "", "bad.toml:7: directory.object[0].attributes.Telephone Number: more than 256 values"},
    };
    for (const List& list : lists) {
        SCOPED_TRACE(list.what);
        // For attributes this asks for 255, which makes 256 with Z; the next request then makes
        // 257. Comparing with a std::string compares the contents and not the pointers.
        size_t atMax = list.what == std::string("attributes") ? list.max - 1 : list.max;  // Z is one more
        EXPECT_EQ(refusal(list.text(atMax)), list.atMax);
        // The text at the bound has usually loaded, so the default world is restored before the
        // check that the next refusal leaves it alone.
        zpsim::useDefaultWorld();
        EXPECT_EQ(refusal(list.text(atMax + 1)), list.pastMax);
        EXPECT_TRUE(defaultWorldStands());
    }
}

// What the world holds, the copies of servers `like` another included.
TEST_F(WorldFileLimits, TheWholeWorldIsBoundedWithTheCopiesOfLikeServers) {
    // A with 65,535 objects and its own: 65,536 on each of four servers is 262,144.
    auto objects = [](size_t extra) {
        // The extra object comes after D's header and so belongs to D. D's own object is counted
        // last, so the total passes the bound at D's name: 2 + 65535 × 3 lines for A, six for B
        // and C, then D's second line, 196615.
        std::string text = kServer;
        for (size_t i = 0; i < 65535; ++i)
            text += "[[server.object]]\nname = \"O" + std::to_string(i) + "\"\ntype = 1\n";
        for (const char* name : {"B", "C", "D"})
            text += "[[server]]\nname = \"" + std::string(name) + "\"\nlike = \"A\"\n";
        for (size_t i = 0; i < extra; ++i) text += "[[server.object]]\nname = \"X\"\ntype = 1\n";
        return text;
    };
    EXPECT_EQ(refusal(objects(0)), "");
    EXPECT_EQ(refusal(objects(1)), "bad.toml:196615: server[3].name: the world holds more than 262144 bindery objects")
        << "D's own object is the one too many";

    // Four volumes of 8,192 entries on A, copied to B, C and D: 131,072.
    auto entries = [](size_t extra) {
        // Each path makes 8,191 directories and one file, 8,192 entries, so a server has 32,768.
        // The extra item is a deleted file, which counts towards the same total. Its volume is
        // volume[0] in the message although D also has four copied ones, because the index follows
        // what D's part of the file lists.
        std::string text = kServer;
        for (int v = 0; v < 4; ++v)
            text += "[[server.volume]]\nname = \"V" + std::to_string(v) + "\"\n[[server.volume.entry]]\npath = \"" +
                    repeat("d/", 8191) + "f\"\n";
        for (const char* name : {"B", "C", "D"})
            text += "[[server]]\nname = \"" + std::string(name) + "\"\nlike = \"A\"\n";
        for (size_t i = 0; i < extra; ++i)
            text += "[[server.volume]]\nname = \"W\"\n[[server.volume.deleted]]\nname = \"F\"\ndeleted_by = \"D\"\n";
        return text;
    };
    EXPECT_EQ(refusal(entries(0)), "");
    EXPECT_EQ(refusal(entries(1)),
              "bad.toml:30: server[3].volume[0].deleted[0]: the world holds more than 131072 volume entries and "
              "deleted files");

    // 1,024 segments of property values on A (four of 255 and one of 4), copied to 63 more servers:
    // 65,536. One segment more on A, and the 63rd copy is one too many.
    auto segments = [](size_t lastValueSegments) {
        // A segment holds 128 bytes, so 255 × 128 characters fill 255 of them. With a last value
        // of 5 segments each server has 1,025: 63 servers hold 64,575, and the copy for server[63]
        // brings the total to 65,600. The error is therefore reported at that server's like key.
        std::string text = kServer + "[[server.object]]\nname = \"U\"\ntype = 1\n";
        for (int p = 0; p < 5; ++p)
            text += "[[server.object.property]]\nname = \"P" + std::to_string(p) + "\"\nvalue = \"" +
                    std::string((p < 4 ? 255 : lastValueSegments) * 128, 'v') + "\"\n";
        for (int s = 1; s < 64; ++s) text += "[[server]]\nname = \"S" + std::to_string(s) + "\"\nlike = \"A\"\n";
        return text;
    };
    EXPECT_EQ(refusal(segments(4)), "");
    // The text just before this loaded, so without the reset the last check would look for the
    // default world in vain.
    zpsim::useDefaultWorld();
    EXPECT_EQ(refusal(segments(5)), "bad.toml:209: server[63].like: the world holds more than 65536 property segments");
    EXPECT_TRUE(defaultWorldStands());
}

// A path may nest directories as deep as a volume holds entries; what walks below a directory
// goes down that far without running out of stack.
TEST_F(WorldFileLimits, TheDeepestPathIsWalkedWithoutRecursion) {
    // 131,071 directories and one file are exactly the 131,072 entries a volume may hold, so this
    // is the deepest tree the loader accepts. The object is there for the login below.
    const std::string text = kServer + "[[server.object]]\nname = \"SUPERVISOR\"\ntype = 1\nid = 1\nsecurity = 0x33\n" +
                             "[[server.volume]]\nname = \"V\"\n[[server.volume.entry]]\npath = \"" +
                             repeat("d/", 131071) + "f\"\nsize = 4097\n";
    ASSERT_EQ(refusal(text), "");
    ZPCONN conn = 0;
    // The calls build on one another: the connection is needed to log in, and the handle to set
    // and read the limit. Each is an ASSERT, so a failure stops the test before an unset value is
    // used.
    ASSERT_EQ(ZPCOpenConnByName(0, "A", 0, 0, 0, &conn), 0);
    ASSERT_EQ(ZPLoginToFileServer(conn, "SUPERVISOR", 1, ""), 0);
    ZPDIRHANDLE root = 0;
    ASSERT_EQ(ZPAllocTempNSDirHandle(conn, 0, "V:", 0, &root, 0), 0);
    // The limit on the root gives the list its single entry; filling in that entry's usage means
    // reaching the file at the bottom of the tree.
    ASSERT_EQ(ZPSetDirSpaceLimit(conn, root, 100), 0);
    ZPDirSpaceLimitList list{};
    ASSERT_EQ(ZPGetDirSpaceLimitList(conn, root, &list), 0);
    ASSERT_EQ(list.count, 1);
    // EXPECT_EQ takes its arguments by reference, and a reference cannot be bound to a packed
    // member, so the value is copied out first.
    const uint32_t current = list.entries[0].current;  // a packed member, read by value
    // 4,097 bytes are one more than a block, so they round up to 2. The directories on the way add
    // nothing to the figure.
    EXPECT_EQ(current, 2u) << "the file's 4,097 bytes in blocks of 4,096, 131,071 levels down";
}

}  // namespace
