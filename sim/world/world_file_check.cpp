// A pass over a world file's text before the TOML parser sees it: strings and comments are
// stepped over, keys counted by their segments, arrays and inline tables by their brackets.
// It follows TOML only as far as nesting goes; whatever else is wrong is left to the parser.
#include "world_file_check.h"

#include <algorithm>
#include <cstdio>

#include "zpsim.h"

namespace zpsim::world {
namespace {

constexpr size_t kNone = std::string_view::npos;
constexpr size_t kKeyShown = 64;  // bytes of a key shown in a message

// The length of the UTF-8 sequence at `at`, or 0 when it is not one (cut short, overlong, a
// surrogate, beyond U+10FFFF).
size_t utf8Length(std::string_view text, size_t at) {
    auto byte = [&](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    unsigned lead = byte(at);
    if (lead < 0x80) return 1;
    size_t n = 0;
    unsigned low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) n = 2;
    else if (lead == 0xE0) n = 3, low = 0xA0;
    else if (lead == 0xED) n = 3, high = 0x9F;
    else if (lead >= 0xE1 && lead <= 0xEF) n = 3;
    else if (lead == 0xF0) n = 4, low = 0x90;
    else if (lead >= 0xF1 && lead <= 0xF3) n = 4;
    else if (lead == 0xF4) n = 4, high = 0x8F;
    else return 0;
    for (size_t i = 1; i < n; ++i) {
        unsigned b = byte(at + i);
        if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF)) return 0;
    }
    return n;
}

bool bareKeyCharacter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool structural(char c) { return c == '[' || c == ']' || c == '{' || c == '}' || c == ','; }

bool valueEnd(char c) { return blank(c) || c == ']' || c == '}' || c == ',' || c == '#'; }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

class Scanner {
public:
    Scanner(std::string_view text, const std::string& file) : text_(text), file_(file) {}

    void run() {
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") at_ = 3;  // a byte order mark
        frames_[0] = {Kind::Top, 0};
        while (at_ < text_.size()) step();
    }

private:
    enum class Kind { Top, Array, Inline };
    // A table (the top level, an inline table) or an array being read, and its depth.
    struct Frame {
        Kind kind;
        unsigned depth;
    };

    [[noreturn]] void fail(const std::string& message) const {
        std::string key = std::string(trimmed(header_));
        if (keyStart_ != kNone) {
            size_t end =
                keyEnd_ != kNone ? keyEnd_ : std::min(text_.size(), at_ + std::max<size_t>(1, utf8Length(text_, at_)));
            std::string_view name = trimmed(text_.substr(keyStart_, end - keyStart_));
            if (!key.empty() && !name.empty()) key += ".";
            key += name;
        }
        if (key.size() > kKeyShown) {
            size_t cut = kKeyShown;
            while (cut > 0 && (static_cast<unsigned char>(key[cut]) & 0xC0) == 0x80) --cut;  // a whole character
            while (cut > 0 && key[cut - 1] == '.') --cut;
            key = key.substr(0, cut) + "...";
        }
        refuse(file_, line_, key, message);
    }

    void deeper(unsigned depth) const {
        if (depth > kMaxWorldNesting) fail("nested deeper than " + std::to_string(kMaxWorldNesting) + " levels");
    }

    // Steps over one character of a string or comment.
    void character() {
        size_t n = utf8Length(text_, at_);
        if (n == 0) fail("not UTF-8");
        if (text_[at_] == '\n') ++line_;
        at_ += n;
    }

    // A character where only ASCII can stand.
    void outsideStrings() const {
        if (utf8Length(text_, at_) == 0) fail("not UTF-8");
        fail("a character other than ASCII outside a string (a key holding one goes in quotes)");
    }

    void comment() {
        while (at_ < text_.size() && text_[at_] != '\n') character();
    }

    // What follows a backslash in a basic string: a quote or backslash stepped over (it ends
    // nothing), a character beyond ASCII refused (no escape starts with one, and the parser
    // classifies it with its incomplete table of white space).
    void escaped() {
        if (at_ >= text_.size()) return;
        if (static_cast<unsigned char>(text_[at_]) >= 0x80)
            fail("a character other than ASCII right after a backslash");
        if (text_[at_] == '"' || text_[at_] == '\\') ++at_;
    }

    // A string from its opening quote; an unterminated one ends at the line (or the file) and is
    // left to the parser.
    void string() {
        char quote = text_[at_];
        std::string_view triple = quote == '"' ? "\"\"\"" : "'''";
        if (text_.substr(at_, 3) != triple) {
            for (++at_; at_ < text_.size() && text_[at_] != '\n';) {
                if (text_[at_] == quote) {
                    ++at_;
                    return;
                }
                if (quote == '"' && text_[at_] == '\\') {
                    ++at_;
                    escaped();
                    continue;
                }
                character();
            }
            return;
        }
        at_ += 3;
        while (at_ < text_.size()) {
            if (text_.substr(at_, 3) == triple) {
                at_ += 3;
                for (int extra = 0; extra < 2 && at_ < text_.size() && text_[at_] == quote; ++extra) ++at_;  // content
                return;
            }
            if (quote == '"' && text_[at_] == '\\') {
                ++at_;
                if (at_ < text_.size() && blank(text_[at_])) {
                    // A line-ending backslash: the parser classifies what follows the white space
                    // with a table that is not defined for every character beyond ASCII.
                    while (at_ < text_.size() && blank(text_[at_])) character();
                    if (at_ < text_.size() && static_cast<unsigned char>(text_[at_]) >= 0x80)
                        fail("a character other than ASCII right after a line-ending backslash");
                    continue;
                }
                escaped();
                continue;
            }
            character();
        }
    }

    // A key segment just read: its depth is the table's plus the segments so far.
    void segment() {
        ++segments_;
        deeper(frames_[top_].depth + segments_);
    }

    // [a.b.c] or [[a.b.c]]: the top level's depth from then on.
    void header() {
        keyStart_ = keyEnd_ = kNone;
        header_ = {};
        at_ += text_.substr(at_, 2) == "[[" ? 2 : 1;
        size_t start = at_;
        frames_[0].depth = 0;
        segments_ = 0;
        while (at_ < text_.size()) {
            unsigned char c = static_cast<unsigned char>(text_[at_]);
            if (c == ' ' || c == '\t' || c == '.') {
                ++at_;
            } else if (c == '"' || c == '\'') {
                string();
                header_ = text_.substr(start, at_ - start);
                segment();
            } else if (bareKeyCharacter(c)) {
                while (at_ < text_.size() && bareKeyCharacter(static_cast<unsigned char>(text_[at_]))) ++at_;
                header_ = text_.substr(start, at_ - start);
                segment();
            } else if (c >= 0x80) {
                header_ = text_.substr(start, at_ + utf8Length(text_, at_) - start);
                outsideStrings();
            } else {
                break;
            }
        }
        header_ = trimmed(text_.substr(start, at_ - start));
        frames_[0].depth = segments_;
        segments_ = 0;
        expectKey_ = false;  // the rest of the line is a comment, or wrong
    }

    void push(Kind kind, unsigned depth) {
        deeper(depth);
        frames_[++top_] = {kind, depth};
        expectKey_ = kind == Kind::Inline;
        segments_ = 0;
    }

    void pop() {
        --top_;
        expectKey_ = false;  // the container was a value
        segments_ = 0;
    }

    void step() {
        unsigned char c = static_cast<unsigned char>(text_[at_]);
        Frame& frame = frames_[top_];
        if (c == '\n') {
            ++line_;
            ++at_;
            if (top_ == 0) {
                expectKey_ = true;
                segments_ = 0;
                keyStart_ = keyEnd_ = kNone;
            }
            return;
        }
        if (c == ' ' || c == '\t' || c == '\r') {
            ++at_;
            return;
        }
        if (c == '#') return comment();
        bool topKey = top_ == 0 && expectKey_;
        if (topKey && keyStart_ == kNone && c != '[') keyStart_ = at_;
        if (c >= 0x80) outsideStrings();
        if (c == '"' || c == '\'') {
            string();
            if (expectKey_) segment();
            return;
        }
        if (expectKey_) {
            if (c == '[' && top_ == 0 && segments_ == 0) return header();
            ++at_;
            if (bareKeyCharacter(c)) {
                while (at_ < text_.size() && bareKeyCharacter(static_cast<unsigned char>(text_[at_]))) ++at_;
                segment();
            } else if (c == '=') {
                if (topKey) keyEnd_ = at_ - 1;
                value_ = frame.depth + segments_;
                expectKey_ = false;
                segments_ = 0;
            } else if (c == '}' && frame.kind == Kind::Inline) {
                pop();
            }
            return;
        }
        if (!structural(c)) {
            // A number, boolean or date: the parser reads it to a value's end (white space, a
            // comma, a closing bracket or brace, a comment), a quote or an opening bracket included.
            while (at_ < text_.size() && !valueEnd(text_[at_])) {
                if (static_cast<unsigned char>(text_[at_]) >= 0x80) outsideStrings();
                ++at_;
            }
            return;
        }
        ++at_;
        // A container, its end, or a comma; every container is at least one level below its parent.
        unsigned depth = frame.kind == Kind::Array ? frame.depth + 1 : std::max(value_, frame.depth + 1);
        if (c == '[') {
            push(Kind::Array, depth);
        } else if (c == '{') {
            push(Kind::Inline, depth);
        } else if ((c == ']' && frame.kind == Kind::Array) || (c == '}' && frame.kind == Kind::Inline)) {
            pop();
        } else if (c == ',' && frame.kind == Kind::Inline) {
            expectKey_ = true;
            segments_ = 0;
        }
    }

    std::string_view text_;
    const std::string& file_;
    size_t at_ = 0;
    unsigned line_ = 1;
    Frame frames_[kMaxWorldNesting + 1] = {};
    size_t top_ = 0;                            // frames_[0] is the top level, at the depth of its header
    bool expectKey_ = true;                     // a key is read next (else a value, or what follows one)
    unsigned segments_ = 0;                     // of the key being read
    unsigned value_ = 0;                        // the depth of the value after the last '='
    std::string_view header_;                   // the last table header, for messages
    size_t keyStart_ = kNone, keyEnd_ = kNone;  // the top-level key being read, for messages
};

}  // namespace

void checkWorldText(std::string_view text, const std::string& file) { Scanner(text, file).run(); }

bool isUtf8(std::string_view text) {
    for (size_t at = 0, n = 0; at < text.size(); at += n)
        if ((n = utf8Length(text, at)) == 0) return false;
    return true;
}

namespace {

// Control characters as \xNN; with `utf8`, every byte that does not begin a whole UTF-8
// character too (a message is text, whatever bytes the file held).
void appendShown(std::string& out, std::string_view text, bool utf8) {
    for (size_t at = 0; at < text.size();) {
        auto c = static_cast<unsigned char>(text[at]);
        size_t n = c < 0x80 || !utf8 ? 1 : utf8Length(text, at);
        if (n > 1 || (n == 1 && c >= 0x20 && c != 0x7F)) {
            out.append(text.substr(at, n));
            at += n;
            continue;
        }
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
        out += escaped;
        ++at;
    }
}

}  // namespace

void refuse(const std::string& file, unsigned line, std::string_view key, std::string_view message) {
    std::string shown;
    appendShown(shown, file, false);  // a file name is bytes in the platform's encoding
    shown += ":";
    if (line != 0) shown += std::to_string(line) + ":";
    shown += " ";
    if (!key.empty()) {
        appendShown(shown, key, true);
        shown += ": ";
    }
    appendShown(shown, message, true);
    throw WorldFileError(shown);
}

}  // namespace zpsim::world
