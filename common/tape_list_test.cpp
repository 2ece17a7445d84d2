#include "tape_list.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <utility>
#include <vector>

#include "harness.h"
#include "vnfiletool_test_util.h"

namespace {

struct Line {
  std::string id;
  std::string name;
  std::uint64_t position;
};

// One entry through a batch of its own: the list's count afterwards, or kTapeReadFailure.
int AddAt(TapeList* list, std::string_view name, std::string_view id, std::uint64_t position) {
  TapeBatch batch(list);
  if (!batch.Add(name, id, position) || !batch.Flush())
    return kTapeReadFailure;
  return list->nCount;
}

// A file of label entry lines, each with where its identifier begins.
class TapeFile {
 public:
  explicit TapeFile(const std::vector<std::pair<std::string, std::string>>& entries)
      : path_(dir_.File("vnfunc")) {
    std::string content = "[CustomTape]\n";
    for (const auto& [id, name] : entries) {
      lines_.push_back({id, name, content.size()});
      content += id + "/" + name + "\n";
    }
    WriteFile(path_, content);
  }
  // Hands the file to `list` as its source, claiming it holds `bytes` bytes.
  void MakeSourceOf(TapeList* list, std::uint64_t bytes) const {
    UniqueFd fd = OpenForReading(path_);
    ASSERT_TRUE(fd.valid());
    SetTapeSource(list, std::move(fd), path_, bytes);
  }
  int Add(TapeList* list, std::size_t line) const {
    return AddAt(list, lines_[line].name, lines_[line].id, lines_[line].position);
  }
  const Line& line(std::size_t index) const { return lines_[index]; }
  const std::string& path() const { return path_; }

 private:
  TempDir dir_;
  std::string path_;
  std::vector<Line> lines_;
};

std::vector<std::string> Walk(const TapeList& list) {
  std::vector<std::string> tapes;
  TapeReader reader(list);
  std::string_view name;
  std::string_view id;
  while (reader.Next(&name, &id) == 1)
    tapes.push_back(std::string(id) + "/" + std::string(name));
  return tapes;
}

std::string Id(int i) {
  char text[16];
  snprintf(text, sizeof text, "VnL%012d", i);
  return text;
}

TEST(TapeListTest, FileTapesAreReadBackFromTheirFile) {
  // Far more tapes than the claimed size suggests: the index grows, reading the file back.
  constexpr int kTapes = 3000;
  std::vector<std::pair<std::string, std::string>> entries;
  for (int i = 0; i < kTapes; ++i)
    entries.emplace_back(Id(i), "Label " + std::to_string(i));
  entries.emplace_back(Id(7), "Same identifier");
  entries.emplace_back(Id(kTapes), "Label 12");
  entries.emplace_back(Id(kTapes + 1), "Label 12 ");
  TapeFile file(entries);
  TapeList list;
  file.MakeSourceOf(&list, 100);
  for (int i = 0; i < kTapes; ++i)
    ASSERT_EQ(file.Add(&list, static_cast<std::size_t>(i)), i + 1);
  EXPECT_EQ(file.Add(&list, kTapes), kTapes);
  EXPECT_EQ(file.Add(&list, kTapes + 1), kTapes);
  EXPECT_EQ(file.Add(&list, kTapes + 2), kTapes + 1);

  std::vector<std::string> walked = Walk(list);
  ASSERT_EQ(walked.size(), static_cast<std::size_t>(kTapes + 1));
  EXPECT_EQ(walked[0], Id(0) + "/Label 0");
  EXPECT_EQ(walked[kTapes - 1], Id(kTapes - 1) + "/Label 2999");
  EXPECT_EQ(walked[kTapes], Id(kTapes + 1) + "/Label 12 ");
  EXPECT_STREQ(Tape(list, 1234).szName, "Label 1234");
  EXPECT_EQ(Tape(list, 1234).szId, Id(1234));
  EXPECT_EQ(FindTapeByName(list, "Label 2345"), 2345);
  EXPECT_EQ(FindTapeById(list, Id(2345)), 2345);
  EXPECT_EQ(FindTapeByName(list, "Same identifier"), -1);
  EXPECT_EQ(FindTapeById(list, "Label 12"), -1);
  EXPECT_EQ(FindTapeByName(list, std::string(40, 'x')), -1);
}

TEST(TapeListTest, TapesFromTextsAndFromTheFileShareOneOrderAndOneIndex) {
  TapeFile file({{Id(1), "Shelf"}, {Id(2), "Bin"}, {Id(3), "Crate"}});
  TapeList list;
  ASSERT_EQ(add_tape(&list, "Pallet", "X"), 1);
  file.MakeSourceOf(&list, 4096);
  EXPECT_EQ(file.Add(&list, 0), 2);
  EXPECT_EQ(add_tape(&list, "Bin", "Y"), 3);
  EXPECT_EQ(file.Add(&list, 1), 3);  // "Bin" came from texts first
  EXPECT_EQ(add_tape(&list, "Other", Id(1).c_str()), 3);
  EXPECT_EQ(file.Add(&list, 2), 4);
  EXPECT_EQ(Walk(list), (std::vector<std::string>{"X/Pallet", Id(1) + "/Shelf", "Y/Bin",
                                                   Id(3) + "/Crate"}));
  EXPECT_EQ(FindTapeByName(list, "Bin"), 2);
  EXPECT_EQ(FindTapeById(list, Id(3)), 3);
}

TEST(TapeListTest, AFileThatCannotBeReadBackIsAFailure) {
  TempDir dir;
  TapeList list;
  // A directory opens for reading but gives no bytes back.
  UniqueFd fd(open(dir.path().c_str(), O_RDONLY));
  ASSERT_TRUE(fd.valid());
  SetTapeSource(&list, std::move(fd), dir.path(), 0);
  // Distinct entries of one batch need no text read back.
  {
    TapeBatch batch(&list);
    ASSERT_TRUE(batch.Add("Shelf", Id(1), 0));
    ASSERT_TRUE(batch.Add("Bin", Id(2), 100));
    ASSERT_TRUE(batch.Flush());
  }
  ASSERT_EQ(list.nCount, 2);
  std::size_t places = list.places.size();
  // A later entry is compared with the tapes before it, whose texts are in the file.
  errno = 0;
  EXPECT_EQ(AddAt(&list, "Crate", Id(3), 200), kTapeReadFailure);
  EXPECT_EQ(errno, EISDIR);
  EXPECT_EQ(add_tape(&list, "Pallet", "X"), kTapeReadFailure);
  EXPECT_EQ(FindTapeById(list, Id(2)), kTapeReadFailure);
  TapeEntry tape;
  EXPECT_FALSE(GetTape(list, 0, &tape));
  TapeReader reader(list);
  std::string_view name;
  std::string_view id;
  EXPECT_EQ(reader.Next(&name, &id), -1);
  EXPECT_EQ(list.nCount, 2);
  EXPECT_EQ(list.places.size(), places);
}

TEST(TapeListTest, AFileCutShortSinceItWasReadIsAFailure) {
  TapeFile file({{Id(1), "Shelf"}});
  TapeList list;
  file.MakeSourceOf(&list, 64);
  ASSERT_EQ(file.Add(&list, 0), 1);
  ASSERT_EQ(truncate(file.path().c_str(), 5), 0);
  errno = 0;
  TapeEntry tape;
  EXPECT_FALSE(GetTape(list, 0, &tape));
  EXPECT_EQ(errno, EIO);
  EXPECT_EQ(FindTapeById(list, Id(1)), kTapeReadFailure);
  // The names are kept in the list.
  EXPECT_EQ(FindTapeByName(list, "Shelf"), 0);
}

TEST(TapeListTest, ABatchAddsInOrderAndSkipsWhatAddTapeRefuses) {
  // Duplicates by name and by identifier, a tape that is no duplicate once the one it
  // resembles was refused, and texts too long to keep.
  std::vector<std::pair<std::string, std::string>> entries;
  for (int i = 0; i < 200; ++i)
    entries.emplace_back(Id(i), "Label " + std::to_string(i));
  entries.emplace_back(Id(1000), "Label 7");
  entries.emplace_back(Id(5), "Fresh");
  entries.emplace_back(Id(1001), "Fresh");
  entries.emplace_back(Id(1002), std::string(33, 'n'));
  entries.emplace_back(Id(1003), "Label 7 ");
  TapeFile file(entries);
  TapeList list;
  file.MakeSourceOf(&list, 64);
  TapeBatch batch(&list);
  for (std::size_t i = 0; i < entries.size(); ++i)
    ASSERT_TRUE(batch.Add(file.line(i).name, file.line(i).id, file.line(i).position));
  ASSERT_TRUE(batch.Flush());
  std::vector<std::string> walked = Walk(list);
  ASSERT_EQ(walked.size(), 202U);
  EXPECT_EQ(walked[199], Id(199) + "/Label 199");
  EXPECT_EQ(walked[200], Id(1001) + "/Fresh");
  EXPECT_EQ(walked[201], Id(1003) + "/Label 7 ");
  // A batch without duplicates is taken whole; one dropped unflushed leaves the list as it was.
  TapeList distinct;
  file.MakeSourceOf(&distinct, 64);
  {
    TapeBatch batch(&distinct);
    for (std::size_t i = 0; i < 200; ++i)
      ASSERT_TRUE(batch.Add(file.line(i).name, file.line(i).id, file.line(i).position));
    ASSERT_TRUE(batch.Flush());
    ASSERT_TRUE(batch.Add(file.line(200).name, file.line(200).id, file.line(200).position));
  }
  EXPECT_EQ(distinct.nCount, 200);
  EXPECT_EQ(Walk(distinct).size(), 200U);
  EXPECT_EQ(Walk(distinct), std::vector<std::string>(walked.begin(), walked.begin() + 200));
  EXPECT_EQ(add_tape(&distinct, "Label 7", "Y"), 200);
  EXPECT_EQ(add_tape(&distinct, "Label 7 ", "Y"), 201);
}

TEST(TapeListTest, PositionsBeyondTheIndexAreRefused) {
  TapeList list;
  errno = 0;
  EXPECT_EQ(AddAt(&list, "Shelf", Id(1), std::uint64_t{1} << 36), kTapeReadFailure);
  EXPECT_EQ(errno, EFBIG);
  EXPECT_EQ(list.nCount, 0);
  EXPECT_EQ(AddAt(&list, "Shelf", Id(1), (std::uint64_t{1} << 36) - 100), 1);
}

}  // namespace
