#include "model_tree.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// The runs make every file durable; on a memory file system that costs nothing, and the walks
// run thousands of them.
std::string MakeTempDir() {
  fs::path base = access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm") : fs::temp_directory_path();
  // mkdtemp replaces the six X characters inside this string, so after the call tmpl holds the
  // real path.
  std::string tmpl = (base / "vnrobust.XXXXXX").string();
  if (mkdtemp(tmpl.data()) == nullptr)
    throw std::runtime_error("mkdtemp failed");
  return tmpl;
}

constexpr const char* kCompanion = "#!/bin/sh\n# Test companion: accepts every request.\nexit 0\n";

}  // namespace

ModelTree::ModelTree() : root_(MakeTempDir()) {
  fs::path model = fs::path(root_) / kModel;
  fs::copy(fs::path(ROBUST_FIXTURE_DIR) / kModel, model, fs::copy_options::recursive);
  fs::create_directories(model / "inf" / "customtape");
  fs::create_directories(model / "lpd");
  std::string companion = (model / "lpd" / "vnpapertoolcups").string();
  WriteFile(companion, kCompanion);
  // The script needs its execute bits to be run as a program, whatever mode it was created with.
  chmod(companion.c_str(), 0755);
  for (const auto& entry : fs::recursive_directory_iterator(model / "inf")) {
    // Directories are skipped: mode 0666 has no search bit and would shut them to an ordinary
    // user.
    if (entry.is_regular_file())
      chmod(entry.path().c_str(), 0666);
  }
}

ModelTree::ModelTree(const ModelTree& other) : root_(MakeTempDir()) {
  fs::copy(other.root_, root_, fs::copy_options::recursive);
}

ModelTree::~ModelTree() {
  std::error_code ec;
  fs::remove_all(root_, ec);
}

std::string ModelTree::Inf(const std::string& name) const {
  return root_ + "/" + kModel + "/inf/" + name;
}

std::string ModelTree::Env() const {
  return "SORVANE_ROOT=" + root_;
}

TreeSnapshot ModelTree::Snapshot() const {
  TreeSnapshot files;
  for (const auto& entry : fs::recursive_directory_iterator(root_)) {
    // is_regular_file looks through links, so the second test adds those whose target is missing
    // or not a regular file.
    if (entry.is_regular_file() || entry.is_symlink())
      files[fs::relative(entry.path(), root_).string()] = ReadFile(entry.path().string());
  }
  return files;
}

RunResult RunTool(const ModelTree& tree, const ToolCall& call,
                  const std::vector<std::string>& env) {
  std::string program;
  std::string name;
  if (call.tool == Tool::kPrintConf) {
    program = BinDir() + "/vnprintconf";
    name = std::string("vnprintconf_") + kModel;
  } else if (call.tool == Tool::kPaperTool) {
    program = BinDir() + "/vnpapertoollpr";
    name = std::string("vnpapertoollpr_") + kModel;
  } else {
    program = BinDir() + "/vnlabeladm";
    name = std::string("vnlabeladm_") + kModel;
  }
  // The first argument is the invocation name with the model, such as vnprintconf_lm7100d, while
  // the program file has the plain name.
  std::vector<std::string> argv{name};
  argv.insert(argv.end(), call.args.begin(), call.args.end());
  std::vector<std::string> fullEnv{tree.Env()};
  fullEnv.insert(fullEnv.end(), env.begin(), env.end());
  return Run(program, argv, fullEnv);
}

std::vector<std::string> InjectionEnv(const std::vector<std::string>& extra) {
  // A sanitized build's leak check at exit costs more than the rest of a run; the walks start
  // thousands of runs, and the tools' own tests check for leaks.
  std::vector<std::string> env{std::string("LD_PRELOAD=") + VNFAULT_LIBRARY,
                               "VNFAULT_CLOCK=1700000000", "ASAN_OPTIONS=detect_leaks=0"};
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

std::string DescribeDifference(const TreeSnapshot& expected, const TreeSnapshot& actual) {
  std::ostringstream out;
  for (const auto& [path, content] : expected) {
    auto found = actual.find(path);
    if (found == actual.end())
      out << "  missing: " << path << "\n";
    else if (found->second != content)
      out << "  differs: " << path << "\n--- expected\n"
          << content << "--- actual\n"
          << found->second << "---\n";
  }
  for (const auto& [path, content] : actual) {
    if (expected.count(path) == 0)
      out << "  extra: " << path << "\n";
  }
  return out.str();
}

bool EndsWith(const std::string& text, const std::string& tail) {
  // The size test comes first because the subtraction would wrap around for a text shorter than
  // the tail.
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string IdOf(const ModelTree& tree, const std::string& name) {
  std::smatch match;
  const std::string func = ReadFile(tree.Inf("vnlm7100dfunc"));
  if (!std::regex_search(func, match, std::regex("(VnL[0-9A-F]{12})/" + name + "\n")))
    return "";
  return match[1].str();
}

void EraseLinesWith(const std::string& path, const std::string& text) {
  std::string kept;
  for (const std::string& line : SplitLines(ReadFile(path))) {
    if (line.find(text) == std::string::npos)
      kept += line + "\n";
  }
  WriteFile(path, kept);
}

std::vector<std::string> ReadLines(const std::string& path) {
  return FileExists(path) ? SplitLines(ReadFile(path)) : std::vector<std::string>();
}

std::string CallOf(const std::string& op) {
  std::string call;
  // The second read overwrites the first: "7 write /a" gives 7, then write. A line with the number
  // alone leaves 7.
  std::istringstream(op) >> call >> call;
  return call;
}

int ErrorFor(const std::string& call) {
  if (call == "write" || call == "fsync" || call == "fdatasync" || call == "close" ||
      call == "ftruncate")
    return ENOSPC;
  return EIO;
}

std::vector<std::string> FaultAt(const std::string& points, const std::string& action, int error) {
  std::vector<std::string> env{"VNFAULT_AT=" + points, "VNFAULT_ACTION=" + action};
  // Only "fail" carries an error; every value but ENOSPC, the default 0 included, becomes EIO.
  if (action == "fail")
    env.push_back(std::string("VNFAULT_ERRNO=") + (error == ENOSPC ? "ENOSPC" : "EIO"));
  return env;
}

std::string CheckBetween(const TreeSnapshot& before, const TreeSnapshot& midway,
                         const TreeSnapshot& clean, const TreeSnapshot& after, bool tempsAllowed) {
  std::ostringstream problems;
  auto holds = [](const TreeSnapshot& state, const std::string& path, const std::string& content) {
    auto found = state.find(path);
    return found != state.end() && found->second == content;
  };
  // Each file is judged by itself, so a mix passes: one file as in before, another as in clean.
  for (const auto& [path, content] : after) {
    if (holds(before, path, content) || holds(midway, path, content) || holds(clean, path, content))
      continue;
    // A killed run may leave its temporary file half written, also in place of a stale one.
    if (tempsAllowed && EndsWith(path, ".$$$"))
      continue;
    if (before.count(path) == 0 && midway.count(path) == 0 && clean.count(path) == 0) {
      problems << "  stray file " << path << "\n";
    } else {
      problems << "  damaged " << path << ":\n" << content << "\n";
    }
  }
  for (const auto& [path, content] : before) {
    // A file that clean lacks too may be gone, since the full run removes it. One that only clean
    // has may still be absent.
    if (after.count(path) == 0 && clean.count(path) != 0)
      problems << "  lost " << path << "\n";
  }
  return problems.str();
}

void LinkCustomTape(const ModelTree& tree) {
  const std::string elsewhere = tree.root() + "/elsewhere";
  fs::rename(tree.Inf("customtape"), elsewhere);
  fs::create_directory_symlink(elsewhere, tree.Inf("customtape"));
}
