#include "error_messages.h"

#include <iterator>
#include <string>
#include <string_view>

#include "printable_name.h"

namespace {

struct ErrorMessage {
  const char* withText;     // none: the code ignores a text
  const char* withoutText;  // none: the code always takes a text
};

// Indexed by error code.
constexpr ErrorMessage kErrorMessages[] = {
    {nullptr, nullptr},
    {"Error: %s :cannot open file !!\n", "Error: cannot open file !!\n"},
    {"Error: %s :invalid option !!\n", "Error: invalid option !!\n"},
    {nullptr, "Error: exception handling !!\n"},
    {nullptr, "Error: section not found !!\n"},
    {nullptr, "Error: invalid printer name at rc-file !!\n"},
    {"Error: %s :invalid format found in paperinf !!\n", nullptr},
    {"Error: %s: paper info not found in paperinf !!!!\n", nullptr},
    {"Error: %s: this model is not supported !!\n", nullptr},
    {nullptr, "Error: memory allocation failed !!\n"},
    {nullptr, "Error: error occurred at print phase !!\n"},
    {"Error: %s :prohibited item is selected !!\n", "Error: prohibited item is selected !!\n"},
    {"Error: %s :out of setting range !!\n", "Error: out of setting range !!\n"},
};

}  // namespace

std::string ErrorMessageText(int code, const char* text) {
  if (code <= 0 || code >= static_cast<int>(std::size(kErrorMessages)))
    return {};
  const ErrorMessage& message = kErrorMessages[code];
  if (message.withText == nullptr || (text == nullptr && message.withoutText != nullptr))
    return message.withoutText;
  // The text (what the command line gave, or a path) goes in place of the message's one "%s",
  // escaped whatever characters it holds.
  std::string_view format = message.withText;
  std::size_t mark = format.find("%s");
  std::string line(format.substr(0, mark));
  line.append(PrintableName(text != nullptr ? text : "", kPrintablePathLength));
  line.append(format.substr(mark + 2));
  return line;
}
