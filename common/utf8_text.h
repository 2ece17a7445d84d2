// Reading UTF-8 text one character at a time, for the places that must tell well-formed text
// from other bytes: a PPD's translation strings, the drawing of a label format, and the columns
// that a table aligns by what a terminal shows.
#pragma once

#include <cstddef>
#include <string_view>

// Decodes the UTF-8 sequence at text[pos] and moves pos past it. Returns the code point, or -1
// (pos unchanged) when the bytes there are no well-formed sequence: a stray continuation byte,
// a sequence cut short, an overlong form, a surrogate or a value past U+10FFFF.
long NextCodePoint(std::string_view text, std::size_t& pos);

// The columns a terminal gives `text`: two for a wide or full-width character (CJK, Hangul,
// emoji), none for a combining mark, a zero-width character or a control, one for any other
// character and for each byte that is no well-formed sequence (which a terminal shows as one
// replacement character).
std::size_t DisplayWidth(std::string_view text);
