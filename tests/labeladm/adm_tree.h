// What the end-to-end runs of vnlabeladm do to a model tree: run it, read and edit a driver
// file line by line, and list the formats it finds.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model_tree.h"

inline RunResult Adm(const ModelTree& tree, const std::vector<std::string>& args) {
  return RunTool(tree, {Tool::kLabelAdm, args});
}

inline std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(path));
  for (std::string line; std::getline(in, line);)
    lines.push_back(line + "\n");
  return lines;
}

inline void PutLines(const std::string& path, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += line;
  WriteFile(path, text);
}

// The 1-based number of the first line of the file holding `text`.
inline std::size_t LineWith(const std::string& path, const std::string& text) {
  std::vector<std::string> lines = Lines(path);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find(text) != std::string::npos)
      return i + 1;
  }
  ADD_FAILURE() << text << " not in " << path;
  return 0;
}

inline void EraseLine(const std::string& path, std::size_t number) {
  std::vector<std::string> lines = Lines(path);
  lines.erase(lines.begin() + static_cast<long>(number) - 1);
  PutLines(path, lines);
}

inline void Append(const std::string& path, const std::string& text) {
  WriteFile(path, ReadFile(path) + text);
}

inline std::vector<std::string> FormatNames(const ModelTree& tree) {
  RunResult r = Adm(tree, {"list", "--json"});
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<std::string> names;
  const nlohmann::json list = nlohmann::json::parse(r.out);
  for (const auto& format : list["formats"])
    names.push_back(format["name"]);
  return names;
}
