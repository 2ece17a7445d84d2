// Installs the project into a scratch DESTDIR the way a packager does, and checks what an
// administrator gets there: per-model programs that serve their model, manual pages that
// cover every option and render cleanly, and completion that offers the model's values.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "harness.h"

namespace fs = std::filesystem;

namespace {

// lm5060n and lm5010 stand here but not among the label models below, so the tests ask them for no
// label tool, companion or vnlabeladm name. A model added to a list needs its installed names, or
// the link checks fail.
const std::vector<std::string> kSettingsModels = {"lm7100d",    "lm7120dn", "lm7300d", "lm7320dn",
                                                  "lm7350dnwb", "lm5060n",  "lm5010"};
const std::vector<std::string> kLabelModels = {"lm7100d", "lm7120dn", "lm7300d", "lm7320dn",
                                               "lm7350dnwb"};

// The caller owns the directory and has to remove it.
std::string MakeTempDir() {
  std::string path = (fs::temp_directory_path() / "sorvane-pkg.XXXXXX").string();
  // mkdtemp writes the chosen name over the six X's in the string's own buffer. The length stays
  // the same, so the string is valid afterwards without a resize.
  if (mkdtemp(path.data()) == nullptr)
    throw std::runtime_error("mkdtemp failed");
  return path;
}

// One `cmake --install --prefix /usr` into a scratch DESTDIR per test process.
class Installation {
 public:
  // The function-local static runs the install at the first call and keeps the tree until the
  // process exits. Tests share it through a const reference, so they must not write into it. If
  // the constructor throws, the static stays unset and the next call tries again.
  static const Installation& Get() {
    static Installation installation;
    return installation;
  }
  // `path` as the package has it, e.g. "/usr/sbin/vnprintconf_lm7100d".
  std::string operator()(const std::string& path) const { return destdir_ + path; }

  // The destructor deletes the tree, so a second object with the same path would take it away from
  // the first.
  Installation(const Installation&) = delete;
  Installation& operator=(const Installation&) = delete;

 private:
  // destdir_ has to be set in the initializer list, because the command's environment is built
  // from it. DESTDIR goes in front of the prefix: a file meant for /usr/sbin lands in destdir_ +
  // "/usr/sbin", while the install itself still works with /usr as its prefix.
  Installation() : destdir_(MakeTempDir()) {
    RunResult r = ::Run(SORVANE_CMAKE,
                        {"cmake", "--install", SORVANE_BUILD_DIR, "--prefix", "/usr"},
                        {"DESTDIR=" + destdir_});
    // An exception, not an EXPECT, keeps the tests from going on with a half-installed tree.
    if (r.status != 0)
      throw std::runtime_error("cmake --install failed:\n" + r.out + r.err);
  }
  // The error_code overload keeps a failed removal from throwing; an exception that left the
  // destructor would end the process.
  ~Installation() {
    std::error_code ec;
    fs::remove_all(destdir_, ec);
  }

  // Has no slash at its end, so paths given to operator() must begin with one.
  std::string destdir_;
};

// The lambda takes unsigned char because std::toupper is undefined for negative values other than
// EOF, which a plain char may hold.
std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// The page as man shows it, hyphenation off in the pages, so options stand whole.
std::string RenderedPage(const std::string& page) {
  // The page's path is passed as the script's $0, so the shell never parses it as code and blanks
  // in it do no harm. MANWIDTH fixes the line width whatever the terminal. Warnings are dropped
  // here; the rendering test collects them in a run of its own.
  RunResult r = ::Run("/bin/sh", {"sh", "-c", "MANWIDTH=80 man -l \"$0\" 2>/dev/null", page});
  EXPECT_EQ(r.status, 0) << page;
  return r.out;
}

// Splits at blanks and at the punctuation below, so "[-P lp|-d Name]" gives -P, lp, -d and Name.
// The characters "-", "=", "<", ">" and "/" do not split. OptionsIn relies on this and cuts the
// last four off itself. The set drops order and repeats.
std::set<std::string> Words(const std::string& text) {
  std::set<std::string> words;
  std::string word;
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c)) ||
        std::string("[]()|,.;:\"'").find(c) != std::string::npos) {
      // Two separators in a row, as in "], ", leave the word empty; that must not enter the set.
      if (!word.empty())
        words.insert(word);
      word.clear();
    } else {
      word += c;
    }
  }
  // The last word may have no separator after it.
  if (!word.empty())
    words.insert(word);
  return words;
}

// The options that a usage text shows: every word that begins with "-" and a letter.
std::set<std::string> OptionsIn(const std::string& usage) {
  std::set<std::string> options;
  for (const std::string& word : Words(usage)) {
    // The size test lets a lone "-" pass by before word[1] is looked at. Negative numbers and
    // words that begin with "--" fail the letter test. The cut turns "-media=<size>" into
    // "-media"; with none of those characters in the word, find_first_of gives npos and the whole
    // word is kept.
    if (word.size() > 1 && word[0] == '-' && std::isalpha(static_cast<unsigned char>(word[1])))
      options.insert(word.substr(0, word.find_first_of("=<>/")));
  }
  return options;
}

// is_symlink has to come first, since read_symlink throws for anything that is not a link. The
// target is compared as text and not followed, so a link whose target lies outside the scratch
// tree can be checked too.
bool IsSymlinkTo(const std::string& link, const std::string& target) {
  return fs::is_symlink(link) && fs::read_symlink(link) == target;
}

TEST(InstalledPrograms, EverySettingsToolNameServesItsModel) {
  const Installation& installed = Installation::Get();
  std::string emptyRoot = MakeTempDir();
  for (const std::string& model : kSettingsModels) {
    SCOPED_TRACE(model);
    std::string program = installed("/usr/sbin/vnprintconf_" + model);
    // The relative target resolves inside the scratch tree, so running the link below starts the
    // installed program and not one from the host's /usr.
    EXPECT_TRUE(IsSymlinkTo(program, "../lib/sorvane/vnprintconf"));
    // The missing function-definition file that it names shows which model it took.
    RunResult r = ::Run(program, {program, "-P", "lp"}, {"SORVANE_ROOT=" + emptyRoot});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Error: " + emptyRoot + "/" + model + "/inf/vn" + model +
                         "func :cannot open file !!\n"),
              std::string::npos)
        << r.err;
  }
  fs::remove_all(emptyRoot);
}

TEST(InstalledPrograms, EveryLabelToolNameServesItsModel) {
  const Installation& installed = Installation::Get();
  for (const std::string& model : kLabelModels) {
    SCOPED_TRACE(model);
    std::string program = installed("/usr/sbin/vnpapertoollpr_" + model);
    EXPECT_TRUE(IsSymlinkTo(program, "../lib/sorvane/vnpapertoollpr"));
    // Without arguments the tool prints its usage and exits 0. The usage repeats the name it was
    // called by and gives the model in capitals as the queue: for lm7100d, "vnpapertoollpr_lm7100d
    // -P LM7100D". The spelling "Papar_Name" is part of the expected output.
    RunResult r = ::Run(program, {program});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(
        r.out.find("\t\"vnpapertoollpr_" + model + " -P " + Upper(model) + " -d Papar_Name\""),
        std::string::npos)
        << r.out;
  }
}

TEST(InstalledPrograms, EveryLabelAdminNameServesItsModel) {
  if (!SORVANE_HAVE_LABELADM)
    GTEST_SKIP() << "vnlabeladm is not built without the CUPS client library";
  const Installation& installed = Installation::Get();
  std::string emptyRoot = MakeTempDir();
  for (const std::string& model : kSettingsModels) {
    SCOPED_TRACE(model);
    std::string program = installed("/usr/sbin/vnlabeladm_" + model);
    EXPECT_TRUE(IsSymlinkTo(program, "../lib/sorvane/vnlabeladm"));
    // The file it cannot read shows which model it took; every model has its settings.
    RunResult r = ::Run(program, {program, "settings"}, {"SORVANE_ROOT=" + emptyRoot});
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find(emptyRoot + "/" + model + "/inf/vn" + model + "func"), std::string::npos)
        << r.err;
  }
  EXPECT_TRUE(IsSymlinkTo(installed("/usr/sbin/vnlabeladm"), "../lib/sorvane/vnlabeladm"));
  fs::remove_all(emptyRoot);
}

// A queue run reaches the server (here one that is not there) through the installed module.
TEST(InstalledPrograms, LabelAdminFindsItsCupsModule) {
  if (!SORVANE_HAVE_LABELADM)
    GTEST_SKIP() << "vnlabeladm is not built without the CUPS client library";
  const Installation& installed = Installation::Get();
  std::string program = installed("/usr/lib/sorvane/vnlabeladm");
  ScratchRoot root;
  // The program is started by its real path, not through a link in /usr/sbin. Port 1 on the
  // loopback address stands for a server that does not answer.
  RunResult r = ::Run(program, {program, "--model", "lm7100d", "--queue", "lp", "check"},
                      {root.Env(), "CUPS_SERVER=127.0.0.1:1"});
  EXPECT_EQ(r.status, 3) << r.out;
  // Exit status 3 alone would not do, as a module that cannot be loaded gives it too. The message
  // with the server's address shows that the run got past loading and tried the connection.
  EXPECT_NE(r.err.find("queue lp on server 127.0.0.1:1: "), std::string::npos) << r.err;
}

TEST(InstalledPrograms, ListingIsTheBuiltProgramsListing) {
  const Installation& installed = Installation::Get();
  ScratchRoot root;
  std::string program = installed("/usr/sbin/vnprintconf_lm7100d");
  RunResult fromInstall = ::Run(program, {program, "-P", "lp"}, {root.Env()});
  // Both runs get the same argv[0], because the usage line prints it; with different names the
  // final comparison of the two listings would fail.
  RunResult fromBuild = ::Run(BinDir() + "/vnprintconf", {program, "-P", "lp"}, {root.Env()});
  EXPECT_EQ(fromInstall.status, 0) << fromInstall.err;
  // rfind with position 0 tests for a prefix: it can match at the very start or not at all.
  EXPECT_EQ(fromInstall.out.rfind("Usage on lp:\n" + program + " -P lp ", 0), 0u)
      << fromInstall.out;
  EXPECT_NE(fromInstall.out.find(" -media : MediaSize\n"), std::string::npos);
  EXPECT_EQ(fromInstall.out, fromBuild.out);
}

// A stand-in companion that accepts every request takes the CUPS side; the rest is the
// installed tools.
TEST(InstalledPrograms, LabelFormatAddedByTheLabelToolIsOfferedByTheSettingsTool) {
  const Installation& installed = Installation::Get();
  ScratchRoot root;
  std::string companion = root.path() + "/lm7100d/lpd/vnpapertoolcups";
  fs::create_directories(root.path() + "/lm7100d/lpd");
  WriteFile(companion, "#!/bin/sh\nexit 0\n");
  // perm_options::add keeps the read and write bits that the new file already has and adds the
  // execute bits, without which the label tool could not start the script.
  fs::permissions(companion, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec,
                  fs::perm_options::add);
  std::string labelTool = installed("/usr/sbin/vnpapertoollpr_lm7100d");
  std::string settingsTool = installed("/usr/sbin/vnprintconf_lm7100d");

  RunResult add = ::Run(
      labelTool, {labelTool, "-P", "lp", "-n", "Shelf labels", "-w", "62", "-h", "100", "-S", "1"},
      {root.Env()});
  ASSERT_EQ(add.status, 0) << add.out << add.err;
  // The listing is read from the same scratch root after the add, so the new name can reach the
  // settings tool only through the driver files.
  RunResult listing = ::Run(settingsTool, {settingsTool, "-P", "lp"}, {root.Env()});
  EXPECT_NE(listing.out.find("   Shelf labels : Shelf labels\n"), std::string::npos) << listing.out;
  RunResult select =
      ::Run(settingsTool, {settingsTool, "-P", "lp", "-media", "Shelf labels"}, {root.Env()});
  EXPECT_EQ(select.status, 0) << select.err;
  // The hexadecimal digits match what was added: 0C is 12, the length of "Shelf labels", 3E is the
  // 62 given with -w, and 064 is the 100 given with -h. The comparison stops there and leaves the
  // rest of the identifier open.
  EXPECT_NE(ReadFile(root.Inf("lm7100d", "vnlm7100drc")).find("MediaSize=VnL0C3E064"),
            std::string::npos);
}

TEST(InstalledFiles, ManualPagesAndCompletionsFollowEveryName) {
  const Installation& installed = Installation::Get();
  for (const char* page : {"vnprintconf", "vnpapertoollpr", "vnpapertoolcups", "vnlabeladm"})
    EXPECT_TRUE(fs::is_regular_file(installed("/usr/share/man/man8/") + page + ".8.gz")) << page;
  EXPECT_TRUE(fs::is_regular_file(installed("/usr/share/bash-completion/completions/vnprintconf")));

  std::vector<std::pair<std::string, std::string>> names;
  for (const std::string& model : kSettingsModels)
    names.emplace_back("vnprintconf", "vnprintconf_" + model);
  for (const std::string& model : kLabelModels)
    names.emplace_back("vnpapertoollpr", "vnpapertoollpr_" + model);
  for (const std::string& model : kSettingsModels) {
    if (SORVANE_HAVE_LABELADM)
      names.emplace_back("vnlabeladm", "vnlabeladm_" + model);
  }
  for (const auto& [tool, name] : names) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(IsSymlinkTo(installed("/usr/share/man/man8/" + name + ".8.gz"), tool + ".8.gz"));
    EXPECT_TRUE(
        IsSymlinkTo(installed("/usr/share/bash-completion/completions/" + name), "vnprintconf"));
  }
  for (const char* name : {"vnpapertoollpr", "vnpapertoolcups", "vnlabeladm"})
    EXPECT_TRUE(
        IsSymlinkTo(installed("/usr/share/bash-completion/completions/") + name, "vnprintconf"))
        << name;
}

TEST(InstalledFiles, CompanionIsWhereTheLabelToolStartsItAndNoDriverDataByDefault) {
  const Installation& installed = Installation::Get();
  const std::string root = SORVANE_DEFAULT_ROOT;
  for (const std::string& model : kLabelModels) {
    SCOPED_TRACE(model);
    std::string companion = installed(root + "/" + model + "/lpd/vnpapertoolcups");
    // This target is absolute, so inside the scratch tree the link does not lead to the installed
    // companion. The block after the loop therefore looks at the program by its scratch path.
    if (SORVANE_HAVE_COMPANION)
      EXPECT_TRUE(IsSymlinkTo(companion, "/usr/lib/sorvane/vnpapertoolcups"));
    else
      EXPECT_FALSE(FileExists(companion));
    // The install must bring no inf directory, the place where the tools look for a model's driver
    // files.
    EXPECT_FALSE(FileExists(installed(root + "/" + model + "/inf")));
  }
  if (SORVANE_HAVE_COMPANION) {
    struct stat st {};
    ASSERT_EQ(stat(installed("/usr/lib/sorvane/vnpapertoolcups").c_str(), &st), 0);
    // S_IXOTH makes sure that users other than the owner and group can run it.
    EXPECT_TRUE(S_ISREG(st.st_mode) && (st.st_mode & S_IXOTH));
  }
}

const char* const kPages[] = {"vnprintconf", "vnpapertoollpr", "vnpapertoolcups", "vnlabeladm"};

TEST(ManualPages, RenderWithoutWarningsAndHaveAWhatisEntry) {
  const Installation& installed = Installation::Get();
  for (const char* page : kPages) {
    SCOPED_TRACE(page);
    std::string path = installed("/usr/share/man/man8/") + page + ".8.gz";
    // The order of the redirections matters: stderr first goes to the captured output, then stdout
    // alone goes to /dev/null. What is left in r.out is the warnings without the page; the other
    // way round both would be lost.
    RunResult r = ::Run("/bin/sh",
                        {"sh", "-c", "MANWIDTH=80 man --warnings -l \"$0\" 2>&1 >/dev/null", path});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    // A request such as .BR takes blanks as argument separators, so words given to it beyond
    // its two fonts run together ("a /,awidthorlength..."); no rendered word has a comma
    // followed by a small letter.
    std::istringstream rendered(RenderedPage(path));
    for (std::string word; rendered >> word;) {
      for (std::size_t i = 0; i + 1 < word.size(); ++i)
        EXPECT_FALSE(word[i] == ',' && std::islower(static_cast<unsigned char>(word[i + 1])))
            << "words run together: " << word;
    }
    // lexgrog reads the name and description from a page the way mandb does, so a page that fails
    // here would be missing from whatis and apropos.
    RunResult whatis = ::Run("/usr/bin/lexgrog", {"lexgrog", path});
    EXPECT_EQ(whatis.status, 0) << whatis.out << whatis.err;
    EXPECT_NE(whatis.out.find(std::string(page) + " - "), std::string::npos) << whatis.out;
  }
}

// Options come from what the programs themselves show, plus those they accept without
// showing them, so that an option added to a program without its page fails here.
TEST(ManualPages, EveryAcceptedOptionIsDocumented) {
  ScratchRoot root;
  std::string settingsTool = BinDir() + "/vnprintconf";
  std::set<std::string> settingsOptions =
      OptionsIn(::Run(settingsTool, {"vnprintconf_lm7100d", "-P", "lp"}, {root.Env()}).out);
  // Guards the loop at the end: a failed run would give an empty set of options, and a check over
  // nothing would pass.
  ASSERT_TRUE(settingsOptions.count("-media") && settingsOptions.count("-rcfile"));
  // Accepted but not shown in the listing, so they have to be added by hand; a new option of that
  // sort belongs here too.
  settingsOptions.insert({"-copy", "-cutlabel", "-collate"});

  std::string labelTool = BinDir() + "/vnpapertoollpr";
  std::set<std::string> labelOptions = OptionsIn(::Run(labelTool, {"vnpapertoollpr_lm7100d"}).out);
  ASSERT_TRUE(labelOptions.count("-w") && labelOptions.count("-o"));
  labelOptions.insert({"-st", "-sd"});

  // Written out so that the page is checked even in a build without the companion. Where it is
  // built, the options from its usage text, which it prints to stderr, are added to these.
  std::set<std::string> companionOptions = {"-P", "-n", "-d", "-w", "-h", "-l",      "-t",   "-r",
                                            "-b", "-g", "-S", "-m", "-o", "-specid", "-show"};
  if (SORVANE_HAVE_COMPANION) {
    std::set<std::string> shown =
        OptionsIn(::Run(BinDir() + "/vnpapertoolcups", {"vnpapertoolcups"}).err);
    ASSERT_TRUE(shown.count("-specid"));
    companionOptions.insert(shown.begin(), shown.end());
  }

  const Installation& installed = Installation::Get();
  std::pair<const char*, const std::set<std::string>*> pages[] = {
      {"vnprintconf", &settingsOptions},
      {"vnpapertoollpr", &labelOptions},
      {"vnpapertoolcups", &companionOptions}};
  for (const auto& [page, options] : pages) {
    // Comparing whole words keeps "-s" from being satisfied by "-show" or "-specid".
    std::set<std::string> words =
        Words(RenderedPage(installed("/usr/share/man/man8/") + page + ".8.gz"));
    for (const std::string& option : *options)
      EXPECT_TRUE(words.count(option)) << option << " is not in " << page << "(8)";
  }
}

// A model's function-definition file with the cases that the tool's own reader treats
// specially: values outside the selection section, values it does not know, repeated and
// malformed label entries, an entry on a comment line, names with blanks and quotes.
const char kFuncFile[] =
    "# MediaSize={102X1} in a comment\n"
    "MediaSize={76X1}\n"
    "[ SelectionItem ]\n"
    "MediaSize = {58X1, 90X1,58x1,bogus}\n"
    "MediaSize={102x50,58X1}\n"
    "Peeler={OFF}\n"
    "[Other]\n"
    "MediaSize={76x26}\n"
    "[CustomTape]\n"
    "VnL0C6401A3F1B2/Shelf labels\n"
    "VnL0C6401A3F1B3/Shelf labels\n"
    "VnL0514005A0001/Small\n"
    "VnL05140050001/Wrong\n"
    "#VnL081E01E10002/It's \"Q\"\n"
    "VnL2128028B0003/A name of thirty-three characters\n"
    "VnLZZ28028B0004/Bad\n";

// The same text as in the entry above. As an expected value it shows that a name with blanks comes
// back whole, as one candidate.
const char kLongName[] = "A name of thirty-three characters";

// `words` is the command line typed so far. Its last element is the word being completed, and ""
// means that nothing of it has been typed. `offered` is compared as a vector, so order and repeats
// count.
struct CompletionCase {
  std::vector<std::string> words;
  std::vector<std::string> offered;
};

TEST(Completion, OffersTheModelsValuesAndLabelNames) {
  ScratchRoot root;
  WriteFile(root.Inf("lm7100d", "vnlm7100dfunc"), kFuncFile);
  WriteFile(root.Inf("lm5010", "vnlm5010func"), "[SelectionItem]\nMediaSize={102X1}\n");
  const Installation& installed = Installation::Get();
  // The companion offers the queues that lpstat names.
  TempDir bin;
  WriteFile(bin.File("lpstat"), "#!/bin/sh\n[ \"$1\" = -e ] && printf 'lp\\nshelf\\n'\n");
  fs::permissions(bin.File("lpstat"), fs::perms::owner_all);
  const char* path = getenv("PATH");
  std::string pathEnv = "PATH=" + bin.path() + ":" + (path ? path : "/usr/bin:/bin");
  // A companion in the driver tree takes its model from its place there; the root of that tree
  // need not be SORVANE_ROOT.
  fs::create_directories(root.path() + "/lm7100d/lpd");
  std::string companion = root.path() + "/lm7100d/lpd/vnpapertoolcups";
  TempDir elsewhere;

  const CompletionCase cases[] = {
      {{"vnprintconf_lm7100d", "-P", "lp", "-media", ""},
       {"58X1", "90X1", "102x50", "Shelf labels", "Small", "It's \"Q\"", kLongName}},
      {{"vnprintconf_lm7100d", "-P", "lp", "-media", "A"}, {kLongName}},
      {{"vnprintconf_lm7100d", "-P", "lp", "-media", "Sh"}, {"Shelf labels"}},
      {{"vnprintconf_lm7100d", "-P", "lp", "-media", "Shelf\\ l"}, {"Shelf labels"}},
      {{"vnprintconf_lm7100d", "-P", "lp", "-media", "\"It's"}, {"It's \"Q\""}},
      {{"vnprintconf_lm7100d", "-P", "lp", "-copy", "2", "-media", "10"}, {"102x50"}},
      {{"/usr/sbin/vnprintconf_lm5010", "-P", "lp", "-media", ""}, {"102X1"}},
      {{"vnprintconf_lm7100d", "-P", "lp", "-peeler", ""}, {"OFF"}},
      {{"vnprintconf_lm7100d", "-P", "lp", "-med"}, {"-media"}},
      {{"vnprintconf_lm7100d", ""}, {"-P"}},
      {{"vnprintconf_lm7100d", "-P", ""}, {}},
      {{"vnprintconf_lm7100d", "-P", "lp", "-copy", ""}, {}},
      {{"vnpapertoollpr_lm7100d", "-P", "lp", "-d", ""},
       {"Shelf labels", "Small", "It's \"Q\"", kLongName}},
      {{"vnpapertoollpr_lm7100d", "-P", "lp", "-d", "A"}, {kLongName}},
      {{"vnpapertoollpr_lm7100d", "-P", "lp", "-S", ""}, {"0", "1", "2"}},
      {{"vnpapertoollpr_lm7100d", "-P", "lp", "-s"}, {"-st", "-sd"}},
      {{"vnlabeladm_lm7100d", "re"}, {"repair", "remove"}},
      {{"vnlabeladm_lm7100d", "--queue", "lp", "remove", "S"}, {"Shelf labels", "Small"}},
      {{"vnlabeladm", "--model", "lm7100d", "remove", "A"}, {kLongName}},
      {{"vnlabeladm", "--model", "lm73"}, {"lm7300d", "lm7320dn", "lm7350dnwb"}},
      {{"vnlabeladm_lm7100d", "repair", "--d"}, {"--dry-run"}},
      {{"vnlabeladm_lm7100d", "ex"}, {"export"}},
      {{"vnlabeladm_lm5010", "se"}, {"settings"}},
      {{"vnlabeladm_lm7100d", "settings", "--"}, {"--json", "--model", "--root", "--queue"}},
      {{"vnlabeladm", "--model", "lm50"}, {"lm5060n", "lm5010"}},
      {{"vnlabeladm_lm7100d", "export", "--o"}, {"--output"}},
      {{"vnlabeladm_lm7100d", "apply", "f.json", "--"},
       {"--prune", "--check", "--json", "--model", "--root", "--queue"}},
      {{"vnlabeladm_lm7100d", "show", "S"}, {"Shelf labels", "Small"}},
      {{"vnlabeladm_lm7100d", "--output", "x", "show", "Small", "--s"}, {"--svg"}},
      {{"vnpapertoolcups", "-P", ""}, {"lp", "shelf"}},
      {{"vnpapertoolcups", "-P", "s"}, {"shelf"}},
      {{"vnpapertoolcups", "-P", "lp", "-s"}, {"-specid", "-show"}},
      {{"vnpapertoolcups", "-P", "lp", "-show", ""}, {"0", "1"}},
      {{"vnpapertoolcups", "-P", "lp", "-S", ""}, {"0", "1", "2"}},
      {{"vnpapertoolcups", "-P", "lp", "-n", ""}, {}},
      {{companion, "-P", "lp", "-d", "S"}, {"Shelf labels", "Small"}},
      {{"/opt/x/lm7100d/lpd/vnpapertoolcups", "-P", "lp", "-d", "Sh"}, {"Shelf labels"}},
  };
  for (const CompletionCase& c : cases) {
    std::string typed;
    for (const std::string& w : c.words)
      typed += w + " ";
    SCOPED_TRACE(typed);
    std::string name = c.words[0].substr(c.words[0].rfind('/') + 1);
    std::vector<std::string> argv = {"bash", SORVANE_COMPLETE_DRIVER,
                                     installed("/usr/share/bash-completion/completions/" + name)};
    argv.insert(argv.end(), c.words.begin(), c.words.end());
    std::string rootEnv = c.words[0] == companion ? "SORVANE_ROOT=" + elsewhere.path() : root.Env();
    RunResult r = ::Run("/bin/bash", argv, {rootEnv, pathEnv});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> offered;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
      offered.push_back(line);
    EXPECT_EQ(offered, c.offered);
  }
}

}  // namespace
