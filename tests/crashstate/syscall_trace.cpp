#include "syscall_trace.h"

#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>

namespace {

// The calls that change files or make them durable; reads leave no trace in a crash state.
constexpr const char* kTracedCalls =
    "trace=open,openat,creat,write,pwrite64,writev,pwritev,rename,renameat,renameat2,unlink,"
    "unlinkat,link,linkat,symlink,symlinkat,mkdir,mkdirat,rmdir,truncate,ftruncate,fchmod,chmod,"
    "fchmodat,fsync,fdatasync,syncfs,sync,sync_file_range";

// One completed system call: its name, its arguments as strace printed them (every string and
// path in \x escapes, so that no comma or bracket inside one is taken for syntax) and its
// result.
struct Syscall {
  std::string pid;
  std::string name;
  std::vector<std::string> args;
  std::string result;
};

std::string Unhex(const std::string& text) {
  std::string bytes;
  for (std::size_t i = 0; i + 4 <= text.size(); i += 4) {
    if (text.compare(i, 2, "\\x") != 0)
      return bytes;
    bytes += static_cast<char>(std::strtoul(text.substr(i + 2, 2).c_str(), nullptr, 16));
  }
  return bytes;
}

// A quoted string argument, decoded; nullopt when the argument is not one or strace cut it.
std::optional<std::string> Quoted(const std::string& arg) {
  if (arg.size() < 2 || arg.front() != '"' || arg.back() != '"')
    return std::nullopt;
  return Unhex(arg.substr(1, arg.size() - 2));
}

// A descriptor as `-y` shows it, "5</path>" or "AT_FDCWD</path>", possibly followed by
// "(deleted)": its number and its path at the time of the call.
struct Fd {
  std::string number;
  std::string path;
  bool deleted = false;
};

std::optional<Fd> FdOf(const std::string& arg) {
  const std::size_t open = arg.find('<');
  const std::size_t close = arg.find('>', open);
  if (open == std::string::npos || close == std::string::npos)
    return std::nullopt;
  return Fd{arg.substr(0, open), Unhex(arg.substr(open + 1, close - open - 1)),
            arg.compare(close + 1, std::string::npos, "(deleted)") == 0};
}

// The arguments of "name(a, b, c) = result"; "(deleted)" after a path holds the only
// parentheses that are not the call's, so the call ends at the last ") = ".
std::optional<Syscall> SplitCall(const std::string& text) {
  const std::size_t open = text.find('(');
  const std::size_t end = text.rfind(") = ");
  if (open == std::string::npos || end == std::string::npos || end < open)
    return std::nullopt;
  Syscall call{"", text.substr(0, open), {}, text.substr(end + 4)};
  std::string args = text.substr(open + 1, end - open - 1);
  int depth = 0;
  std::string current;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const char c = args[i];
    if (c == '[' || c == '{')
      ++depth;
    if (c == ']' || c == '}')
      --depth;
    if (c == ',' && depth == 0 && i + 1 < args.size() && args[i + 1] == ' ') {
      call.args.push_back(current);
      current.clear();
      ++i;
      continue;
    }
    current += c;
  }
  if (!current.empty())
    call.args.push_back(current);
  return call;
}

// The completed calls of a `strace -f` output, in order: a call that another process
// interrupted ("<unfinished ...>") is put together with its "<... name resumed>" rest, and
// counts where it finished.
std::vector<Syscall> CallsOf(const std::string& traceText) {
  std::vector<Syscall> calls;
  std::map<std::string, std::string> unfinished;
  std::istringstream lines(traceText);
  std::string line;
  const std::string kUnfinished = " <unfinished ...>";
  while (std::getline(lines, line)) {
    const std::size_t blank = line.find(' ');
    if (blank == std::string::npos)
      continue;
    const std::string pid = line.substr(0, blank);
    std::string text = line.substr(line.find_first_not_of(' ', blank));
    if (text.size() > kUnfinished.size() &&
        text.compare(text.size() - kUnfinished.size(), kUnfinished.size(), kUnfinished) == 0) {
      unfinished[pid] = text.substr(0, text.size() - kUnfinished.size());
      continue;
    }
    if (text.rfind("<... ", 0) == 0) {
      const std::size_t resumed = text.find("resumed>");
      if (resumed == std::string::npos || unfinished.count(pid) == 0)
        continue;
      text = unfinished[pid] + text.substr(resumed + 8);
      unfinished.erase(pid);
    }
    if (std::optional<Syscall> call = SplitCall(text)) {
      call->pid = pid;
      calls.push_back(*call);
    }
  }
  return calls;
}

std::string Joined(const std::string& dir, const std::string& name) {
  return !name.empty() && name.front() == '/' ? name : dir + "/" + name;
}

// Follows the calls over the names and inodes of the tree.
class TraceReader {
 public:
  TraceReader(const std::string& root, const Files& before, FsTrace* out)
      : prefix_(root + "/"), out_(out) {
    for (const auto& [path, content] : before) {
      sizes_[out_->inodes] = content.size();
      names_[path] = out_->inodes++;
    }
  }

  bool Read(const Syscall& call, std::string* err);

 private:
  // The path relative to the root, or nullopt for one outside it.
  std::optional<std::string> Inside(const std::string& path) const {
    if (path.size() + 1 == prefix_.size() && prefix_.compare(0, path.size(), path) == 0)
      return std::string();  // the root itself, whose fsync makes its entries durable
    if (path.compare(0, prefix_.size(), prefix_) != 0)
      return std::nullopt;
    return path.substr(prefix_.size());
  }
  // The file a descriptor is open on, -1 for a directory or a file outside the tree.
  int InodeOf(const Fd& fd) const {
    std::optional<std::string> path = Inside(fd.path);
    if (!path || fd.deleted)
      return -1;
    auto found = names_.find(*path);
    return found == names_.end() ? -1 : found->second;
  }
  void Add(FsOp op, const std::string& text) {
    op.call = text;
    out_->ops.push_back(std::move(op));
  }
  bool Open(const Syscall& call, const std::string& path, const std::string& flags,
            const std::string& fd);
  bool Rename(const std::string& from, const std::string& to, const std::string& text);

  std::string prefix_;
  FsTrace* out_;
  std::map<std::string, int> names_;        // the tree's names now
  std::map<int, std::size_t> sizes_;        // the length of each file written to
  std::map<std::string, std::size_t> pos_;  // the offset of each descriptor, by "pid:fd"
};

bool TraceReader::Open(const Syscall& call, const std::string& path, const std::string& flags,
                       const std::string& fd) {
  std::optional<std::string> inside = Inside(path);
  if (!inside || flags.find("O_TMPFILE") != std::string::npos ||
      flags.find("O_DIRECTORY") != std::string::npos)
    return true;
  const std::string text = call.name + " " + *inside + " " + flags;
  auto found = names_.find(*inside);
  if (found == names_.end()) {
    if (flags.find("O_CREAT") == std::string::npos)
      return true;
    const int inode = out_->inodes++;
    names_[*inside] = inode;
    Add(MakeOp(OpKind::kCreate, *inside, "", inode), text);
  } else if (flags.find("O_TRUNC") != std::string::npos) {
    Add(MakeOp(OpKind::kTruncate, "", "", found->second, 0), text);
    sizes_[found->second] = 0;
  }
  pos_[call.pid + ":" + fd] = flags.find("O_APPEND") != std::string::npos ? std::string::npos : 0;
  return true;
}

bool TraceReader::Rename(const std::string& from, const std::string& to, const std::string& text) {
  std::optional<std::string> inFrom = Inside(from);
  std::optional<std::string> inTo = Inside(to);
  if (!inFrom && !inTo)
    return true;
  if (!inFrom || !inTo || names_.count(*inFrom) == 0)
    return false;
  const int inode = names_[*inFrom];
  names_.erase(*inFrom);
  names_[*inTo] = inode;
  Add(MakeOp(OpKind::kRename, *inFrom, *inTo, inode), text + " " + *inFrom + " -> " + *inTo);
  return true;
}

bool TraceReader::Read(const Syscall& call, std::string* err) {
  if (call.result.rfind("-1", 0) == 0 || call.result.rfind("?", 0) == 0)
    return true;  // failed or never returned: it changed nothing
  const std::vector<std::string>& a = call.args;
  auto fail = [&](const std::string& why) {
    *err = call.name + ": " + why;
    return false;
  };
  const std::string& name = call.name;
  if (name == "openat" || name == "open" || name == "creat") {
    std::optional<std::string> path;
    std::string flags = name == "creat" ? "O_CREAT|O_TRUNC" : "";
    if (name == "openat" && a.size() >= 3) {
      std::optional<Fd> dir = FdOf(a[0]);
      path = Quoted(a[1]);
      if (dir && path)
        path = Joined(dir->path, *path);
      flags = a[2];
    } else if (a.size() >= (name == "creat" ? 1u : 2u)) {
      path = Quoted(a[0]);
      if (name == "open")
        flags = a[1];
    }
    if (!path)
      return fail("unreadable path");
    // The descriptor's own path, as -y shows the result, is the one later calls name it by.
    std::optional<Fd> result = FdOf(call.result);
    if (!result)
      return fail("no descriptor shown");
    return Open(call, result->path, flags, result->number);
  }
  if (name == "rename" || name == "renameat" || name == "renameat2") {
    std::optional<std::string> from;
    std::optional<std::string> to;
    if (name == "rename" && a.size() == 2) {
      from = Quoted(a[0]);
      to = Quoted(a[1]);
    } else if (a.size() >= 4) {
      std::optional<Fd> fromDir = FdOf(a[0]);
      std::optional<Fd> toDir = FdOf(a[2]);
      from = Quoted(a[1]);
      to = Quoted(a[3]);
      if (fromDir && toDir && from && to) {
        from = Joined(fromDir->path, *from);
        to = Joined(toDir->path, *to);
      }
      if (a.size() == 5 && a[4].find("RENAME_EXCHANGE") != std::string::npos)
        return fail("exchange not followed");
    }
    if (!from || !to)
      return fail("unreadable path");
    return Rename(*from, *to, name) || fail("renames a name the trace does not know: " + *from);
  }
  if (name == "unlink" || name == "unlinkat") {
    const std::size_t at = name == "unlink" ? 0 : 1;
    std::optional<std::string> path = a.size() > at ? Quoted(a[at]) : std::nullopt;
    if (name == "unlinkat" && path) {
      std::optional<Fd> dir = FdOf(a[0]);
      if (a.size() == 3 && a[2].find("AT_REMOVEDIR") != std::string::npos)
        path = std::nullopt;
      else if (dir && path)
        path = Joined(dir->path, *path);
    }
    std::optional<std::string> inside = path ? Inside(*path) : std::nullopt;
    if (!inside)
      return true;
    auto found = names_.find(*inside);
    if (found == names_.end())
      return fail("removes a name the trace does not know: " + *inside);
    Add(MakeOp(OpKind::kUnlink, *inside, "", found->second), name + " " + *inside);
    names_.erase(found);
    return true;
  }
  if (name == "write" || name == "pwrite64") {
    std::optional<Fd> fd = FdOf(a.empty() ? "" : a[0]);
    std::optional<std::string> bytes = a.size() >= 2 ? Quoted(a[1]) : std::nullopt;
    if (!fd)
      return fail("unreadable descriptor");
    const int inode = InodeOf(*fd);
    if (inode < 0)
      return true;
    const std::size_t written = std::strtoul(call.result.c_str(), nullptr, 10);
    if (!bytes || bytes->size() < written)
      return fail("bytes cut off in the trace of " + fd->path);
    std::size_t offset = 0;
    if (name == "pwrite64" && a.size() >= 4) {
      offset = std::strtoul(a[3].c_str(), nullptr, 10);
    } else {
      std::size_t& pos = pos_[call.pid + ":" + fd->number];
      offset = pos == std::string::npos ? sizes_[inode] : pos;
      pos = offset + written;
    }
    sizes_[inode] = std::max(sizes_[inode], offset + written);
    Add(MakeOp(OpKind::kWrite, "", "", inode, offset, bytes->substr(0, written)),
        name + " " + std::to_string(written) + " bytes at " + std::to_string(offset) + " of " +
            *Inside(fd->path));
    return true;
  }
  if (name == "fsync" || name == "fdatasync" || name == "syncfs" || name == "ftruncate" ||
      name == "fchmod") {
    std::optional<Fd> fd = FdOf(a.empty() ? "" : a[0]);
    if (!fd)
      return fail("unreadable descriptor");
    std::optional<std::string> inside = Inside(fd->path);
    if (!inside || fd->deleted)
      return true;
    const int inode = InodeOf(*fd);
    if (name == "syncfs") {
      Add(MakeOp(OpKind::kSyncfs), name + " " + *inside);
    } else if (name == "ftruncate" || name == "fchmod") {
      if (inode < 0 || a.size() < 2)
        return fail("not on a file");
      const std::size_t value = std::strtoul(a[1].c_str(), nullptr, name == "fchmod" ? 8 : 10);
      if (name == "ftruncate")
        Add(MakeOp(OpKind::kTruncate, "", "", inode, value), name + " " + *inside);
      else
        Add(MakeOp(OpKind::kMode, "", "", inode, 0, "", static_cast<unsigned>(value)),
            name + " " + *inside);
    } else {
      Add(MakeOp(OpKind::kFsync, inode < 0 ? *inside : "", "", inode), name + " " + *inside);
    }
    return true;
  }
  if (name == "sync") {
    Add(MakeOp(OpKind::kSyncfs), name);
    return true;
  }
  if (name == "chmod" && a.size() == 2) {
    std::optional<std::string> path = Quoted(a[0]);
    std::optional<std::string> inside = path ? Inside(*path) : std::nullopt;
    if (inside && names_.count(*inside))
      Add(MakeOp(OpKind::kMode, "", "", names_[*inside], 0, "",
                 static_cast<unsigned>(std::strtoul(a[1].c_str(), nullptr, 8))),
          name + " " + *inside);
    return true;
  }
  // Whatever else of the traced calls reaches the tree is not followed: say so rather than
  // explore states that miss it.
  for (const std::string& arg : a) {
    std::optional<std::string> path = Quoted(arg);
    std::optional<Fd> fd = FdOf(arg);
    if ((path && Inside(*path)) || (fd && Inside(fd->path)))
      return fail("changes the tree in a way the crash states do not follow");
  }
  return true;
}

}  // namespace

RunResult RunTraced(const std::string& program, const std::vector<std::string>& args,
                    const std::vector<std::string>& env, const std::vector<std::string>& tracedEnv,
                    const std::string& traceFile) {
  std::vector<std::string> straceArgv{"strace",     "-f",      "-qq",    "-y",          "-xx",
                                      "-s",         "1048576", "-e",     "signal=none", "-e",
                                      kTracedCalls, "-o",      traceFile};
  for (const std::string& variable : tracedEnv) {
    straceArgv.push_back("-E");
    straceArgv.push_back(variable);
  }
  straceArgv.push_back("--");
  straceArgv.push_back(program);
  straceArgv.insert(straceArgv.end(), args.begin(), args.end());
  return Run("strace", straceArgv, env);
}

bool ParseFsTrace(const std::string& traceText, const std::string& root, const Files& before,
                  FsTrace* trace, std::string* err) {
  TraceReader reader(root, before, trace);
  for (const Syscall& call : CallsOf(traceText)) {
    if (!reader.Read(call, err))
      return false;
  }
  return true;
}
