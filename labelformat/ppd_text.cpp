#include "ppd_text.h"

#include <cstdio>

#include "label_id.h"

namespace {

// Decodes one UTF-8 sequence at text[pos]; -1 when it is not well-formed.
long NextCodePoint(std::string_view text, std::size_t& pos) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(pos);
  int more;
  long cp;
  long minimum;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    more = 1, cp = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    more = 2, cp = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    more = 3, cp = lead & 0x07, minimum = 0x10000;
  } else {
    return -1;
  }
  if (pos + more >= text.size())
    return -1;
  for (int i = 1; i <= more; ++i) {
    if ((byte(pos + i) & 0xC0) != 0x80)
      return -1;
    cp = (cp << 6) | (byte(pos + i) & 0x3F);
  }
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    return -1;
  pos += more + 1;
  return cp;
}

}  // namespace

bool NameToPpdCharset(std::string_view name, std::string_view languageEncoding, std::string& bytes,
                      std::string& error) {
  bytes.clear();
  if (name.empty()) {
    error = "the name is empty";
    return false;
  }
  if (name.size() > kMaxTranslationBytes) {
    error = "the name is longer than the " + std::to_string(kMaxTranslationBytes) +
            " bytes that a PPD translation string holds";
    return false;
  }
  for (char c : name) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
      error = "the name holds a control character, which a PPD translation string cannot hold";
      return false;
    }
    if (c == ':') {
      error = "the name holds a ':', which a PPD translation string cannot hold";
      return false;
    }
  }
  bool latin1 = languageEncoding == "ISOLatin1";
  if (!latin1 && languageEncoding != "UTF-8") {
    for (char c : name) {
      if (static_cast<unsigned char>(c) >= 0x80) {
        error = "the name holds non-ASCII characters and the PPD's encoding is " +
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
      error = "the name is not valid UTF-8";
      return false;
    }
    if (!latin1) {
      bytes.append(name.substr(start, pos - start));
    } else if (cp > 0xFF) {
      error = "the name holds characters that the PPD's ISOLatin1 encoding cannot show";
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
