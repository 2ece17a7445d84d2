#include "add_label.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <vector>

#include "scratch_files.h"

namespace {

LabelRequest Request(const std::string& name, int widthMm, int lengthMm) {
  LabelRequest request;
  request.modelDir = "lm7100d";
  request.printerName = "lp";
  request.labelName = name;
  request.widthMm = widthMm;
  request.lengthMm = lengthMm;
  return request;
}

LabelGeometry Geometry(double width, double length) {
  LabelGeometry g;
  g.width = width;
  g.length = length;
  g.gap = 3;
  g.topMargin = g.bottomMargin = 3;
  g.leftMargin = g.rightMargin = 1.5;
  return g;
}

// Hands out the given times in turn, then keeps giving the last one.
LabelClock Times(std::vector<LabelTime> times) {
  // The position is shared, so copies of the clock continue one sequence. `times` needs at least
  // one entry, because size() - 1 wraps on an empty vector.
  auto next = std::make_shared<std::size_t>(0);
  return [times, next] {
    LabelTime t = times[std::min(*next, times.size() - 1)];
    ++*next;
    return t;
  };
}

class AddLabelTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name :
         {"vnlm7100dfunc", "paperinflm7100dsv1", "ImagingArea", "PaperDimension"})
      PutFile(Inf(name), "");
    PutFile(Inf("vnlm7100dfunc"), "[CustomTape]\nVnL0C6401A3F1B2/Old labels\n");
    std::string companion = root_ / "lm7100d/lpd/vnpapertoolcups";
    // The script exits with the status a test puts in the environment, or 0 when none is set.
    PutFile(companion, "#!/bin/sh\nexit ${ADD_LABEL_TEST_STATUS:-0}\n");
    chmod(companion.c_str(), 0755);
  }
  // The environment outlives the fixture, so a status left set would make the companion fail in
  // later tests.
  void TearDown() override { unsetenv("ADD_LABEL_TEST_STATUS"); }

  std::string Inf(const std::string& name) const { return root_ / ("lm7100d/inf/" + name); }

  // Declared before install_, whose initializer uses its path.
  TempDir root_;
  ScopedInstallRoot install_{root_.path()};
};

TEST_F(AddLabelTest, NewIdentifierNeverEqualsOneInTheFunctionFile) {
  // Same name length and size as the entry already there, and the same moment at first.
  LabelRequest r = Request("Shelf labels", 100, 26);
  std::string err;
  // 61874 is F1B2 in hexadecimal, so {3, 61874} gives the ending 3F1B2 already in the file. The
  // repeated time clashes again, and {5, 7} gives the free ending 50007.
  ASSERT_EQ(0, AddLabel(r, Geometry(100, 26), &err, Times({{3, 61874}, {3, 61874}, {5, 7}})));
  EXPECT_EQ("[CustomTape]\nVnL0C6401A50007/Shelf labels\nVnL0C6401A3F1B2/Old labels\n",
            GetFile(Inf("vnlm7100dfunc")));
  EXPECT_EQ(0u, GetFile(Inf("paperinflm7100dsv1")).find("VnL0C6401A50007/Shelf labels:\t"));
}

TEST_F(AddLabelTest, CompanionFailureTouchesNoFile) {
  setenv("ADD_LABEL_TEST_STATUS", "3", 1);
  // Kept to show that a failed companion run leaves the entries as they were.
  const std::string before = GetFile(Inf("vnlm7100dfunc"));
  std::string err;
  EXPECT_EQ(-2, AddLabel(Request("Shelf", 30, 30), Geometry(30, 30), &err, Times({{1, 2}})));
  // The companion ran and has said why itself.
  EXPECT_EQ("", err);
  EXPECT_EQ(before, GetFile(Inf("vnlm7100dfunc")));
  EXPECT_EQ("", GetFile(Inf("paperinflm7100dsv1")));
}

TEST_F(AddLabelTest, MissingFileChangesNothing) {
  std::filesystem::remove(Inf("paperinflm7100dsv1"));
  errno = 0;
  std::string err;
  EXPECT_EQ(-1, AddLabel(Request("Shelf", 30, 30), Geometry(30, 30), &err, Times({{1, 2}})));
  EXPECT_EQ(ENOENT, errno);
  EXPECT_EQ(Inf("paperinflm7100dsv1") + ": No such file or directory", err);
  // Found before the companion ran: no file has the format.
  EXPECT_EQ(std::string::npos, GetFile(Inf("vnlm7100dfunc")).find("/Shelf\n"));
  EXPECT_EQ("", GetFile(Inf("ImagingArea")));
  EXPECT_EQ("", GetFile(Inf("PaperDimension")));
}

}  // namespace
