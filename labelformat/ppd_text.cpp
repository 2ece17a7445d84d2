#include "ppd_text.h"

#include <cstdio>

#include "label_id.h"
#include "utf8_text.h"

namespace {

// What no translation string holds, in any encoding.
bool FitsTranslation(std::string_view name, std::string* err) {
  if (name.empty()) {
    *err = "the name is empty";
    return false;
  }
  if (name.size() > kMaxTranslationBytes) {
    *err = "the name is longer than the " + std::to_string(kMaxTranslationBytes) +
           " bytes that a PPD translation string holds";
    return false;
  }
  for (char c : name) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
      *err = "the name holds a control character, which a PPD translation string cannot hold";
      return false;
    }
    if (c == ':') {
      *err = "the name holds a ':', which a PPD translation string cannot hold";
      return false;
    }
  }
  return true;
}

}  // namespace

bool FitsEveryQueue(std::string_view name, std::string* err) {
  if (!FitsTranslation(name, err))
    return false;
  for (std::size_t pos = 0; pos < name.size();) {
    if (NextCodePoint(name, pos) < 0) {
      *err = "the name is not valid UTF-8";
      return false;
    }
  }
  return true;
}

bool NameToPpdCharset(std::string_view name, std::string_view languageEncoding, std::string& bytes,
                      std::string* err) {
  bytes.clear();
  if (!FitsTranslation(name, err))
    return false;
  bool latin1 = languageEncoding == "ISOLatin1";
  if (!latin1 && languageEncoding != "UTF-8") {
    for (char c : name) {
      if (static_cast<unsigned char>(c) >= 0x80) {
        *err = "the name holds non-ASCII characters and the PPD's encoding is " +
               std::string(languageEncoding);
        return false;
      }
    }
    bytes = std::string(name);
    return true;
  }
  for (std::size_t pos = 0; pos < name.size();) {
    std::size_t start = pos;
    long cp = NextCodePoint(name, pos);
    if (cp < 0) {
      *err = "the name is not valid UTF-8";
      return false;
    }
    if (!latin1) {
      bytes.append(name.substr(start, pos - start));
    } else if (cp > 0xFF) {
      *err = "the name holds characters that the PPD's ISOLatin1 encoding cannot show";
      return false;
    } else {
      bytes.push_back(static_cast<char>(cp));
    }
  }
  return true;
}

std::string EncodeTranslation(std::string_view bytes) {
  std::string text;
  bool inHex = false;
  for (char c : bytes) {
    unsigned char u = static_cast<unsigned char>(c);
    // A literal '<' would read back as the start of a substring; a '>' outside one is plain text.
    // Neighbouring escapes share one pair of brackets, so "<<" becomes "<3C3C>".
    bool escape = c == '<' || u >= 0x80;
    if (escape && !inHex)
      text += '<';
    if (!escape && inHex)
      text += '>';
    inHex = escape;
    if (escape) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02X", u);
      text += hex;
    } else {
      text += c;
    }
  }
  if (inHex)
    text += '>';
  return text;
}

std::string DecodeTranslation(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '<') {
      bytes += text[i];
      continue;
    }
    std::size_t close = text.find('>', i);
    if (close == std::string_view::npos) {
      bytes.append(text.substr(i));
      break;
    }
    std::string_view hex = text.substr(i + 1, close - i - 1);
    std::string decoded;
    // Two digits make a byte, so an odd count is malformed; an empty "<>" is valid and gives
    // nothing.
    bool valid = hex.size() % 2 == 0;
    for (std::size_t k = 0; valid && k < hex.size(); k += 2) {
      int value = ParseHex(hex.substr(k, 2));
      valid = value >= 0;
      if (valid)
        decoded += static_cast<char>(value);
    }
    bytes.append(valid ? decoded : std::string(text.substr(i, close - i + 1)));
    i = close;
  }
  return bytes;
}
