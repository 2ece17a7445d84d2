#include "tape_list.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "vnfiletool_test_util.h"

namespace {

std::vector<std::string> Walk(const TapeList& list) {
  std::vector<std::string> tapes;
  for (const TapeEntry& tape : list.tapes)
    tapes.push_back(std::string(tape.id) + "/" + std::string(tape.name));
  return tapes;
}

std::string Id(int i) {
  char text[16];
  // "VnL" and 12 digits make 15 characters, which with the terminator fill the buffer exactly.
  snprintf(text, sizeof text, "VnL%012d", i);
  return text;
}

TEST(TapeListTest, TheFirstTapeOfANameOrIdentifierWins) {
  // Enough to make the hash tables grow many times, from 16 slots to 16384, so entries must
  // survive each rehash.
  constexpr int kTapes = 3000;
  TapeList list;
  for (int i = 0; i < kTapes; ++i)
    ASSERT_EQ(add_tape(&list, "Label " + std::to_string(i), Id(i)), i + 1);
  EXPECT_EQ(add_tape(&list, "Same identifier", Id(7)), kTapes);
  EXPECT_EQ(add_tape(&list, "Label 12", Id(kTapes)), kTapes);
  // A trailing blank makes this a different name, and the tape is added.
  EXPECT_EQ(add_tape(&list, "Label 12 ", Id(kTapes + 1)), kTapes + 1);

  std::vector<std::string> walked = Walk(list);
  ASSERT_EQ(walked.size(), static_cast<std::size_t>(kTapes + 1));
  EXPECT_EQ(walked[0], Id(0) + "/Label 0");
  EXPECT_EQ(walked[kTapes - 1], Id(kTapes - 1) + "/Label 2999");
  EXPECT_EQ(walked[kTapes], Id(kTapes + 1) + "/Label 12 ");
  EXPECT_EQ(Tape(list, 1234).name, "Label 1234");
  EXPECT_EQ(Tape(list, 1234).id, Id(1234));
  EXPECT_EQ(FindTapeByName(list, "Label 2345"), 2345);
  EXPECT_EQ(FindTapeById(list, Id(2345)), 2345);
  EXPECT_EQ(FindTapeByName(list, "Same identifier"), -1);
  EXPECT_EQ(FindTapeById(list, "Label 12"), -1);
  EXPECT_EQ(FindTapeByName(list, std::string(40, 'x')), -1);
}

TEST(TapeListTest, TapesKeepTheOrderTheyCameIn) {
  TapeList list;
  ASSERT_EQ(add_tape(&list, "Pallet", "X"), 1);
  EXPECT_EQ(add_tape(&list, "Shelf", Id(1)), 2);
  EXPECT_EQ(add_tape(&list, "Bin", "Y"), 3);
  EXPECT_EQ(add_tape(&list, "Bin", Id(2)), 3);
  EXPECT_EQ(add_tape(&list, "Other", Id(1)), 3);
  EXPECT_EQ(add_tape(&list, "Crate", Id(3)), 4);
  EXPECT_EQ(Walk(list),
            (std::vector<std::string>{"X/Pallet", Id(1) + "/Shelf", "Y/Bin", Id(3) + "/Crate"}));
  EXPECT_EQ(FindTapeByName(list, "Bin"), 2);
  EXPECT_EQ(FindTapeById(list, Id(3)), 3);
}

TEST(TapeListTest, OnlyTapesTakenCountAsDuplicates) {
  // Duplicates by name and by identifier, a tape that is no duplicate once the one it
  // resembles was refused, and texts too long to keep.
  std::vector<std::pair<std::string, std::string>> entries;
  for (int i = 0; i < 200; ++i)
    entries.emplace_back(Id(i), "Label " + std::to_string(i));
  entries.emplace_back(Id(1000), "Label 7");
  entries.emplace_back(Id(5), "Fresh");
  // "Fresh" was refused one entry earlier because its identifier was taken, so the name is still
  // free and this tape goes in.
  entries.emplace_back(Id(1001), "Fresh");
  entries.emplace_back(Id(1002), std::string(100, 'n'));
  entries.emplace_back(Id(1003), "Label 7 ");
  TapeList list;
  for (const auto& [id, name] : entries)
    add_tape(&list, name, id);
  std::vector<std::string> walked = Walk(list);
  ASSERT_EQ(walked.size(), 202U);
  EXPECT_EQ(walked[199], Id(199) + "/Label 199");
  EXPECT_EQ(walked[200], Id(1001) + "/Fresh");
  EXPECT_EQ(walked[201], Id(1003) + "/Label 7 ");
  EXPECT_EQ(add_tape(&list, "Label 7", "Y"), 202);
  // "Y" is still free because the call above failed on its name, before anything was stored.
  EXPECT_EQ(add_tape(&list, "Label 7  ", "Y"), 203);
}

// Texts from a small alphabet, of every length up to 20 bytes: many repeats, of names and of
// identifiers, across the lengths where the texts are taken a byte or a word at a time.
std::vector<std::pair<std::string, std::string>> RepeatingEntries(int count) {
  std::mt19937 random(29);
  auto text = [&random](std::size_t longest) {
    std::string t(random() % (longest + 1), 'a');
    for (char& c : t)
      c = static_cast<char>('a' + random() % 2);
    return t;
  };
  std::vector<std::pair<std::string, std::string>> entries;
  for (int i = 0; i < count; ++i)
    entries.emplace_back(text(20), text(kLabelIdLength + 1));
  entries.emplace_back(std::string(kMaxLabelNameBytes + 1, 'n'), "VnL");
  entries.emplace_back(std::string(kMaxLabelNameBytes, 'n'), "VnL");
  return entries;
}

TEST(TapeListTest, AFileOfTapesKeepsWhatTapesOneByOneKeep) {
  const std::vector<std::pair<std::string, std::string>> entries = RepeatingEntries(3000);
  // On an empty list and on one that holds tapes already.
  for (int held : {0, 40}) {
    TapeList one;
    TapeList all;
    for (int i = 0; i < held; ++i) {
      add_tape(&one, entries[i].first, entries[i].second);
      add_tape(&all, entries[i].first, entries[i].second);
    }
    std::vector<TapeEntry> views;
    for (std::size_t i = static_cast<std::size_t>(held); i < entries.size(); ++i) {
      add_tape(&one, entries[i].first, entries[i].second);
      views.push_back({entries[i].first, entries[i].second});
    }
    AddTapeViews(&all, views);
    ASSERT_GT(one.tapes.size(), 100U);
    ASSERT_LT(one.tapes.size(), entries.size() / 2);
    EXPECT_EQ(Walk(all), Walk(one)) << held << " tapes before";
    // The kept tapes are the texts handed in, not copies of them.
    const TapeEntry& last = all.tapes.back();
    EXPECT_EQ(last.name.data(), entries.back().first.data());
  }
}

}  // namespace
