// The command line of vnlabeladm: the options that say which model, which driver tree and which
// queue (before or after the command word), the command word, and the command's own flags and
// operands as its row of the command table (adm_command.h) allows them. The model comes from
// --model or from the invocation name vnlabeladm_<model>.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "adm_command.h"

struct AdmCommandLine {
  std::string modelDir;     // a model's directory name, e.g. "lm7100d", once PickAdmModel chose it
  std::string modelOption;  // --model as given, empty when not given
  std::string root;         // --root, empty when not given
  std::string queue;        // --queue, empty when not given: the CUPS side is left out
  std::string command;      // "list", "check", ...
  const AdmCommand* entry = nullptr;  // the command's row
  std::vector<std::string> operands;
  std::set<std::string> flags;                // the command's flags as given, e.g. "--json"
  std::map<std::string, std::string> values;  // the command's options with a value, e.g. "--output"
  bool help = false;
};

// Exit statuses shared by every command.
inline constexpr int kAdmOk = 0;
inline constexpr int kAdmFound = 1;       // check: disagreements; other commands: a change failed
inline constexpr int kAdmUsage = 2;       // bad command line
inline constexpr int kAdmUnreadable = 3;  // a file or the queue could not be read

// "remove NAME [--local]": the command word, its operands and its options.
std::string AdmSynopsis(const AdmCommand& entry);

// The usage text that --help prints, under `program` (the name the tool was run as): the
// options every command takes, then one line per command with its synopsis and what it does.
std::string AdmUsage(const std::string& program);

// `args` without the program name: the words, the command's row, and its flags, options and
// operands held to the row. False with the reason in `err` when they do not fit; a line asking
// for --help is fine with only that.
bool ParseAdmCommandLine(const std::vector<std::string>& args, AdmCommandLine* line,
                         std::string* err);

// Sets `line->modelDir` from --model, else from the invocation name, to a model that the
// command works on. False with a one-line reason in `err` naming the models there are.
bool PickAdmModel(const std::string& invocationName, AdmCommandLine* line, std::string* err);

bool HasFlag(const AdmCommandLine& line, const char* flag);
// The value of a command's option; empty when it is not given.
std::string ValueOf(const AdmCommandLine& line, const char* option);
