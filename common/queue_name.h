// The names the CUPS server takes for a queue, said once for every tool that is given one: the
// companion refuses the others before it reaches the server, vnlabeladm before it fetches, and
// the CUPS calls never put any other into a request's path.
#pragma once

#include <string>
#include <string_view>

// True when CUPS takes `name` for a queue: 1 to 127 printable bytes, no blank, none of
// / \ ? ' " #. Otherwise false, with a message in *err that names it and states the rule.
bool CheckQueueName(std::string_view name, std::string* err);
