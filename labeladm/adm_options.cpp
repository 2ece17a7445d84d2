#include "adm_options.h"

#include <algorithm>

#include "adm_context.h"
#include "model_table.h"
#include "printable_name.h"
#include "queue_name.h"

namespace {

constexpr std::string_view kProgram = "vnlabeladm";
constexpr const char* kCommonOptions = "[--model M] [--root DIR] [--queue Q]";

// The words of the command line sorted out: command flags and options with a value are held to
// the command's row only once the command word is known, since they may stand before it.
struct Words {
  std::vector<std::string> flags;
  std::vector<std::pair<std::string, std::string>> values;
};

// Whether any command takes `name` with a value.
bool TakesValue(const std::string& name) {
  for (const AdmCommand& entry : AdmCommands()) {
    for (const AdmOption& option : entry.options) {
      if (option.value != nullptr && name == option.name)
        return true;
    }
  }
  return false;
}

const AdmOption* FindOption(const AdmCommand& entry, const std::string& name, bool withValue) {
  for (const AdmOption& option : entry.options) {
    if (name == option.name && (option.value != nullptr) == withValue)
      return &option;
  }
  return nullptr;
}

// Sorts every word into `line` and `words`; false when an option lacks its value.
bool SplitWords(const std::vector<std::string>& args, AdmCommandLine* line, Words* words,
                std::string* err) {
  bool operandsOnly = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (operandsOnly || arg.size() < 2 || arg[0] != '-' || arg == "-") {
      if (line->command.empty() && !operandsOnly)
        line->command = arg;
      else
        line->operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      operandsOnly = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      line->help = true;
      continue;
    }
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const bool commandValue = TakesValue(name);
    if (name != "--model" && name != "--root" && name != "--queue" && !commandValue) {
      words->flags.push_back(arg);
      continue;
    }
    std::string value;
    if (equals != std::string::npos)
      value = arg.substr(equals + 1);
    else if (i + 1 < args.size())
      value = args[++i];
    if (value.empty()) {
      *err = name + " needs a value";
      return false;
    }
    if (commandValue)
      words->values.emplace_back(name, value);
    else
      (name == "--model" ? line->modelOption : name == "--root" ? line->root : line->queue) = value;
  }
  return true;
}

// Holds the flags, options and operands to the command's row.
bool CheckAgainstRow(const Words& words, AdmCommandLine* line, std::string* err) {
  const AdmCommand& entry = *line->entry;
  for (const std::string& flag : words.flags) {
    if (FindOption(entry, flag, false) == nullptr) {
      *err = "the " + line->command + " command has no option " + flag;
      return false;
    }
    line->flags.insert(flag);
  }
  for (const auto& [name, value] : words.values) {
    if (FindOption(entry, name, true) == nullptr) {
      *err = "the " + line->command + " command has no option " + name;
      return false;
    }
    line->values[name] = value;
  }
  if (line->operands.size() < entry.minOperands || line->operands.size() > entry.maxOperands) {
    *err = "usage: " + std::string(kProgram) + " " + AdmSynopsis(entry);
    return false;
  }
  return true;
}

// The model named `text` among those of `set`, else empty.
std::string ModelNamed(std::string_view text, ModelSet set) {
  std::string model = FindModelDir(text, set);
  return model == text ? model : std::string();
}

// Why `named` (empty: no model named at all) is no model a command of `set` works on, with the
// models it does work on.
std::string ModelRefusal(const std::string& named, ModelSet set) {
  const bool labels = set == ModelSet::kLabels;
  std::string text;
  if (named.empty())
    text = "no model: give --model M or run the tool as vnlabeladm_<model>";
  else if (labels && !ModelNamed(named, ModelSet::kSettings).empty())
    text = NoLabelFormats(named);
  else
    text = "\"" + PrintableName(named) + "\" is no " + (labels ? "label " : "") + "printer model";
  const std::vector<std::string> models = ModelDirs(set);
  for (std::size_t k = 0; k < models.size(); ++k)
    text += (k == 0                   ? labels ? "; the label models are " : "; the models are "
             : k + 1 == models.size() ? " and "
                                      : ", ") +
            models[k];
  return text;
}

// What follows "vnlabeladm_" in the invocation's file name, else empty.
std::string ModelOfInvocation(std::string_view invocation) {
  std::size_t slash = invocation.rfind('/');
  if (slash != std::string_view::npos)
    invocation.remove_prefix(slash + 1);
  if (invocation.substr(0, kProgram.size()) != kProgram ||
      invocation.size() <= kProgram.size() + 1 || invocation[kProgram.size()] != '_')
    return {};
  return std::string(invocation.substr(kProgram.size() + 1));
}

}  // namespace

std::string AdmSynopsis(const AdmCommand& entry) {
  std::string text = entry.name;
  if (*entry.operands != '\0')
    text += std::string(" ") + entry.operands;
  for (const AdmOption& option : entry.options)
    text += std::string(" [") + option.name +
            (option.value ? std::string(" ") + option.value : "") + "]";
  return text;
}

std::string AdmUsage(const std::string& program) {
  std::size_t width = 0;
  for (const AdmCommand& entry : AdmCommands())
    width = std::max(width, AdmSynopsis(entry).size());
  std::string text = "Usage: " + program + " " + kCommonOptions + " COMMAND\nCommands:\n";
  for (const AdmCommand& entry : AdmCommands()) {
    const std::string synopsis = AdmSynopsis(entry);
    text += "  " + synopsis + std::string(width - synopsis.size() + 2, ' ') + entry.summary + "\n";
  }
  return text;
}

bool ParseAdmCommandLine(const std::vector<std::string>& args, AdmCommandLine* line,
                         std::string* err) {
  Words words;
  if (!SplitWords(args, line, &words, err))
    return false;
  if (line->help)
    return true;
  if (!line->queue.empty() && !CheckQueueName(line->queue, err))
    return false;
  if (line->command.empty()) {
    *err = "no command given";
    return false;
  }
  line->entry = FindAdmCommand(line->command);
  if (line->entry == nullptr) {
    *err = "unknown command \"" + PrintableName(line->command) + "\"";
    return false;
  }
  return CheckAgainstRow(words, line, err);
}

bool PickAdmModel(const std::string& invocationName, AdmCommandLine* line, std::string* err) {
  const ModelSet set = line->entry != nullptr ? line->entry->models : ModelSet::kLabels;
  const std::string named = !line->modelOption.empty() ? line->modelOption
                                                       : ModelOfInvocation(invocationName);
  line->modelDir = ModelNamed(named, set);
  if (line->modelDir.empty()) {
    *err = ModelRefusal(named, set);
    return false;
  }
  return true;
}

bool HasFlag(const AdmCommandLine& line, const char* flag) {
  return line.flags.count(flag) != 0;
}

// An empty result means the option was not given, since the parser turns down empty values.
std::string ValueOf(const AdmCommandLine& line, const char* option) {
  auto found = line.values.find(option);
  return found != line.values.end() ? found->second : std::string();
}
