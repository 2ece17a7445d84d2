#include "ppd_text.h"

#include <gtest/gtest.h>

namespace {

TEST(PpdText, LabelIdShape) {
  EXPECT_TRUE(IsLabelId("VnL0C6401A3F1B2"));
  // In turn: a digit short, a character too many, a lower-case digit, a lower-case prefix, a G
  // among the digits, an ordinary size name and nothing.
  for (const char* bad : {"VnL0C6401A3F1B", "VnL0C6401A3F1B2X", "VnL0c6401A3F1B2",
                          "vnL0C6401A3F1B2", "VnL0C6401A3F1G2", "62x100mm", ""}) {
    EXPECT_FALSE(IsLabelId(bad)) << bad;
  }
}

TEST(PpdText, EncodesWhatATranslationCannotHoldAndDecodesItBack) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  // Each row is run both ways. In "a<b>c" the plain '>' after the substring must survive decoding,
  // and in the last row the 't' splits the escaped bytes into two substrings.
  for (const Case& c :
       {Case{"Shelf labels", "Shelf labels"}, Case{"say \"hi\" 'x'", "say \"hi\" 'x'"},
        Case{"a<b>c", "a<3C>b>c"}, Case{"<<", "<3C3C>"}, Case{"Caf\xE9", "Caf<E9>"},
        Case{"\xC3\xA9t\xC3\xA9", "<C3A9>t<C3A9>"}}) {
    EXPECT_EQ(EncodeTranslation(c.bytes), c.text);
    EXPECT_EQ(DecodeTranslation(c.text), c.bytes);
  }
}

// An odd number of digits, digits that are not hexadecimal, and a substring never closed, though
// its 41 would be an 'A'.
TEST(PpdText, MalformedHexSubstringsStayAsTheyStand) {
  EXPECT_EQ(DecodeTranslation("a<3>b"), "a<3>b");
  EXPECT_EQ(DecodeTranslation("a<zz>b"), "a<zz>b");
  EXPECT_EQ(DecodeTranslation("a<41"), "a<41");
}

TEST(PpdText, NameInThePpdsCharacterSet) {
  struct Case {
    const char* name;
    const char* encoding;
    bool ok;
    std::string bytes;
  };
  for (const Case& c : {
           Case{"Shelf \"big\"", "ISOLatin1", true, "Shelf \"big\""},
           Case{"Caf\xC3\xA9", "ISOLatin1", true, "Caf\xE9"},  // UTF-8 é becomes Latin-1
           Case{"Caf\xC3\xA9", "UTF-8", true, "Caf\xC3\xA9"},  // kept as it is
           Case{"\xE2\x82\xAC", "ISOLatin1", false, ""},       // the euro sign is beyond Latin-1
           Case{"Caf\xE9", "ISOLatin1", false, ""},            // not UTF-8
           Case{"\xC0\xAF", "UTF-8", false, ""},               // overlong form
           Case{"Caf\xC3\xA9", "JIS83-RKSJ", false, ""},
           Case{"plain", "JIS83-RKSJ", true, "plain"},
           Case{"a:b", "ISOLatin1", false, ""},
           Case{"a\tb", "UTF-8", false, ""},
           Case{"a\x7F", "UTF-8", false, ""},
           Case{"", "ISOLatin1", false, ""},
       }) {
    SCOPED_TRACE(c.name);
    std::string bytes, error;
    EXPECT_EQ(NameToPpdCharset(c.name, c.encoding, bytes, &error), c.ok);
    if (c.ok) {
      EXPECT_EQ(bytes, c.bytes);
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
}

}  // namespace
