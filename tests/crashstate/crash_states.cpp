#include "crash_states.h"

#include <set>

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
// Up to this many operations open at one point, every set of them is lost in some state.
constexpr std::size_t kMaxLostTogether = 12;

std::string DirOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool IsSync(OpKind kind) {
  return kind == OpKind::kFsync || kind == OpKind::kSyncfs;
}

bool IsEntry(OpKind kind) {
  return kind == OpKind::kCreate || kind == OpKind::kRename || kind == OpKind::kUnlink;
}

// The directories whose fsync makes an entry operation durable.
std::set<std::string> DirsOf(const FsOp& op) {
  std::set<std::string> dirs{DirOf(op.path)};
  if (op.kind == OpKind::kRename)
    dirs.insert(DirOf(op.to));
  return dirs;
}

// The tree after the first `point` operations but those `dropped`, with `cut` (a write) moving
// only the first half of its bytes.
Files Replay(const Files& before, const FsTrace& trace, std::size_t point,
             const std::set<std::size_t>& dropped, std::size_t cut) {
  std::vector<std::string> content;
  std::map<std::string, int> names;
  for (const auto& [path, bytes] : before) {
    names[path] = static_cast<int>(content.size());
    content.push_back(bytes);
  }
  content.resize(static_cast<std::size_t>(trace.inodes));
  for (std::size_t i = 0; i < point; ++i) {
    if (dropped.count(i) != 0)
      continue;
    const FsOp& op = trace.ops[i];
    switch (op.kind) {
      case OpKind::kCreate:
        names[op.path] = op.inode;
        break;
      case OpKind::kRename: {
        auto from = names.find(op.path);
        if (from != names.end() && from->second == op.inode)
          names.erase(from);
        names[op.to] = op.inode;
        break;
      }
      case OpKind::kUnlink: {
        auto found = names.find(op.path);
        if (found != names.end() && found->second == op.inode)
          names.erase(found);
        break;
      }
      case OpKind::kWrite: {
        std::string& data = content[static_cast<std::size_t>(op.inode)];
        const std::string bytes = i == cut ? op.bytes.substr(0, op.bytes.size() / 2) : op.bytes;
        if (data.size() < op.offset + bytes.size())
          data.resize(op.offset + bytes.size(), '\0');
        data.replace(op.offset, bytes.size(), bytes);
        break;
      }
      case OpKind::kTruncate:
        content[static_cast<std::size_t>(op.inode)].resize(op.offset, '\0');
        break;
      case OpKind::kMode:
      case OpKind::kFsync:
      case OpKind::kSyncfs:
        break;
    }
  }
  Files files;
  for (const auto& [path, inode] : names)
    files[path] = content[static_cast<std::size_t>(inode)];
  return files;
}

}  // namespace

bool Durable(const std::vector<FsOp>& ops, std::size_t index, std::size_t point) {
  const FsOp& op = ops[index];
  std::set<std::string> unsynced = IsEntry(op.kind) ? DirsOf(op) : std::set<std::string>();
  for (std::size_t i = index + 1; i < point; ++i) {
    const FsOp& later = ops[i];
    if (later.kind == OpKind::kSyncfs)
      return true;
    if (later.kind != OpKind::kFsync)
      continue;
    if (IsEntry(op.kind) && later.inode < 0)
      unsynced.erase(later.path);
    else if (!IsEntry(op.kind) && later.inode == op.inode)
      return true;
  }
  return IsEntry(op.kind) && unsynced.empty();
}

std::vector<CrashState> CrashStatesOf(const Files& before, const FsTrace& trace,
                                      std::size_t* explored) {
  std::map<Files, CrashState> states;
  *explored = 0;
  const std::size_t end = trace.ops.size();
  auto add = [&](std::size_t point, const std::set<std::size_t>& dropped, std::size_t cut) {
    ++*explored;
    Files files = Replay(before, trace, point, dropped, cut);
    std::string how = "after " + (point == 0 ? "nothing" : trace.ops[point - 1].call);
    for (std::size_t i : dropped)
      how += ", without " + trace.ops[i].call;
    if (cut != kNone)
      how += ", with " + trace.ops[cut].call + " cut short";
    auto [found, inserted] = states.try_emplace(files, CrashState{files, point, how});
    found->second.atEnd |= point == end;
    if (inserted || point != end)
      return;
    // The state a cut after the end leaves is the one to report for it.
    found->second.point = point;
    found->second.how = how;
  };
  for (std::size_t point = 0; point <= end; ++point) {
    std::vector<std::size_t> open;  // what a cut here may lose
    for (std::size_t i = 0; i < point; ++i) {
      // A mode is not part of a state: losing one leaves the same files.
      const OpKind kind = trace.ops[i].kind;
      if (!IsSync(kind) && kind != OpKind::kMode && !Durable(trace.ops, i, point))
        open.push_back(i);
    }
    // Every set of them that may be lost, or when they are many each one alone.
    const bool everySet = open.size() <= kMaxLostTogether;
    const std::size_t sets = everySet ? std::size_t{1} << open.size() : open.size() + 1;
    for (std::size_t set = 0; set < sets; ++set) {
      std::set<std::size_t> dropped;
      for (std::size_t bit = 0; bit < open.size(); ++bit) {
        if (everySet ? (set >> bit & 1) != 0 : set == bit + 1)
          dropped.insert(open[bit]);
      }
      add(point, dropped, kNone);
    }
    for (std::size_t i : open) {
      if (trace.ops[i].kind == OpKind::kWrite && trace.ops[i].bytes.size() > 1)
        add(point, {}, i);
    }
  }
  std::vector<CrashState> distinct;
  for (auto& [files, state] : states)
    distinct.push_back(std::move(state));
  return distinct;
}

Files Replayed(const Files& before, const FsTrace& trace) {
  return Replay(before, trace, trace.ops.size(), {}, kNone);
}
