#include "adm_options.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

namespace {

// Both steps of reading a command line, as a run takes them.
bool Read(const std::string& invocation, const std::vector<std::string>& args, AdmCommandLine& line,
          std::string* err) {
  return ParseAdmCommandLine(args, &line, err) &&
         (line.help || PickAdmModel(invocation, &line, err));
}

struct Case {
  const char* invocation;
  std::vector<std::string> args;
  const char* model;  // expected model, or null when the line is refused
  // Null together with model in a refused row, which never gets as far as comparing it.
  const char* command;
};

TEST(AdmCommandLine, ModelCommandAndOptions) {
  const Case cases[] = {
      {"/usr/sbin/vnlabeladm_lm7100d", {"check"}, "lm7100d", "check"},
      {"vnlabeladm", {"--model", "lm7350dnwb", "list", "--json"}, "lm7350dnwb", "list"},
      {"vnlabeladm", {"list", "--model=lm7120dn"}, "lm7120dn", "list"},
      {"vnlabeladm_lm7100d", {"--model", "lm7300d", "check"}, "lm7300d", "check"},  // --model wins
      {"vnlabeladm_lm7100d", {"remove", "Shelf labels", "--local"}, "lm7100d", "remove"},
      {"vnlabeladm_lm7100d", {"remove", "--", "-odd"}, "lm7100d", "remove"},
      {"vnlabeladm", {"check"}, nullptr, nullptr},                       // no model
      {"vnlabeladm_lm5010", {"settings"}, "lm5010", "settings"},         // no label formats
      {"vnlabeladm", {"--model", "7100", "check"}, nullptr, nullptr},    // not a directory name
      {"vnlabeladm_lm7100d", {}, nullptr, nullptr},                      // no command
      {"vnlabeladm_lm7100d", {"fix"}, nullptr, nullptr},                 // unknown command
      {"vnlabeladm_lm7100d", {"check", "--dry-run"}, nullptr, nullptr},  // not check's flag
      {"vnlabeladm_lm7100d", {"remove"}, nullptr, nullptr},              // NAME missing
      {"vnlabeladm_lm7100d", {"check", "extra"}, nullptr, nullptr},
      {"vnlabeladm_lm7100d", {"check", "--queue"}, nullptr, nullptr},  // no value
      {"vnlabeladm_lm7100d", {"check", "--root="}, nullptr, nullptr},
      {"vnlabeladm_lm7100d", {"export", "--output"}, nullptr, nullptr},     // no value
      {"vnlabeladm_lm7100d", {"list", "--output", "f"}, nullptr, nullptr},  // not list's option
      {"vnlabeladm_lm7100d", {"show"}, nullptr, nullptr},                   // NAME missing
  };
  for (const Case& c : cases) {
    AdmCommandLine line;
    std::string error;
    bool ok = Read(c.invocation, c.args, line, &error);
    std::string shown = c.invocation;
    for (const std::string& a : c.args)
      shown += " " + a;
    if (c.model == nullptr) {
      EXPECT_FALSE(ok) << shown;
      EXPECT_FALSE(error.empty()) << shown;
      continue;
    }
    ASSERT_TRUE(ok) << shown << ": " << error;
    EXPECT_EQ(line.modelDir, c.model) << shown;
    EXPECT_EQ(line.command, c.command) << shown;
  }
}

TEST(AdmCommandLine, ValuesFlagsAndOperands) {
  AdmCommandLine line;
  std::string error;
  ASSERT_TRUE(Read("vnlabeladm_lm7100d",
                   {"--root", "/tmp/r", "remove", "--queue=lp", "Shelf labels", "--local"}, line,
                   &error))
      << error;
  EXPECT_EQ(line.root, "/tmp/r");
  EXPECT_EQ(line.queue, "lp");
  EXPECT_EQ(line.operands, std::vector<std::string>{"Shelf labels"});
  EXPECT_TRUE(HasFlag(line, "--local"));
}

TEST(AdmCommandLine, OptionsWithAValue) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--output", "out.json", "export"}, {"export", "--output=out.json"}}) {
    AdmCommandLine line;
    std::string error;
    ASSERT_TRUE(Read("vnlabeladm_lm7100d", args, line, &error)) << error;
    EXPECT_EQ(ValueOf(line, "--output"), "out.json");
    EXPECT_TRUE(line.operands.empty());
  }
  AdmCommandLine line;
  std::string error;
  ASSERT_TRUE(Read("vnlabeladm_lm7100d", {"export"}, line, &error)) << error;
  EXPECT_EQ(ValueOf(line, "--output"), "");
}

TEST(AdmCommandLine, HelpNeedsNothingElse) {
  AdmCommandLine line;
  std::string error;
  EXPECT_TRUE(Read("vnlabeladm", {"--help"}, line, &error));
  EXPECT_TRUE(line.help);
}

// A model that no command works on is named with the models there are, in one line.
TEST(AdmCommandLine, AModelThatIsNoneOfTheCommandsNamesTheLabelModels) {
  const std::string models =
      "; the label models are lm7100d, lm7120dn, lm7300d, lm7320dn and "
      "lm7350dnwb";
  const struct {
    const char* invocation;
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {"vnlabeladm",
       {"--model", "lm9999", "list"},
       "\"lm9999\" is no label printer model" + models},
      {"/usr/sbin/vnlabeladm_lm5010",
       {"list"},
       "lm5010 has no custom label formats; its print settings are all there is to see, apply "
       "and export" +
           models},
      {"vnlabeladm",
       {"list"},
       "no model: give --model M or run the tool as vnlabeladm_<model>" + models},
  };
  for (const auto& c : cases) {
    AdmCommandLine line;
    std::string error;
    ASSERT_TRUE(ParseAdmCommandLine(c.args, &line, &error)) << error;
    EXPECT_FALSE(PickAdmModel(c.invocation, &line, &error));
    EXPECT_EQ(error, c.message);
  }
}

// --help, under the name the tool was run as, gives every row of the table on a line of its own
// (the build takes the completion's synopses from it).
TEST(AdmCommandLine, UsageComesFromTheTable) {
  std::istringstream usage(AdmUsage("vnlabeladm_lm7100d"));
  std::string line;
  std::getline(usage, line);
  EXPECT_EQ(line, "Usage: vnlabeladm_lm7100d [--model M] [--root DIR] [--queue Q] COMMAND");
  std::getline(usage, line);
  for (const AdmCommand& entry : AdmCommands()) {
    ASSERT_TRUE(std::getline(usage, line));
    const std::string synopsis = AdmSynopsis(entry);
    EXPECT_EQ(line.rfind("  " + synopsis + "  ", 0), 0u) << line;
    EXPECT_EQ(line.substr(line.size() - strlen(entry.summary)), entry.summary);
  }
  EXPECT_FALSE(std::getline(usage, line)) << line;
  // The completion reads the operand and an option's value from these words.
  EXPECT_EQ(AdmSynopsis(*FindAdmCommand("remove")), "remove NAME [--local]");
  EXPECT_EQ(AdmSynopsis(*FindAdmCommand("export")), "export [--output FILE]");
}

}  // namespace
