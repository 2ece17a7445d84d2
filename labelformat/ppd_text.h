// Label format names as they stand in a PPD file. A name becomes the translation string of its
// page size: bytes that a translation string cannot hold literally (a '<', and every byte above
// 0x7F) are written as a hexadecimal substring "<..>", the PPD's own escape. Names arrive as
// UTF-8; in a PPD whose *LanguageEncoding is ISOLatin1 (the default) a name is first converted
// to Latin-1, so that CUPS shows the same characters, and a name with characters beyond Latin-1
// is refused. A ':' or a control character can never stand in a translation string: refused.
// CUPS keeps at most 80 bytes of a translation string, so a longer name is refused as well.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "label_id.h"

inline constexpr std::size_t kMaxTranslationBytes = 80;

// Whether every queue's PPD can hold the name as a translation string, whatever its encoding:
// not empty, at most kMaxTranslationBytes, no control character and no ':', valid UTF-8. False
// with the reason in *err.
bool FitsEveryQueue(std::string_view name, std::string* err);

// The name's bytes in the PPD's character set. False, with a reason in *err, when the name
// cannot be a translation string of such a PPD.
bool NameToPpdCharset(std::string_view name, std::string_view languageEncoding, std::string& bytes,
                      std::string* err);

std::string EncodeTranslation(std::string_view bytes);
// Undoes the hex substrings; a substring with a stray character or no closing '>' is kept as
// it stands, so that only a name written by EncodeTranslation can match.
std::string DecodeTranslation(std::string_view text);
