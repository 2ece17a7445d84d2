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

  // Gives a format the label tool added another name of the same byte length, as a hand edit
  // would: its label entry, its paper information line and its media command file. For names
  // that the label tool refuses (no queue could hold them) but the files may still hold.
  void RenameByHand(const std::string& from, const std::string& to) const {
    for (const char* file : {"vnlm7100dfunc", "paperinflm7100dsv1"}) {
      std::string text = ReadFile(Inf(file));
      const std::size_t at = text.find("/" + from);
      if (at != std::string::npos)
        text.replace(at + 1, from.size(), to);
      WriteFile(Inf(file), text);
    }
    std::filesystem::rename(Inf("customtape/" + from + ".bin"), Inf("customtape/" + to + ".bin"));
  }
  FileStates Snapshot() const { return FileStatesUnder(root_.path() + "/lm7100d/inf"); }

 private:
  ScratchRoot root_;
};
