// What a world file's text must be before the TOML parser reads it: the parser recurses once per
// level of nesting and handles a non-ASCII character outside a string with undefined behaviour,
// so both are refused here first.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zpsim::world {

// The most a world file may hold, in bytes.
inline constexpr size_t kMaxWorldFileBytes = size_t{8} << 20;

// The deepest a value may sit: the segments of its table header and of its dotted key, and one
// level for each array or inline table around it.
inline constexpr unsigned kMaxWorldNesting = 32;

// Throws WorldFileError ("FILE:LINE: KEY: what is wrong") for text that is not UTF-8, nests deeper
// than kMaxWorldNesting, holds a character other than ASCII outside strings and comments, or
// one right after a line-ending backslash.
void checkWorldText(std::string_view text, const std::string& file);

// Whether the bytes are UTF-8 text (what a world file's string can hold).
bool isUtf8(std::string_view text);

// Reads a world file's text as loadWorldText does, throwing what it throws, without using it.
// The caller does not hold the world's lock.
void checkWorld(const std::string& text, const std::string& file);

// Throws WorldFileError "FILE:LINE: KEY: MESSAGE" ("FILE: KEY: MESSAGE" for line 0), on one line: a
// control character from the file or its name is shown as \xNN.
[[noreturn]] void refuse(const std::string& file, unsigned line, std::string_view key, std::string_view message);

}  // namespace zpsim::world
