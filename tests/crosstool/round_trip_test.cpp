// A custom label format across both tools: added by vnpapertoollpr, listed and selected by
// vnprintconf, removed again by vnpapertoollpr, after which no driver file keeps its identifier
// and the settings file is back on a standard media size.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "harness.h"

namespace {

namespace fs = std::filesystem;

// Takes a format through its whole life in a scratch tree, calling the two programs in turn and
// reading the driver files between the calls. The identifier found in the label entries after the
// add is the thread: the settings must hold it after the selection, and no file directly in the
// inf directory may hold it after the removal. The names share one tree, so each pass starts from
// what the last one left.
const std::string kModel = "lm7350dnwb";

class RoundTrip : public testing::Test {
 protected:
  void SetUp() override {
    std::string lpd = root_.path() + "/" + kModel + "/lpd";
    fs::create_directories(lpd);
    // Puts the fake companion program where the model's own would be; Tool passes the path of its
    // log in the environment.
    fs::create_symlink(FAKE_COMPANION, lpd + "/vnpapertoolcups");
  }

  RunResult Tool(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {program + "_" + kModel};
    argv.insert(argv.end(), args.begin(), args.end());
    // The leading :: is needed because testing::Test has a member named Run, which would hide the
    // global function here.
    return ::Run(BinDir() + "/" + program, argv,
                 {root_.Env(), "PAPERTOOL_FAKE_LOG=" + root_.path() + "/companion.log"});
  }

  std::string Inf(const std::string& name) const { return root_.Inf(kModel, name); }

  void AddListSelectRemove(const std::string& name);

  ScratchRoot root_;
};

// A failed ASSERT returns from this function only, so the caller still goes on to the next name;
// the trace tells which name failed.
void RoundTrip::AddListSelectRemove(const std::string& name) {
  SCOPED_TRACE(name);
  RunResult r = Tool("vnpapertoollpr", {"-P", "lp", "-n", name, "-w", "62", "-h", "29", "-g", "3",
                                        "-l", "1.5", "-r", "1.5", "-S", "1"});
  ASSERT_EQ(0, r.status) << r.out << r.err;

  std::string func = ReadFile(Inf("vn" + kModel + "func"));
  std::size_t at = func.find("/" + name + "\n");
  ASSERT_NE(std::string::npos, at) << func;
  // An identifier is "VnL" and 12 hex digits, 15 characters. With fewer in front of the slash, at
  // - 15 would wrap around, being unsigned.
  ASSERT_GE(at, 15u);
  const std::string id = func.substr(at - 15, 15);
  ASSERT_TRUE(std::regex_match(id, std::regex("VnL[0-9A-F]{12}"))) << id;

  r = Tool("vnprintconf", {"-P", "lp"});
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_NE(std::string::npos, r.out.find("   102X1     : 102mm\n   " + name + " : " + name + "\n"))
      << r.out;

  // The copy count is set along with the media to have a setting that the removal must leave
  // alone.
  r = Tool("vnprintconf", {"-P", "lp", "-media", name, "-copy", "2"});
  ASSERT_EQ(0, r.status) << r.err;
  std::string settings = ReadFile(Inf("vn" + kModel + "rc"));
  EXPECT_NE(std::string::npos, settings.find("\nMediaSize=" + id + "\n")) << settings;

  r = Tool("vnpapertoollpr", {"-P", "lp", "-d", name});
  ASSERT_EQ(0, r.status) << r.out << r.err;
  settings = ReadFile(Inf("vn" + kModel + "rc"));
  EXPECT_NE(std::string::npos, settings.find("\nCopies=2\n")) << settings;
  EXPECT_NE(std::string::npos, settings.find("\nMediaSize=90X1\n")) << settings;
  // Only regular files directly in the directory are read; the iterator does not descend into
  // subdirectories.
  for (const auto& file : fs::directory_iterator(root_.path() + "/" + kModel + "/inf")) {
    if (file.is_regular_file()) {
      EXPECT_EQ(std::string::npos, ReadFile(file.path()).find(id)) << file.path();
    }
  }

  r = Tool("vnprintconf", {"-P", "lp"});
  EXPECT_EQ(std::string::npos, r.out.find(name)) << r.out;
  // Selecting the removed name must be refused with status 2 and exactly this message.
  r = Tool("vnprintconf", {"-P", "lp", "-media", name});
  EXPECT_EQ(2, r.status);
  EXPECT_EQ("Error: -media " + name + " :invalid option !!\n", r.err);
}

TEST_F(RoundTrip, AddListSelectRemove) {
  // Names up to the label tool's limit of 80 bytes, what a queue's page size holds.
  for (const std::string& name :
       {std::string("Bin 4 \"fragile\""), std::string("Warehouse shelf label, 62 x 29 mm, v2.01"),
        std::string(80, 'w')})
    AddListSelectRemove(name);
}

}  // namespace
