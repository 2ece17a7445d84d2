// `vnlabeladm export [--output FILE]`: the model's label formats as the format file that `apply`
// takes, in the order of the function-definition file, each with the values that give its files
// back (recovered_format.h), so that `apply` of the file on the same model changes nothing. A
// format that cannot be written so is left out and named on standard error: one not complete in
// the driver files, a later entry of a name already given, one with sensor settings, a name
// that is not UTF-8 text, or values the format file's checks refuse. One written with the nearest
// values is named there too.
//
// Without --output the file goes to standard output; otherwise the file is replaced whole. The
// exit status: 0 every format written, 1 a format left out or the output not written, 3 a driver
// file could not be read.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>

#include "adm_run.h"
#include "file_io.h"
#include "format_completeness.h"
#include "format_file.h"
#include "format_file_writer.h"
#include "format_files.h"
#include "model_inventory.h"
#include "model_settings.h"
#include "model_table.h"
#include "printable_name.h"
#include "recovered_format.h"
#include "settings_command.h"

namespace {

std::string Named(const LabelFormat& format) {
  return "label format \"" + PrintableName(format.name) + "\" (" + std::string(format.id) + ")";
}

// The entry of a format as `apply` reads it back; false with the reason when it cannot be
// written so.
bool EntryOf(const DeclaredFormat& declared, nlohmann::ordered_json* entry,
             DeclaredFormat* readBack, std::string* err) {
  *entry = FormatFileEntry(declared);
  std::string text;
  try {
    text = FormatFileText({*entry});
  } catch (const nlohmann::json::exception&) {
    *err = "its name is not UTF-8 text, which a format file holds";
    return false;
  }
  std::vector<DeclaredFormat> formats;
  std::string reason;
  if (!ParseFormatFile(text, &formats, &reason)) {
    // The reason follows the entry's place, which a file of this entry alone makes known.
    const std::string place = EntryPlace(0) + " (\"" + declared.request.labelName + "\"): ";
    *err = "a format file cannot declare it: " +
           (reason.rfind(place, 0) == 0 ? reason.substr(place.size()) : reason);
    return false;
  }
  *readBack = formats.front();
  return true;
}

bool WriteOutput(const std::string& output, const std::string& text, std::string* err) {
  if (output.empty()) {
    if (fputs(text.c_str(), stdout) >= 0 && fflush(stdout) == 0)
      return true;
    *err = std::string("standard output: ") + strerror(errno);
    return false;
  }
  // A device, a FIFO or a link to a descriptor is a stream to write into: replacing it would put a
  // regular file where the device (/dev/null, say) was.
  struct stat target;
  if (stat(output.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) {
    UniqueFd stream(open(output.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (stream.valid() && WriteAll(stream.get(), text) && stream.Close())
      return true;
    *err = output + ": " + strerror(errno);
    return false;
  }
  // Through a temporary file beside it, so that the file is never half-written.
  return ReplaceFile(output, text, err);
}

// The document of the formats and the settings; false with the reason when it cannot be
// written as JSON text.
bool DocumentText(bool labels, const std::vector<nlohmann::ordered_json>& entries,
                  std::string* text, std::string* err) {
  nlohmann::ordered_json document = nlohmann::ordered_json::object();
  if (labels)
    document["formats"] = entries;
  document["settings"] = SettingsObject();
  try {
    *text = document.dump(2) + "\n";
  } catch (const nlohmann::json::exception&) {
    *err =
        "settings: MediaSize: the selected format's name is not UTF-8 text, which a "
        "document holds";
    return false;
  }
  return true;
}

}  // namespace

int RunExport(AdmRun& run) {
  const ModelInventory& inventory = run.inventory;
  const std::string output = ValueOf(run.line, "--output");
  std::string error;
  const bool labels = IsLabelModel(run.context.modelDir);
  if (!ReadModelSettings(run.context.modelDir, &error)) {
    AdmError(error);
    return kAdmUnreadable;
  }
  std::vector<nlohmann::ordered_json> entries;
  std::set<std::string> names;
  bool leftOut = false;
  for (const LabelFormat& format : inventory.formats) {
    std::string why;
    nlohmann::ordered_json entry;
    DeclaredFormat readBack;
    std::optional<RecoveredFormat> recovered;
    if (!names.emplace(format.name).second)
      why = "the name is that of an earlier label entry";
    else
      recovered = RecoverFormat(inventory, format, &why);
    if (recovered && !SensorSettings(recovered->declared).empty()) {
      why = "its media command file holds the sensor settings " +
            SensorSettings(recovered->declared) + ", which a format file cannot declare";
      recovered.reset();
    }
    if (!recovered || !EntryOf(recovered->declared, &entry, &readBack, &why)) {
      AdmError(Named(format) + " left out: " + why);
      leftOut = true;
      continue;
    }
    if (!FilesAsDeclared(inventory, format, readBack)) {
      AdmError(Named(format) + ": written with the nearest values, since none give its files " +
               "back exactly; apply of the file replaces it");
    }
    entries.push_back(std::move(entry));
  }
  std::string text;
  if (!DocumentText(labels, entries, &text, &error) || !WriteOutput(output, text, &error)) {
    AdmError(error);
    return kAdmFound;
  }
  return leftOut ? kAdmFound : kAdmOk;
}
