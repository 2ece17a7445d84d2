// The command line of vnlabeladm: the options that say which model, which driver tree and which
// queue (before or after the command word), the command word, and the command's own flags and
// operands. The model comes from --model or from the invocation name vnlabeladm_<model>.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

struct AdmCommandLine {
  std::string modelDir;  // a label model's directory name, e.g. "lm7100d"
  std::string root;      // --root, empty when not given
  std::string queue;     // --queue, empty when not given: the CUPS side is left out
  std::string command;   // "list", "check", ...
  std::vector<std::string> operands;
  std::set<std::string> flags;                // the command's flags as given, e.g. "--json"
  std::map<std::string, std::string> values;  // the command's options with a value, e.g. "--output"
  bool help = false;
};

// What a command accepts; a new command is one more row of the table in adm_options.cpp.
struct AdmCommand {
  const char* name;
  std::vector<std::string> flags;
  std::size_t operands;  // exactly this many
  const char* synopsis;  // after "vnlabeladm [--model M] [--root DIR] [--queue Q] "
  std::vector<std::string> valueOptions = {};  // "--name VALUE" or "--name=VALUE"
};

const std::vector<AdmCommand>& AdmCommands();

// Exit statuses shared by every command.
inline constexpr int kAdmOk = 0;
inline constexpr int kAdmFound = 1;       // check: disagreements; other commands: a change failed
inline constexpr int kAdmUsage = 2;       // bad command line
inline constexpr int kAdmUnreadable = 3;  // a file or the queue could not be read

// The usage text, one synopsis line per command.
std::string AdmUsage(const std::string& program);

// `args` without the program name. False with a reason in `error` when the command line does
// not fit; a line asking for --help is fine with only that.
bool ParseAdmCommandLine(const std::string& invocationName, const std::vector<std::string>& args,
                         AdmCommandLine& line, std::string& error);

bool HasFlag(const AdmCommandLine& line, const char* flag);
// The value of a command's option; empty when it is not given.
std::string ValueOf(const AdmCommandLine& line, const char* option);
