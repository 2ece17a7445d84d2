#include "adm_options.h"

#include <algorithm>

#include "model_table.h"
#include "printable_name.h"
#include "queue_name.h"

namespace {

constexpr std::string_view kProgram = "vnlabeladm";

// The label model whose directory name is exactly `text`, else empty.
std::string LabelModel(std::string_view text) {
  std::string model = FindModelDir(text, ModelSet::kLabels);
  return model == text ? model : std::string();
}

std::string ModelFromInvocation(std::string_view invocation) {
  std::size_t slash = invocation.rfind('/');
  if (slash != std::string_view::npos)
    invocation.remove_prefix(slash + 1);
  if (invocation.substr(0, kProgram.size()) != kProgram ||
      invocation.size() <= kProgram.size() + 1 || invocation[kProgram.size()] != '_')
    return {};
  return LabelModel(invocation.substr(kProgram.size() + 1));
}

// Whether any command takes `name` with a value; which command it belongs to is checked once the
// command word is known, since options may stand before it.
bool TakesValue(const std::string& name) {
  for (const AdmCommand& entry : AdmCommands()) {
    for (const std::string& option : entry.valueOptions) {
      if (option == name)
        return true;
    }
  }
  return false;
}

const AdmCommand* FindCommand(const std::string& name) {
  for (const AdmCommand& entry : AdmCommands()) {
    if (name == entry.name)
      return &entry;
  }
  return nullptr;
}

}  // namespace

const std::vector<AdmCommand>& AdmCommands() {
  static const std::vector<AdmCommand> commands = {
      {"list", {"--json"}, 0, "list [--json]"},
      {"check", {"--json"}, 0, "check [--json]"},
      {"repair", {"--dry-run"}, 0, "repair [--dry-run]"},
      {"remove", {"--local"}, 1, "remove NAME [--local]"},
      {"apply", {"--prune", "--check", "--json"}, 1, "apply FILE [--prune] [--check] [--json]"},
      {"export", {}, 0, "export [--output FILE]", {"--output"}},
      {"show", {"--svg"}, 1, "show NAME [--svg]"},
  };
  return commands;
}

std::string AdmUsage(const std::string& program) {
  std::string text = "Usage:\n";
  for (const AdmCommand& entry : AdmCommands())
    text += "  " + program + " [--model M] [--root DIR] [--queue Q] " + entry.synopsis + "\n";
  return text;
}

bool ParseAdmCommandLine(const std::string& invocationName, const std::vector<std::string>& args,
                         AdmCommandLine& line, std::string& error) {
  std::vector<std::string> flags;
  std::vector<std::pair<std::string, std::string>> values;
  std::string model;
  bool modelGiven = false;
  bool operandsOnly = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (operandsOnly || arg.size() < 2 || arg[0] != '-' || arg == "-") {
      if (line.command.empty() && !operandsOnly)
        line.command = arg;
      else
        line.operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      operandsOnly = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      line.help = true;
      continue;
    }
    std::string name = arg;
    std::string value;
    bool hasValue = false;
    if (std::size_t equals = arg.find('='); equals != std::string::npos) {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
      hasValue = true;
    }
    const bool commandValue = TakesValue(name);
    if (name == "--model" || name == "--root" || name == "--queue" || commandValue) {
      if (!hasValue) {
        if (i + 1 >= args.size()) {
          error = name + " needs a value";
          return false;
        }
        value = args[++i];
      }
      if (value.empty()) {
        error = name + " needs a value";
        return false;
      }
      if (commandValue) {
        values.emplace_back(name, value);
      } else if (name == "--model") {
        model = value;
        modelGiven = true;
      } else if (name == "--root") {
        line.root = value;
      } else {
        line.queue = value;
      }
      continue;
    }
    flags.push_back(arg);
  }
  if (line.help)
    return true;

  if (modelGiven) {
    line.modelDir = LabelModel(model);
    if (line.modelDir.empty()) {
      error = "\"" + PrintableName(model) + "\" is no label printer model";
      return false;
    }
  } else {
    line.modelDir = ModelFromInvocation(invocationName);
    if (line.modelDir.empty()) {
      error = "no model: give --model M or run the tool as vnlabeladm_<model>";
      return false;
    }
  }
  if (!line.queue.empty() && !CheckQueueName(line.queue, &error))
    return false;
  if (line.command.empty()) {
    error = "no command given";
    return false;
  }
  const AdmCommand* entry = FindCommand(line.command);
  if (entry == nullptr) {
    error = "unknown command \"" + PrintableName(line.command) + "\"";
    return false;
  }
  for (const std::string& flag : flags) {
    if (std::find(entry->flags.begin(), entry->flags.end(), flag) == entry->flags.end()) {
      error = "the " + line.command + " command has no option " + flag;
      return false;
    }
    line.flags.insert(flag);
  }
  for (const auto& [name, value] : values) {
    if (std::find(entry->valueOptions.begin(), entry->valueOptions.end(), name) ==
        entry->valueOptions.end()) {
      error = "the " + line.command + " command has no option " + name;
      return false;
    }
    line.values[name] = value;
  }
  if (line.operands.size() != entry->operands) {
    error = "usage: " + std::string(kProgram) + " " + entry->synopsis;
    return false;
  }
  return true;
}

bool HasFlag(const AdmCommandLine& line, const char* flag) {
  return line.flags.count(flag) != 0;
}

std::string ValueOf(const AdmCommandLine& line, const char* option) {
  auto found = line.values.find(option);
  return found != line.values.end() ? found->second : std::string();
}
