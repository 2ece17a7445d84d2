// A scratch copy of the sample tree for end-to-end runs of vnlabeladm on formats the label tool
// added: the label tool's companion there accepts every request, so that no CUPS server is
// needed.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "harness.h"

class LabelToolModel {
 public:
  LabelToolModel() {
    const std::string lpd = root_.path() + "/lm7100d/lpd";
    std::filesystem::create_directories(lpd);
    WriteFile(lpd + "/vnpapertoolcups", "#!/bin/sh\nexit 0\n");
    std::filesystem::permissions(lpd + "/vnpapertoolcups", std::filesystem::perms::owner_all);
  }

  // vnpapertoollpr_lm7100d -P lp ARGS
  RunResult LabelTool(const std::vector<std::string>& args) const {
    std::vector<std::string> argv = {"vnpapertoollpr_lm7100d", "-P", "lp"};
    argv.insert(argv.end(), args.begin(), args.end());
    return Run(BinDir() + "/vnpapertoollpr", argv, {root_.Env()});
  }
  // vnlabeladm_lm7100d ARGS
  RunResult Adm(const std::vector<std::string>& args) const {
    std::vector<std::string> argv = {"vnlabeladm_lm7100d"};
    argv.insert(argv.end(), args.begin(), args.end());
    return Run(BinDir() + "/vnlabeladm", argv, {root_.Env()});
  }

  std::string Inf(const std::string& name) const { return root_.Inf("lm7100d", name); }
  FileStates Snapshot() const { return FileStatesUnder(root_.path() + "/lm7100d/inf"); }

 private:
  ScratchRoot root_;
};
