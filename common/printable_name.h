// A name the tools were given or read (a label format's, a queue's, a file's), made fit for a
// message on a terminal: a name from a hostile document or command line must not move the
// cursor, retitle the window or hide what follows it, nor fill the screen.
#pragma once

#include <string>
#include <string_view>

// The longest name a message shows whole, in characters; a longer one is cut and ends in "...".
inline constexpr std::size_t kPrintableNameLength = 128;
// The same for a path, which the system lets be as long as this.
inline constexpr std::size_t kPrintablePathLength = 4096;

// `name` with every control character (C0, DEL, C1), every character that reorders or hides
// text (bidirectional controls, line and paragraph separators) and every byte that is no UTF-8
// written as \xNN or \u{NNNN}, and a backslash as \\, so that each shown name stands for one
// name only (hexadecimal digits in lower case); cut after `longest` characters.
std::string PrintableName(std::string_view name, std::size_t longest = kPrintableNameLength);
