#include "paper_tool.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "add_label.h"
#include "diagnostics.h"
#include "driver_paths.h"
#include "line_file.h"
#include "media_command_file.h"
#include "model_lock.h"
#include "model_table.h"
#include "options.h"
#include "printable_name.h"
#include "remove_label.h"
#include "usage.h"

namespace {

constexpr int kFailed = 255;

void PrintNewPaperFailed() {
  puts("  Error: New custom paper failed.\n");
}

// A value past its limit, in the manner of the margin error.
void PrintPastLimit(const LimitBreach& breach) {
  const LimitNames& names = NamesOf(breach.value);
  printf("  %s value error:\n", names.title);
  printf("    The %s %s%s\n", names.options, LimitText(breach).c_str(), names.unit);
}

// A failed removal or addition: the reason on standard error, when there is one to give; a
// removal that could not change a driver file also prints the system's text alone.
int ReportFailure(int result, const std::string& err, bool printErrno) {
  int error = errno;
  if (!err.empty())
    ReportError(err);
  if (printErrno && result == -1)
    puts(strerror(error));
  return kFailed;
}

int CarryOutAdd(const CommandLine& command) {
  ModelLock lock;
  std::string err;
  if (!lock.Acquire(command.request.modelDir, kPaperToolLock, &err))
    return ReportFailure(-1, err, false);
  // The companion changes the queue before the driver files are rewritten: a driver file found
  // unreplaceable only then would leave the queue offering a size the driver does not know.
  for (const std::string& path : LineFilePaths(command.request.modelDir)) {
    if (!CheckReplaceable(path, &err))
      return ReportFailure(-1, err, false);
  }

  LabelGeometry geometry = command.geometry;
  geometry.resolution = kPrinterResolution;
  geometry.headWidth = kPrinterHeadWidthDots;
  const LabelRequest& request = command.request;
  MediaRecord record;
  BuildMediaRecord(record, geometry, request.mediaType, request.energyRank, command.marks.energy,
                   request.st, request.sd);
  if (!WriteMediaCommandFile(request.modelDir, request.labelName, record, &err)) {
    printf("  Error: cannot write %s\n", err.c_str());
    return kFailed;
  }

  int removed = RemoveLabel(request, geometry, &err);
  if (removed < 0)
    return ReportFailure(removed, err, true);
  int added = AddLabel(request, geometry, &err);
  return added == 0 ? 0 : ReportFailure(added, err, false);
}

int CarryOutRemove(const CommandLine& command) {
  ModelLock lock;
  std::string err;
  if (!lock.Acquire(command.request.modelDir, kPaperToolLock, &err))
    return ReportFailure(-1, err, false);
  int removed = RemoveLabel(command.request, command.geometry, &err);
  return removed < 0 ? ReportFailure(removed, err, true) : 0;
}

}  // namespace

int RunPaperTool(int argc, char** argv) {
  VnPrint("paper_size_tool", "main");
  const std::string invocationName = argc > 0 && argv[0] != nullptr ? argv[0] : "";
  const int argumentCount = argc > 0 ? argc - 1 : 0;

  CommandLine command;
  if (argumentCount % 2 == 0) {
    command.request.modelDir = FindModelDir(invocationName, ModelSet::kLabels);
    if (command.request.modelDir.empty()) {
      printf("%s is invalid.\n\n", PrintableName(invocationName, kPrintablePathLength).c_str());
      return 0;
    }
  }
  if (argumentCount == 0 || command.request.modelDir.empty()) {
    usage(command.request);
    return 0;
  }

  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!ReadOptions(args, command)) {
    usage(command.request);
    return 0;
  }

  Refusal refusal;
  const MarginRange& range = refusal.range;
  switch (Decide(command, refusal)) {
    case Verdict::kUsage:
      usage(command.request);
      return 0;
    case Verdict::kMarginError:
      PrintNewPaperFailed();
      puts("  Margin value error:");
      printf("    The Left Margin [-l] / Right Margin [-r] 's range is %.1fmm-%.1fmm\n",
             static_cast<double>(range.lower), range.upper);
      return 0;
    case Verdict::kTooShortTape:
      PrintNewPaperFailed();
      puts("  Ppaer length(-h) is too small:");
      puts("    The paper minimum length  is 12 mm !!");
      return 0;
    case Verdict::kTooShortLabel:
      PrintNewPaperFailed();
      puts("  Ppaer length(-h) is too small:");
      puts("    The paper minimum length is 6.4 mm !!");
      return 0;
    case Verdict::kPastLimit:
      PrintNewPaperFailed();
      PrintPastLimit(refusal.breach);
      return 0;
    case Verdict::kAdd:
      return CarryOutAdd(command);
    case Verdict::kRemove:
      return CarryOutRemove(command);
  }
  return 0;
}
