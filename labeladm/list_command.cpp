// `vnlabeladm list`: every label format of the model in file order, as a table for people or
// as JSON for programs. The formats are gathered first, each with what its lines give, and then
// printed one way or the other.
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "adm_run.h"
#include "format_completeness.h"
#include "format_file.h"
#include "label_units.h"
#include "media_record.h"
#include "model_inventory.h"
#include "ppd_page_sizes.h"
#include "printable_name.h"
#include "queue_ppd.h"
#include "recovered_geometry.h"
#include "utf8_text.h"

namespace {

// One format as the listing shows it; a value its lines do not give is empty.
struct Listed {
  const LabelFormat* format = nullptr;
  std::optional<std::pair<double, double>> sizeMm;  // width and length, from the paper dimension
  std::optional<std::pair<long, long>> dots;        // from the paper information line
  std::optional<std::vector<double>> areaPt;        // the imaging area's four numbers
  std::optional<std::string> type;                  // the media command file's media type
  bool complete = false;
  std::optional<bool> onQueue;  // empty when the queue is left out
};

// The numbers of the format's first line in `file`; none when it has none there.
std::vector<double> NumbersOf(const ModelInventory& inventory, const LabelFormat& format,
                              DriverFile file) {
  const std::optional<TaggedLine> line = FirstTaggedLine(inventory, format, file);
  return line ? TableNumbers(*line) : std::vector<double>();
}

// A media file that is missing or bad gives no type, which becomes null in JSON and a dash in the
// table.
std::optional<std::string> MediaType(const LabelFormat& format) {
  MediaRecord record;
  if (format.media.state != MediaFileState::kGood ||
      !MediaRecordOfFile(format.media.bytes, &record))
    return std::nullopt;
  return MediaTypeName(DecodeMediaRecord(record).mediaKind);
}

std::vector<Listed> Gather(const ModelInventory& inventory, const QueuePpd* queue) {
  std::vector<QueuePageSize> pageSizes;
  if (queue != nullptr)
    pageSizes = LabelPageSizes(queue->text);
  std::vector<Listed> listed;
  for (const LabelFormat& format : inventory.formats) {
    Listed item;
    item.format = &format;
    if (const std::vector<double> size = NumbersOf(inventory, format, DriverFile::kPaperDimension);
        size.size() >= 2)
      item.sizeMm = {MmOfPoints(size[0]), MmOfPoints(size[1])};
    if (const std::vector<double> dots = NumbersOf(inventory, format, DriverFile::kPaperInfo);
        dots.size() >= 2)
      item.dots = {static_cast<long>(dots[0]), static_cast<long>(dots[1])};
    if (std::vector<double> area = NumbersOf(inventory, format, DriverFile::kImagingArea);
        area.size() >= 4)
      item.areaPt = std::move(area);
    item.type = MediaType(format);
    item.complete = CompleteInDriverFiles(inventory, format);
    if (queue != nullptr) {
      item.onQueue = std::any_of(pageSizes.begin(), pageSizes.end(),
                                 [&](const QueuePageSize& size) { return size.id == format.id; });
    }
    listed.push_back(std::move(item));
  }
  return listed;
}

void PrintJson(const std::vector<Listed>& listed, const AdmContext& context) {
  nlohmann::json formats = nlohmann::json::array();
  for (const Listed& item : listed) {
    const LabelFormat& format = *item.format;
    nlohmann::json entry = {{"name", format.name},
                            {"id", format.id},
                            {"line", format.funcLine + 1},
                            {"complete", item.complete},
                            {"selected", format.selected}};
    if (item.sizeMm) {
      entry["width_mm"] = std::stod(MillimetreText(item.sizeMm->first));
      entry["length_mm"] = std::stod(MillimetreText(item.sizeMm->second));
    }
    if (item.dots)
      entry["dots"] = {item.dots->first, item.dots->second};
    if (item.areaPt)
      entry["imageable_area_pt"] = *item.areaPt;
    entry["media_type"] = item.type ? nlohmann::json(*item.type) : nlohmann::json(nullptr);
    if (item.onQueue)
      entry["on_queue"] = *item.onQueue;
    formats.push_back(entry);
  }
  nlohmann::json out = {{"model", context.modelDir}, {"formats", formats}};
  if (!context.queue.empty())
    out["queue"] = context.queue;
  // A name that is no UTF-8 shows its bytes as U+FFFD, as apply --json shows it.
  printf("%s\n", out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
}

// A column of the table: its heading and what it shows of a format.
struct Column {
  const char* heading;
  std::string (*text)(const Listed& item);
};

std::string SizeText(const Listed& item) {
  return item.sizeMm
             ? MillimetreText(item.sizeMm->first) + "x" + MillimetreText(item.sizeMm->second)
             : "-";
}

std::string DotsText(const Listed& item) {
  return item.dots ? std::to_string(item.dots->first) + "x" + std::to_string(item.dots->second)
                   : "-";
}

std::string AreaText(const Listed& item) {
  if (!item.areaPt)
    return "-";
  std::string text;
  for (std::size_t k = 0; k < 4; ++k) {
    char number[64];
    snprintf(number, sizeof number, "%s%.2f", k == 0 ? "" : ",", (*item.areaPt)[k]);
    text += number;
  }
  return text;
}

const Column kColumns[] = {
    {"NAME", [](const Listed& item) { return PrintableName(item.format->name); }},
    {"ID", [](const Listed& item) { return std::string(item.format->id); }},
    {"SIZE(mm)", SizeText},
    {"DOTS", DotsText},
    {"AREA(pt)", AreaText},
    {"TYPE", [](const Listed& item) { return item.type.value_or("-"); }},
    {"COMPLETE", [](const Listed& item) { return std::string(item.complete ? "yes" : "no"); }},
    {"SELECTED",
     [](const Listed& item) { return std::string(item.format->selected ? "yes" : "-"); }},
};
// Shown only when the queue is included.
const Column kQueueColumn = {"QUEUE", [](const Listed& item) {
                               return std::string(item.onQueue.value_or(false) ? "yes" : "no");
                             }};

// Each column as wide as its widest cell shows on a terminal, two blanks apart.
void PrintTable(const std::vector<Listed>& listed, const AdmContext& context) {
  std::vector<Column> columns(std::begin(kColumns), std::end(kColumns));
  if (!context.queue.empty())
    columns.push_back(kQueueColumn);
  std::vector<std::vector<std::string>> cells(1 + listed.size());
  for (const Column& column : columns) {
    cells[0].push_back(column.heading);
    for (std::size_t row = 0; row < listed.size(); ++row)
      cells[row + 1].push_back(column.text(listed[row]));
  }
  std::vector<std::size_t> widths(columns.size(), 0);
  for (const std::vector<std::string>& row : cells) {
    for (std::size_t k = 0; k < row.size(); ++k)
      widths[k] = std::max(widths[k], DisplayWidth(row[k]));
  }
  for (const std::vector<std::string>& row : cells) {
    std::string line;
    for (std::size_t k = 0; k < row.size(); ++k)
      line += row[k] + std::string(widths[k] - DisplayWidth(row[k]) + 2, ' ');
    while (!line.empty() && line.back() == ' ')
      line.pop_back();
    printf("%s\n", line.c_str());
  }
}

}  // namespace

int RunList(AdmRun& run) {
  const std::vector<Listed> listed = Gather(run.inventory, run.Queue());
  if (run.Flag("--json"))
    PrintJson(listed, run.context);
  else if (listed.empty())
    printf("No label formats in model %s.\n", run.context.modelDir.c_str());
  else
    PrintTable(listed, run.context);
  return kAdmOk;
}
