// Records what both tools print and write on the sample tree and on a generated tree of 1,000
// label formats, and compares the record byte for byte with the one kept beside this file.
// Setting SORVANE_UPDATE_GOLDEN=1 rewrites the kept records instead (review the diff).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "harness.h"

namespace {

namespace fs = std::filesystem;

const std::string kModel = "lm7100d";
const std::vector<std::string> kDriverFiles = {"vnlm7100dfunc", "vnlm7100drc", "paperinflm7100dsv1",
                                               "ImagingArea", "PaperDimension"};

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(at, end - at));
    at = end;
  }
  return lines;
}

// An identifier of the generated tree: the name length, then a serial in place of the label's
// size and the moment of its addition, so that identifiers are distinct unless made equal.
std::string Id(std::size_t nameLength, int serial) {
  char id[32];
  snprintf(id, sizeof id, "VnL%02X3E064%05X", static_cast<unsigned>(nameLength),
           static_cast<unsigned>(serial));
  return id;
}

std::string Name(int i) {
  char name[32];
  snprintf(name, sizeof name, "Format %04d", i);
  return name;
}

// The function-definition file of the generated tree: the sample's selection section, then
// 1,000 lines after "[CustomTape]", most of them plain label entries, the rest the cases a
// reader has to get right: names and identifiers given twice (the first wins), CR line ends,
// names of 32 bytes, entries in comments and inside other text, and malformed entries.
std::string GeneratedFuncFile(const std::string& head, std::string* tables) {
  std::string out = head;
  std::string paperinf, imaging, dimension;
  for (int i = 0; i < 1000; ++i) {
    std::string name = Name(i);
    std::string line;
    bool plain = false;
    switch (i % 50) {
      case 7:  // the name of the tape before, another identifier
        line = Id(11, i) + "/" + Name(i - 1) + "\n";
        break;
      case 13:  // the identifier of a tape before, another name
        line = Id(11, i - 3) + "/" + name + "\n";
        break;
      case 21:  // a CR line end
        line = Id(11, i) + "/" + name + "\r\n";
        break;
      case 22:  // the name length counts the CR as well
        line = Id(12, i) + "/" + name + "\r\n";
        break;
      case 29:  // 32 bytes
        name = "Warehouse shelf label 62x29 " + std::to_string(1000 + i);
        line = Id(name.size(), i) + "/" + name + "\n";
        plain = true;
        break;
      case 31:  // no "/" after the identifier
        line = Id(11, i) + ":" + name + "\n";
        break;
      case 32:  // the name length is no hexadecimal number
        line = "VnLZZ3E064" + Id(11, i).substr(10) + "/" + name + "\n";
        break;
      case 33:  // a commented-out entry still counts
        line = "#" + Id(11, i) + "/" + name + "\n";
        break;
      case 34:  // an entry after other text
        line = "  see VnL? no: " + Id(11, i) + "/" + name + "\n";
        break;
      case 35:  // an empty name
        line = Id(0, i) + "/" + name + "\n";
        break;
      case 36:  // cut short
        line = Id(11, i).substr(0, 9) + "\n";
        break;
      case 37:  // blanks and a tab inside the name
        name = "Shelf\t " + std::to_string(i) + " mm";
        line = Id(name.size(), i) + "/" + name + "\n";
        plain = true;
        break;
      case 38:  // a name length above 99
        line = Id(0x64, i) + "/" + name + "\n";
        break;
      case 39:  // a name length beyond the line's end
        line = Id(20, i) + "/" + name + "\n";
        break;
      case 40:  // a NUL byte inside the name
        line = Id(11, i) + "/" + name.substr(0, 4) + std::string(1, '\0') + name.substr(5) + "\n";
        break;
      default:
        line = Id(11, i) + "/" + name + "\n";
        plain = true;
        break;
    }
    out += line;
    if (plain) {
      std::string id = line.substr(0, 15);
      paperinf += id + "/" + name + ":\t471\t775\n";
      imaging += id + ":\t4.25\t4.25\t171.50\t279.21\n";
      dimension += id + ":\t175.75\t283.46\n";
    }
  }
  tables[0] = paperinf;
  tables[1] = imaging;
  tables[2] = dimension;
  return out;
}

class GoldenTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* model : {"lm7100d", "lm7120dn"}) {
      std::string lpd = root_.path() + "/" + model + "/lpd";
      fs::create_directories(lpd);
      fs::create_symlink(FAKE_COMPANION, lpd + "/vnpapertoolcups");
    }
  }

  std::string Inf(const std::string& name, const std::string& model = kModel) const {
    return root_.Inf(model, name);
  }

  void Generate() {
    std::string tables[3];
    WriteFile(Inf("vnlm7100dfunc"), GeneratedFuncFile(ReadFile(Inf("vnlm7100dfunc")), tables));
    for (int t = 0; t < 3; ++t) {
      const std::string& file = kDriverFiles[2 + t];
      WriteFile(Inf(file), ReadFile(Inf(file)) + tables[t]);
    }
    // Another model's file with CR LF line ends throughout: it reads as with newlines, sections,
    // ranges and label entries alike.
    std::string crlf;
    for (const std::string& line : SplitLines(ReadFile(Inf("vnlm7120dnfunc", "lm7120dn")) +
                                              Id(8, 1) + "/CR label\n" + Id(8, 2) + "/CR other\n"))
      crlf += line.substr(0, line.size() - 1) + "\r\n";
    WriteFile(Inf("vnlm7120dnfunc", "lm7120dn"), crlf);
  }

  void Record(const std::vector<std::string>& argv, const std::string& program) {
    record_ += "$";
    for (const std::string& arg : argv)
      record_ += " '" + arg + "'";
    record_ += "\n";
    RunResult r = ::Run(BinDir() + "/" + program, argv,
                        {root_.Env(), "PAPERTOOL_FAKE_LOG=" + Log(), "PAPERTOOL_FAKE_STATUS=0"});
    record_ += "status " + std::to_string(r.status) + "\n--- stdout\n" + r.out + "--- stderr\n" +
               r.err + "---\n";
  }
  void PrintConf(const std::vector<std::string>& args,
                 const std::string& name = "vnprintconf_lm7100d") {
    std::vector<std::string> argv = {name};
    argv.insert(argv.end(), args.begin(), args.end());
    Record(argv, "vnprintconf");
  }
  void PaperTool(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"vnpapertoollpr_lm7100d"};
    argv.insert(argv.end(), args.begin(), args.end());
    Record(argv, "vnpapertoollpr");
  }

  void File(const std::string& path) { record_ += "=== " + path + "\n" + ReadFile(path) + "===\n"; }
  // A binary file, as hexadecimal bytes, 32 to a line.
  void HexFile(const std::string& path) {
    std::string bytes = ReadFile(path);
    record_ += "=== " + path + " (hexadecimal)\n";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      char hex[4];
      snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(bytes[i]));
      record_ += hex;
      record_ += (i % 32 == 31 || i + 1 == bytes.size()) ? "\n" : " ";
    }
    record_ += "===\n";
  }

  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> files;
    for (const std::string& name : kDriverFiles)
      files[name] = ReadFile(Inf(name));
    return files;
  }
  // The lines of each driver file that differ from `before`: the common head and tail are
  // counted, the lines between them shown, which determines the new file exactly.
  void Changes(const std::map<std::string, std::string>& before) {
    for (const auto& [name, old] : before) {
      std::vector<std::string> a = SplitLines(old);
      std::vector<std::string> b = SplitLines(ReadFile(Inf(name)));
      std::size_t head = 0;
      while (head < a.size() && head < b.size() && a[head] == b[head])
        ++head;
      std::size_t tail = 0;
      while (tail < a.size() - head && tail < b.size() - head &&
             a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
      if (head == a.size() && head == b.size())
        continue;
      record_ += "=== " + name + ": " + std::to_string(head) + " lines kept, then\n";
      for (std::size_t i = head; i < a.size() - tail; ++i)
        record_ += "- " + a[i];
      for (std::size_t i = head; i < b.size() - tail; ++i)
        record_ += "+ " + b[i];
      record_ += "=== and " + std::to_string(tail) + " lines kept\n";
    }
  }

  std::string Log() const { return root_.path() + "/companion.log"; }

  // The runs shared by both trees. `selectable` are names of custom formats the tree holds.
  void Scenario(const std::vector<std::string>& selectable, const std::string& removable) {
    const std::string rc = Inf("vnlm7100drc");
    PrintConf({});
    PrintConf({"-P", "lp"});
    PrintConf({"-P"});
    PrintConf({"-Q", "lp", "-copy", "2"});
    PrintConf({"-P", "lp", "-copy"});
    PrintConf({"-P", "lp", "-copy", "1000"});
    PrintConf({"-P", "lp", "-peeler", "ON"});
    PrintConf({"-P", "lp", "-media", "No such label"});
    PrintConf({"-P", "lp", "-nosuch", "1"});
    PrintConf({"-P", "lp"}, "vnprintconf_lm9999");
    PrintConf({"-P", "lp", "-rcfile", root_.path() + "/missing.rc", "-copy", "2"});
    WriteFile(root_.path() + "/bad.rc", "# a comment\nCopies=1\n[lm7100d]\n");
    PrintConf({"-P", "lp", "-rcfile", root_.path() + "/bad.rc", "-copy", "2"});
    for (const std::string& name : selectable) {
      PrintConf({"-P", "lp", "-media", name});
      File(rc);
    }
    PrintConf({"-P", "lp", "-media", "58X1", "-copy", "3", "-brit", "-2"});
    File(rc);
    // A selection that names no known format falls back to 58X1 at the next write.
    WriteFile(root_.path() + "/other.rc",
              "[myqueue]\nMediaSize=VnL0B3E06400000\nCopies=abc\nCutAtEnd=MAYBE\n");
    PrintConf({"-P", "lp", "-rcfile", root_.path() + "/other.rc", "-cutend", "OFF"});
    File(root_.path() + "/other.rc");

    std::map<std::string, std::string> before = Snapshot();
    PaperTool({"-P", "lp",  "-n", "Golden add", "-w", "62",  "-h", "100", "-g", "3",
               "-t", "1.5", "-b", "1.5",        "-l", "1.5", "-r", "1.5", "-S", "1"});
    Changes(before);
    HexFile(Inf("customtape/Golden add.bin"));
    before = Snapshot();
    PrintConf({"-P", "lp", "-media", "Golden add"});
    Changes(before);
    PaperTool({"-P", "lp", "-d", "Golden add"});
    Changes(before);
    before = Snapshot();
    PaperTool({"-P", "lp", "-d", removable});
    Changes(before);
    PaperTool({"-P", "lp", "-d", "No such label"});
    File(Log());
  }

  // The record with the root's path and the moment-dependent part of new identifiers replaced,
  // compared with (or written to) the kept file `name`.
  void Compare(const std::string& name) {
    std::string text = record_;
    for (std::size_t at = text.find(root_.path()); at != std::string::npos;
         at = text.find(root_.path(), at))
      text.replace(at, root_.path().size(), "<root>");
    std::vector<std::string> log = SplitLines(FileExists(Log()) ? ReadFile(Log()) : "");
    for (std::size_t i = 0; i + 1 < log.size(); ++i) {
      if (log[i] != "-specid\n")
        continue;
      std::string id = log[i + 1].substr(0, 15);
      for (std::size_t at = text.find(id); at != std::string::npos; at = text.find(id, at))
        text.replace(at, id.size(), id.substr(0, 10) + "#####");
    }
    std::string path = std::string(GOLDEN_DIR) + "/" + name;
    const char* update = getenv("SORVANE_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
      WriteFile(path, text);
      return;
    }
    std::string expected = ReadFile(path);
    if (expected == text)
      return;
    std::size_t at = 0;
    while (at < expected.size() && at < text.size() && expected[at] == text[at])
      ++at;
    std::size_t line = 1 + std::count(text.begin(), text.begin() + at, '\n');
    std::size_t start = text.rfind('\n', at == 0 ? 0 : at - 1);
    start = start == std::string::npos ? 0 : start + 1;
    FAIL() << name << " differs from line " << line
           << " on:\n  expected: " << expected.substr(start, 200)
           << "\n  actual:   " << text.substr(start, 200);
  }

  ScratchRoot root_;
  std::string record_;
};

TEST_F(GoldenTest, SampleTree) {
  Scenario({}, "76x26");
  Compare("sample.txt");
}

TEST_F(GoldenTest, GeneratedTree) {
  Generate();
  Scenario({"Format 0000", "Format 0006", "Warehouse shelf label 62x29 1029", "Shelf\t 37 mm",
            "Format 0021", "Format 0013", "Form"},
           "Format 0006");
  PrintConf({"-P", "lp"}, "vnprintconf_lm7120dn");
  PrintConf({"-P", "lp", "-media", "CR label", "-copy", "2"}, "vnprintconf_lm7120dn");
  File(Inf("vnlm7120dnrc", "lm7120dn"));
  PrintConf({"-P", "lp", "-cutend", "ON"}, "vnprintconf_lm7120dn");
  Compare("generated.txt");
}

}  // namespace
