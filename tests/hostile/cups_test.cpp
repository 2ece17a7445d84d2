// Hostile cases on the CUPS side: a server that takes connections and never answers, queue
// names CUPS does not take, names that would drive the terminal, and runs that wait for the
// model's lock. Each row asserts the refusal and its message, the tree byte for byte, and that
// the run ends.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "model_tree.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A server on the loopback that completes every connection (the kernel does, into the listen
// queue) and never reads or answers; it goes with the object. A full one has its listen queue
// filled by connections of its own, so that no further connection completes.
class SilentServer {
 public:
  explicit SilentServer(bool full = false) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        listen(fd_, full ? 0 : 16) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      ADD_FAILURE() << "no listening socket";
    name_ = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    for (int k = 0; full && k < 3; ++k) {
      fillers_.push_back(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
      connect(fillers_.back(), reinterpret_cast<sockaddr*>(&address), size);
    }
  }
  ~SilentServer() {
    for (int fd : fillers_)
      close(fd);
    close(fd_);
  }
  const std::string& name() const { return name_; }

 private:
  int fd_ = -1;
  std::vector<int> fillers_;
  std::string name_;
};

// The fixture tree with the real companion where the label tool starts it.
void InstallCompanion(const ModelTree& tree) {
  const fs::path companion = fs::path(tree.root()) / kModel / "lpd" / "vnpapertoolcups";
  fs::copy_file(BinDir() + "/vnpapertoolcups", companion, fs::copy_options::overwrite_existing);
}

std::string FormatFile(const TempDir& dir) {
  std::string path = dir.File("formats.json");
  WriteFile(path, R"([{"name": "Shelf", "width": 62, "length": 100}])");
  return path;
}

TEST(HostileCups, NothingWaitsForEverAndNothingChanges) {
  SilentServer server;
  TempDir docs;
  const std::string formats = FormatFile(docs);
  const std::string timedOut = "on server " + server.name() +
                               ": cannot read the PPD: the server did not answer within 1 s";
  const std::string rule =
      "is no queue name: CUPS takes up to 127 printable characters without blanks and / \\ ? ' "
      "\" #";
  struct Case {
    const char* what;
    ToolCall call;
    int status;
    std::string message;  // in the run's output or error
    std::string newFile =
        "";  // the one file the run may leave (the label tool's media command file)
  } cases[] = {
      {"label tool, a new format",
       {Tool::kPaperTool, {"-P", "lp", "-n", "New", "-w", "50", "-h", "30"}},
       255,
       "vnpapertoolcups: queue lp " + timedOut,
       "lm7100d/inf/customtape/New.bin"},
      {"label tool, a removal", kRemoveBin, 255, "vnpapertoolcups: queue lp " + timedOut},
      {"check", {Tool::kLabelAdm, {"--queue", "lp", "check"}}, 3, "queue lp " + timedOut},
      {"list", {Tool::kLabelAdm, {"--queue", "lp", "list"}}, 3, "queue lp " + timedOut},
      {"repair", {Tool::kLabelAdm, {"--queue", "lp", "repair"}}, 3, "queue lp " + timedOut},
      {"apply", {Tool::kLabelAdm, {"--queue", "lp", "apply", formats}}, 3, "queue lp " + timedOut},
      {"remove", {Tool::kLabelAdm, {"--queue", "lp", "remove", "Bin"}}, 3, "queue lp " + timedOut},
      // Names CUPS does not take never reach the server, whatever they would make of the path.
      {"check of a queue with a blank",
       {Tool::kLabelAdm, {"--queue", "bad name", "check"}},
       2,
       "\"bad name\" " + rule},
      {"repair of a queue outside /printers",
       {Tool::kLabelAdm, {"--queue", "../admin", "repair"}},
       2,
       "\"../admin\" " + rule},
      {"label tool, a queue with a blank",
       {Tool::kPaperTool, {"-P", "two words", "-n", "New", "-w", "50", "-h", "30"}},
       255,
       "vnpapertoolcups: \"two words\" " + rule,
       "lm7100d/inf/customtape/New.bin"},
      {"a queue name that would drive the terminal",
       {Tool::kLabelAdm, {"--queue", "\x1b]0;owned\x07", "check"}},
       2,
       "\"\\x1b]0;owned\\x07\" " + rule},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ModelTree tree;
    InstallCompanion(tree);
    TreeSnapshot before = tree.Snapshot();
    const Clock::time_point start = Clock::now();
    RunResult r = RunTool(tree, c.call, {"CUPS_SERVER=" + server.name(), "SORVANE_CUPS_TIMEOUT=1"});
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count();
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    EXPECT_NE((r.out + r.err).find(c.message), std::string::npos) << r.out << r.err;
    EXPECT_EQ((r.out + r.err).find('\x1b'), std::string::npos);
    EXPECT_LT(seconds, 8) << "a timeout of 1 s";
    TreeSnapshot after = tree.Snapshot();
    if (!c.newFile.empty())
      after.erase(c.newFile);
    EXPECT_EQ(before, after) << DescribeDifference(before, after);
  }
}

// A server that takes no connection at all: the connection gives up after the timeout.
TEST(HostileCups, AServerThatTakesNoConnectionIsGivenUpOn) {
  SilentServer server(true);
  const std::string message = "queue lp on server " + server.name() +
                              ": cannot connect: no connection within 1 s";
  for (const ToolCall& call : {ToolCall{Tool::kLabelAdm, {"--queue", "lp", "check"}}, kRemoveBin}) {
    ModelTree tree;
    InstallCompanion(tree);
    TreeSnapshot before = tree.Snapshot();
    RunResult r = RunTool(tree, call, {"CUPS_SERVER=" + server.name(), "SORVANE_CUPS_TIMEOUT=1"});
    EXPECT_EQ(r.status, call.tool == Tool::kLabelAdm ? 3 : 255) << r.out << r.err;
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    EXPECT_EQ(tree.Snapshot(), before);
  }
}

// A name read from a driver file reaches the terminal escaped, in every tool that prints it.
TEST(HostileCups, ANameThatWouldDriveTheTerminalIsShownEscaped) {
  ModelTree tree;
  const std::string func = tree.Inf("vnlm7100dfunc");
  std::string text = ReadFile(func);
  const std::string section = "[CustomTape]\n";
  ASSERT_NE(text.find(section), std::string::npos);
  text.insert(text.find(section) + section.size(), "VnL0A3201E00001/\x1b]0;owned\x07\n");
  WriteFile(func, text);
  const std::string shown = "\\x1b]0;owned\\x07";
  struct Case {
    const char* what;
    ToolCall call;
  } cases[] = {
      {"list", {Tool::kLabelAdm, {"list"}}},
      {"check", {Tool::kLabelAdm, {"check"}}},
      {"repair --dry-run", {Tool::kLabelAdm, {"repair", "--dry-run"}}},
      {"the settings tool's listing", {Tool::kPrintConf, {"-P", "lp"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunResult r = RunTool(tree, c.call);
    EXPECT_EQ((r.out + r.err).find('\x1b'), std::string::npos);
    EXPECT_NE((r.out + r.err).find(shown), std::string::npos) << r.out << r.err;
  }
}

// A run that waits for the model's lock says so once, after a second, and goes on when the
// lock is free; one that does not wait says nothing.
TEST(HostileCups, ARunThatWaitsForTheLockSaysSoOnce) {
  struct Case {
    const char* what;
    ToolCall call;
  } cases[] = {
      {"label tool", kRemoveBin},
      {"settings tool", {Tool::kPrintConf, {"-P", "lp", "-copy", "2"}}},
      {"vnlabeladm", {Tool::kLabelAdm, {"remove", "Bin"}}},
  };
  const std::string waiting = ": waiting for another run on model lm7100d to finish\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ModelTree tree;
    RunResult quick = RunTool(tree, c.call);
    EXPECT_EQ(quick.err.find("waiting"), std::string::npos) << quick.err;

    ModelTree waited;
    const std::string inf = waited.root() + "/" + kModel + "/inf";
    int dir = open(inf.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(dir, 0);
    ASSERT_EQ(flock(dir, LOCK_EX), 0);
    TreeSnapshot before = waited.Snapshot();
    auto run = std::async(std::launch::async, [&] { return RunTool(waited, c.call); });
    EXPECT_EQ(run.wait_for(std::chrono::milliseconds(1600)), std::future_status::timeout);
    EXPECT_EQ(waited.Snapshot(), before);
    close(dir);
    RunResult r = run.get();
    EXPECT_EQ(r.status, quick.status) << r.out << r.err;
    const std::size_t at = r.err.find(waiting);
    EXPECT_NE(at, std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(waiting, at + 1), std::string::npos) << r.err;
    EXPECT_EQ(waited.Snapshot(), tree.Snapshot());
  }
}

}  // namespace
