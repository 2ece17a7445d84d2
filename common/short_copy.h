// Copies of short texts (a tape's name: at most 32 bytes) as one or two pairs of word moves that
// may overlap, where a call to memcpy with a length unknown in advance would cost more than the
// copy: the tape list and the usage listing copy a name for every label format.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

inline void CopyShort(void* destination, std::string_view text) {
  auto* to = static_cast<unsigned char*>(destination);
  const char* from = text.data();
  std::size_t size = text.size();
  if (size > 32) {
    memcpy(to, from, size);
  } else if (size >= 16) {
    unsigned char words[32];
    memcpy(words, from, 16);
    memcpy(words + 16, from + size - 16, 16);
    memcpy(to, words, 16);
    memcpy(to + size - 16, words + 16, 16);
  } else if (size >= 8) {
    std::uint64_t first;
    std::uint64_t last;
    memcpy(&first, from, 8);
    memcpy(&last, from + size - 8, 8);
    memcpy(to, &first, 8);
    memcpy(to + size - 8, &last, 8);
  } else {
    for (std::size_t i = 0; i < size; ++i)
      to[i] = static_cast<unsigned char>(from[i]);
  }
}
