#include "list_command.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "adm_options.h"
#include "format_completeness.h"
#include "format_file.h"
#include "label_units.h"
#include "media_record.h"
#include "model_inventory.h"
#include "ppd_page_sizes.h"
#include "printable_name.h"
#include "queue_ppd.h"
#include "recovered_geometry.h"

namespace {

struct Row {
  std::string name, id, size, dots, area, type, complete, selected, queue;
};

const TaggedLine* FirstLine(const ModelInventory& inventory, const LabelFormat& format,
                            DriverFile file) {
  const std::vector<std::size_t>& lines = format.lines[Index(file)];
  return lines.empty() ? nullptr : &inventory.tagged[Index(file)][lines.front()];
}

std::optional<std::string> MediaType(const LabelFormat& format) {
  MediaRecord record;
  if (format.media.state != MediaFileState::kGood ||
      !MediaRecordOfFile(format.media.bytes, &record))
    return std::nullopt;
  return MediaTypeName(DecodeMediaRecord(record).mediaKind);
}

}  // namespace

int RunList(const AdmContext& context, bool json) {
  ModelInventory inventory;
  std::string error;
  if (!ReadModelInventory(context.modelDir, inventory, error)) {
    AdmError(error);
    return kAdmUnreadable;
  }
  std::vector<QueuePageSize> pageSizes;
  if (!context.queue.empty()) {
    QueuePpd ppd;
    if (!FetchQueue(context.queue, ppd, error)) {
      AdmError(error);
      return kAdmUnreadable;
    }
    pageSizes = LabelPageSizes(ppd.text);
  }
  auto onQueue = [&](const std::string& id) {
    for (const QueuePageSize& size : pageSizes) {
      if (size.id == id)
        return true;
    }
    return false;
  };

  nlohmann::json formats = nlohmann::json::array();
  std::vector<Row> rows;
  for (const LabelFormat& format : inventory.formats) {
    const TaggedLine* info = FirstLine(inventory, format, DriverFile::kPaperInfo);
    const TaggedLine* area = FirstLine(inventory, format, DriverFile::kImagingArea);
    const TaggedLine* dimension = FirstLine(inventory, format, DriverFile::kPaperDimension);
    std::optional<std::string> type = MediaType(format);
    bool complete = CompleteInDriverFiles(inventory, format);
    nlohmann::json item = {{"name", format.name},
                           {"id", format.id},
                           {"line", format.funcLine + 1},
                           {"complete", complete},
                           {"selected", format.selected}};
    Row row{PrintableName(format.name),
            format.id,
            "-",
            "-",
            "-",
            type.value_or("-"),
            complete ? "yes" : "no",
            format.selected ? "yes" : "-",
            ""};
    if (dimension != nullptr && dimension->numbers.size() >= 2) {
      double width = MmOfPoints(dimension->numbers[0]);
      double length = MmOfPoints(dimension->numbers[1]);
      item["width_mm"] = std::stod(MillimetreText(width));
      item["length_mm"] = std::stod(MillimetreText(length));
      row.size = MillimetreText(width) + "x" + MillimetreText(length);
    }
    if (info != nullptr && info->numbers.size() >= 2) {
      item["dots"] = {static_cast<long>(info->numbers[0]), static_cast<long>(info->numbers[1])};
      row.dots = std::to_string(static_cast<long>(info->numbers[0])) + "x" +
                 std::to_string(static_cast<long>(info->numbers[1]));
    }
    if (area != nullptr && area->numbers.size() >= 4) {
      item["imageable_area_pt"] = area->numbers;
      row.area.clear();
      for (std::size_t k = 0; k < 4; ++k) {
        char text[64];
        snprintf(text, sizeof text, "%s%.2f", k == 0 ? "" : ",", area->numbers[k]);
        row.area += text;
      }
    }
    item["media_type"] = type ? nlohmann::json(*type) : nlohmann::json(nullptr);
    if (!context.queue.empty()) {
      item["on_queue"] = onQueue(format.id);
      row.queue = onQueue(format.id) ? "yes" : "no";
    }
    formats.push_back(item);
    rows.push_back(row);
  }

  if (json) {
    nlohmann::json out = {{"model", context.modelDir}, {"formats", formats}};
    if (!context.queue.empty())
      out["queue"] = context.queue;
    printf("%s\n", out.dump(2).c_str());
    return kAdmOk;
  }
  if (rows.empty()) {
    printf("No label formats in model %s.\n", context.modelDir.c_str());
    return kAdmOk;
  }
  std::vector<Row> table = {{"NAME", "ID", "SIZE(mm)", "DOTS", "AREA(pt)", "TYPE", "COMPLETE",
                             "SELECTED", context.queue.empty() ? "" : "QUEUE"}};
  table.insert(table.end(), rows.begin(), rows.end());
  auto fields = [](const Row& r) {
    return std::vector<const std::string*>{&r.name, &r.id,       &r.size,     &r.dots, &r.area,
                                           &r.type, &r.complete, &r.selected, &r.queue};
  };
  std::vector<std::size_t> widths(9, 0);
  for (const Row& r : table) {
    std::vector<const std::string*> f = fields(r);
    for (std::size_t k = 0; k < f.size(); ++k)
      widths[k] = std::max(widths[k], f[k]->size());
  }
  for (const Row& r : table) {
    std::string line;
    std::vector<const std::string*> f = fields(r);
    for (std::size_t k = 0; k < f.size(); ++k) {
      if (widths[k] == 0)
        continue;
      line += *f[k];
      line.append(widths[k] - f[k]->size() + 2, ' ');
    }
    while (!line.empty() && line.back() == ' ')
      line.pop_back();
    printf("%s\n", line.c_str());
  }
  return kAdmOk;
}
