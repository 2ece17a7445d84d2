/*
 * Searches the invocation name for each known model number and returns that model's directory
 * name, a string literal the caller must not free.
 */
#include "model_table.h"

namespace {

struct ModelIdentity {
  std::string_view number;
  const char* directory;
};

constexpr ModelIdentity kModels[] = {
    {"7100", "lm7100d"},    {"7120", "lm7120dn"}, {"7300", "lm7300d"}, {"7320", "lm7320dn"},
    {"7350", "lm7350dnwb"}, {"5060", "lm5060n"},  {"5010", "lm5010"},
};

}  // namespace

const char* FindModelDir(std::string_view invocationName) {
  // Table order decides, not position in the name: "5060-7120" gives lm7120dn.
  for (const ModelIdentity& model : kModels) {
    if (invocationName.find(model.number) != std::string_view::npos)
      return model.directory;
  }
  return nullptr;
}
