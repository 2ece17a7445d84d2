// Stands in for vnpapertoolcups in the end-to-end tests. Each run appends its arguments to the
// file named by PAPERTOOL_FAKE_LOG, one per line, and an empty line after the last. It exits
// with a status taken from PAPERTOOL_FAKE_STATUS, a comma-separated list read one entry per
// run (the runs already in the log are counted; the last entry repeats; 0 when unset). An entry
// "sN" makes the run end by signal N instead.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

int RunsSoFar(const char* log) {
  std::ifstream in(log, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  int runs = 0;
  for (std::size_t at = text.find("\n\n"); at != std::string::npos; at = text.find("\n\n", at + 2))
    ++runs;
  return runs;
}

std::string OutcomeOfRun(int run) {
  const char* list = getenv("PAPERTOOL_FAKE_STATUS");
  if (list == nullptr || *list == '\0')
    return "0";
  std::vector<std::string> outcomes;
  std::stringstream ss(list);
  std::string item;
  while (std::getline(ss, item, ','))
    outcomes.push_back(item);
  return outcomes[std::min<std::size_t>(static_cast<std::size_t>(run), outcomes.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
  const char* log = getenv("PAPERTOOL_FAKE_LOG");
  if (log == nullptr)
    return 99;
  int run = RunsSoFar(log);
  FILE* out = fopen(log, "ab");
  if (out == nullptr)
    return 98;
  for (int i = 1; i < argc; ++i)
    fprintf(out, "%s\n", argv[i]);
  fputs("\n", out);
  if (fclose(out) != 0)
    return 97;
  std::string outcome = OutcomeOfRun(run);
  if (outcome[0] == 's') {
    int signal = atoi(outcome.c_str() + 1);
    std::signal(signal, SIG_DFL);
    raise(signal);
  }
  return atoi(outcome.c_str());
}
