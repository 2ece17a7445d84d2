#include "printable_name.h"

#include <gtest/gtest.h>

namespace {

TEST(PrintableName, EscapesWhatATerminalActsOnAndCutsLongNames) {
  const std::string e = "\xC3\xA9";  // é, two bytes, one character
  struct Case {
    std::string name;
    std::string shown;
  } cases[] = {
      {"Shelf labels", "Shelf labels"},
      {"Caf" + e, "Caf" + e},
      {"\x1B]0;owned\x07", "\\x1b]0;owned\\x07"},
      {"a\nb\r\t", "a\\x0ab\\x0d\\x09"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"del\x7F", "del\\x7f"},
      {"c1\xC2\x9B"
       "31m",
       "c1\\x9b31m"},                               // the one-character CSI
      {"bad\xFF\xC3", "bad\\xff\\xc3"},             // no UTF-8: each byte alone
      {"\xE2\x80\xAEtxt.exe", "\\u{202e}txt.exe"},  // right-to-left override
      {"a\\x41", "a\\\\x41"},                       // a backslash shows as two
      {std::string(128, 'x'), std::string(128, 'x')},
      {std::string(129, 'x'), std::string(128, 'x') + "..."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PrintableName(c.name), c.shown) << c.name;
  std::string accents;
  for (int i = 0; i < 130; ++i)
    accents += e;
  EXPECT_EQ(PrintableName(accents), accents.substr(0, 128 * e.size()) + "...");
}

TEST(PrintableName, OnlyPrintableAsciiWithoutABackslashIsShownAsItIs) {
  for (int c = 0; c < 256; ++c) {
    const std::string name = "a" + std::string(1, static_cast<char>(c)) + "b";
    EXPECT_EQ(ShownAsItIs(name), c >= 0x20 && c < 0x7F && c != '\\') << c;
  }
  EXPECT_TRUE(ShownAsItIs(std::string(128, 'x')));
  EXPECT_FALSE(ShownAsItIs(std::string(129, 'x')));
  EXPECT_TRUE(ShownAsItIs(""));
}

}  // namespace
