#include "paper_tool.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "add_label.h"
#include "diagnostics.h"
#include "driver_lines.h"
#include "driver_paths.h"
#include "label_lookup.h"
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

int ReportMediaFileFailure(const std::string& err) {
  printf("  Error: cannot write %s\n", err.c_str());
  return kFailed;
}

// A format the print settings tool cannot offer: its label entry has no section to follow.
void WarnNotSelectable(const LabelRequest& request) {
  ReportError(PrintableName(FuncFilePath(request.modelDir), kPrintablePathLength) + " has no " +
              kCustomTapeSection + " line: the label format \"" + PrintableName(request.labelName) +
              "\" cannot be selected");
}

// The addition of a name no driver file knows: its lines are made ready under their temporary
// names, its media command file is written (no line names that file yet), and only then does
// the companion change the queue. A companion that fails leaves every driver file as it was.
int AddNewName(const LabelRequest& request, const LabelGeometry& geometry,
               const MediaRecord& record) {
  std::string err;
  PreparedAddition addition;
  if (!PrepareAddition(request, geometry, LabelClockNow, &addition, &err))
    return ReportFailure(-1, err, false);
  if (!WriteMediaCommandFile(request.modelDir, request.labelName, record, &err))
    return ReportMediaFileFailure(err);
  int removed = RemoveLabel(request, geometry, &err);
  if (removed < 0)
    return ReportFailure(removed, err, true);
  if (!addition.selectable)
    WarnNotSelectable(request);
  int added = FinishAddition(request, geometry, addition, &err);
  return added == 0 ? 0 : ReportFailure(added, err, false);
}

// The replacement of an existing format: the new media command file waits under its temporary
// name until the old format is out of the driver files, whose lines name a file of its size; a
// removal that fails or is refused leaves the old format whole.
int Readd(const LabelRequest& request, const LabelGeometry& geometry, const MediaRecord& record) {
  FileReplacer media;
  std::string err;
  if (!StageMediaCommandFile(request.modelDir, request.labelName, record, media, &err))
    return ReportMediaFileFailure(err);
  int removed = RemoveLabel(request, geometry, &err);
  if (removed < 0)
    return ReportFailure(removed, err, true);
  if (!InstallMediaCommandFile(media, &err))
    return ReportMediaFileFailure(err);
  PreparedAddition addition;
  if (!PrepareAddition(request, geometry, LabelClockNow, &addition, &err))
    return ReportFailure(-1, err, false);
  if (!addition.selectable)
    WarnNotSelectable(request);
  int added = FinishAddition(request, geometry, addition, &err);
  return added == 0 ? 0 : ReportFailure(added, err, false);
}

int CarryOutAdd(const CommandLine& command) {
  ModelLock lock;
  std::string err;
  if (!lock.Acquire(command.request.modelDir, kPaperToolLock, &err))
    return ReportFailure(-1, err, false);
  const LabelRequest& request = command.request;
  LabelGeometry geometry = command.geometry;
  geometry.resolution = kPrinterResolution;
  geometry.headWidth = kPrinterHeadWidthDots;
  MediaRecord record;
  BuildMediaRecord(record, geometry, request.mediaType, request.energyRank, command.marks.energy,
                   request.st, request.sd);

  FormatIds existing;
  if (!FindFormatIds(FuncFilePath(request.modelDir), PaperInfoPath(request.modelDir),
                     request.labelName, &existing, &err))
    return ReportFailure(-1, err, false);
  return existing.found() ? Readd(request, geometry, record)
                          : AddNewName(request, geometry, record);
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
    if (!command.refusal.empty())
      ReportError("-n: " + command.refusal);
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
