#include "queue_name.h"

#include <cstring>

#include "printable_name.h"

bool CheckQueueName(std::string_view name, std::string* err) {
  bool taken = !name.empty() && name.size() < 128;
  for (char c : name) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u <= ' ' || u == 0x7F || std::strchr("/\\?'\"#", c) != nullptr)
      taken = false;
  }
  if (!taken) {
    *err = "\"" + PrintableName(name) +
           "\" is no queue name: CUPS takes up to 127 printable characters without blanks and "
           "/ \\ ? ' \" #";
  }
  return taken;
}
