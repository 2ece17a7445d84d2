#include "model_inventory.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <string_view>
#include <unistd.h>
#include <unordered_map>

#include "driver_lines.h"
#include "driver_paths.h"
#include "file_io.h"
#include "line_file.h"
#include "line_parse.h"
#include "media_record.h"
#include "param_catalog.h"
#include "rc_file.h"

namespace {

constexpr std::size_t kMediaCommandFileSize = kMediaCommandHeader.size() + kMediaRecordSize;

std::string PathOf(const std::string& modelDir, DriverFile file) {
  switch (file) {
    case DriverFile::kFunc:
      return FuncFilePath(modelDir);
    case DriverFile::kSettings:
      return SettingsFilePath(modelDir);
    case DriverFile::kImagingArea:
      return ImagingAreaPath(modelDir);
    case DriverFile::kPaperDimension:
      return PaperDimensionPath(modelDir);
    case DriverFile::kPaperInfo:
      return PaperInfoPath(modelDir);
  }
  return {};
}

bool Fail(std::string& error, const std::string& path, int code) {
  error = path + ": " + std::strerror(code);
  return false;
}

bool ReadText(const std::string& path, std::string& text, std::string& error) {
  UniqueFd in = OpenForReading(path);
  if (!in.valid() || !ReadAll(in.get(), &text))
    return Fail(error, path, errno);
  return true;
}

// The form of the lines that name label formats in the file.
LineForm FormOf(DriverFile file) {
  switch (file) {
    case DriverFile::kFunc:
      return LineForm::kLabelEntry;
    case DriverFile::kPaperInfo:
      return LineForm::kPaperInfo;
    case DriverFile::kSettings:
    case DriverFile::kImagingArea:
    case DriverFile::kPaperDimension:
      break;
  }
  return LineForm::kTable;
}

// A media command file of the customtape directory, read up to one byte more than a good one
// has. False with `error` when it is there but cannot be read; `bytes` stays unset when it is
// gone.
bool ReadMediaFile(const std::string& path, std::optional<std::string>& bytes, std::string& error) {
  UniqueFd in = OpenForReading(path);
  if (!in.valid())
    return errno == ENOENT || Fail(error, path, errno);
  char buffer[kMediaCommandFileSize + 1];
  std::size_t got = 0;
  while (got < sizeof buffer) {
    ssize_t n = read(in.get(), buffer + got, sizeof buffer - got);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return Fail(error, path, errno);
    if (n == 0)
      break;
    got += static_cast<std::size_t>(n);
  }
  bytes.emplace(buffer, got);
  return true;
}

// Good when it is the 132 bytes of a media command file; of a longer one, one byte more is kept.
MediaFile MediaFileOfBytes(std::string_view bytes) {
  MediaFile media;
  media.state = MediaFileState::kBad;
  media.bytes = std::string(bytes.substr(0, kMediaCommandFileSize + 1));
  MediaRecord record;
  if (MediaRecordOfFile(media.bytes, &record))
    media.state = MediaFileState::kGood;
  return media;
}

bool EndsWith(const std::string& text, std::string_view tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Names of the entries of a directory; a missing directory has none.
bool ListDirectory(const std::string& path, std::vector<std::string>& names, std::string& error) {
  DIR* dir = opendir(path.c_str());
  if (dir == nullptr)
    return errno == ENOENT || Fail(error, path, errno);
  errno = 0;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..")
      names.push_back(name);
  }
  int code = errno;
  closedir(dir);
  if (code != 0)
    return Fail(error, path, code);
  std::sort(names.begin(), names.end());
  return true;
}

}  // namespace

std::string DriverFileLabel(DriverFile file) {
  switch (file) {
    case DriverFile::kFunc:
      return "function-definition file";
    case DriverFile::kSettings:
      return "settings file";
    case DriverFile::kImagingArea:
      return "imaging-area table";
    case DriverFile::kPaperDimension:
      return "paper-dimension table";
    case DriverFile::kPaperInfo:
      return "paper information file";
  }
  return {};
}

bool ReadModelInventory(const std::string& modelDir, ModelInventory& inventory,
                        std::string& error) {
  ModelFiles files;
  for (DriverFile file : kDriverFiles) {
    if (!ReadText(PathOf(modelDir, file), files.texts[Index(file)], error))
      return false;
  }
  const std::string inf = InfDirPath(modelDir);
  const std::string customtape = inf + "/customtape";
  if (!ListDirectory(inf, files.infNames, error) ||
      !ListDirectory(customtape, files.customtapeNames, error))
    return false;
  for (const std::string& name : files.customtapeNames) {
    if (EndsWith(name, kTempSuffix) || !EndsWith(name, ".bin"))
      continue;
    std::optional<std::string> bytes;
    if (!ReadMediaFile(customtape + "/" + name, bytes, error))
      return false;
    if (bytes)
      files.mediaBytes.emplace(name, std::move(*bytes));
  }
  ParseModelInventory(modelDir, files, inventory);
  return true;
}

void ParseModelInventory(const std::string& modelDir, const ModelFiles& files,
                         ModelInventory& inventory) {
  inventory = ModelInventory();
  inventory.modelDir = modelDir;
  for (DriverFile file : kDriverFiles) {
    DriverText& text = inventory.files[Index(file)];
    text.path = PathOf(modelDir, file);
    LineReader reader(files.texts[Index(file)]);
    std::string_view line;
    while (reader.Next(&line) > 0)
      text.lines.emplace_back(line);
    if (file == DriverFile::kSettings)
      continue;
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
      if (std::optional<TaggedLine> tagged =
              ParseDriverLine(FormOf(file), i, LineText(text.lines[i])))
        inventory.tagged[Index(file)].push_back(std::move(*tagged));
    }
  }

  for (const std::string& line : inventory.files[Index(DriverFile::kFunc)].lines) {
    if (LineContains(line, kCustomTapeSection))
      ++inventory.customSections;
  }
  std::unordered_map<std::string, std::size_t> byId;
  const std::vector<TaggedLine>& entries = inventory.tagged[Index(DriverFile::kFunc)];
  for (std::size_t t = 0; t < entries.size(); ++t) {
    if (!entries[t].problem.empty())
      continue;
    LabelFormat format;
    format.id = entries[t].id;
    format.name = entries[t].name;
    format.funcLine = entries[t].line;
    format.lines[Index(DriverFile::kFunc)].push_back(t);
    byId.emplace(format.id, inventory.formats.size());
    inventory.formats.push_back(std::move(format));
  }
  for (DriverFile file :
       {DriverFile::kImagingArea, DriverFile::kPaperDimension, DriverFile::kPaperInfo}) {
    const std::vector<TaggedLine>& lines = inventory.tagged[Index(file)];
    for (std::size_t t = 0; t < lines.size(); ++t) {
      auto found = byId.find(lines[t].id);
      if (lines[t].problem.empty() && found != byId.end())
        inventory.formats[found->second].lines[Index(file)].push_back(t);
    }
  }

  const DriverText& settings = inventory.files[Index(DriverFile::kSettings)];
  for (std::size_t i = 0; i < settings.lines.size(); ++i) {
    std::string value;
    if (MediaSizeOfLine(settings.lines[i], &value))
      inventory.mediaSizeLines.emplace_back(i, std::move(value));
  }
  if (!inventory.mediaSizeLines.empty()) {
    const std::string& selected = inventory.mediaSizeLines.back().second;
    for (LabelFormat& format : inventory.formats)
      format.selected = format.id == selected;
  }

  const std::string inf = InfDirPath(modelDir);
  const std::string customtape = inf + "/customtape";
  std::vector<std::string> infNames = files.infNames;
  std::sort(infNames.begin(), infNames.end());
  for (const std::string& name : infNames) {
    if (EndsWith(name, kTempSuffix))
      inventory.tempFiles.push_back(inf + "/" + name);
  }
  std::vector<std::string> names = files.customtapeNames;
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (EndsWith(name, kTempSuffix))
      inventory.tempFiles.push_back(customtape + "/" + name);
    else if (EndsWith(name, ".bin"))
      inventory.mediaFileNames.push_back(name);
  }
  for (const std::string& file : inventory.mediaFileNames) {
    MediaFile& media = inventory.mediaFiles[file.substr(0, file.size() - 4)];
    // A file listed and gone by the time it was read stays missing.
    if (auto bytes = files.mediaBytes.find(file); bytes != files.mediaBytes.end())
      media = MediaFileOfBytes(bytes->second);
  }
  for (LabelFormat& format : inventory.formats)
    format.media = MediaFileOf(inventory, format.name);
}

const MediaFile& MediaFileOf(const ModelInventory& inventory, const std::string& name) {
  static const MediaFile kNone;
  auto found = inventory.mediaFiles.find(name);
  return found != inventory.mediaFiles.end() ? found->second : kNone;
}

const TaggedLine* OnlyTaggedLine(const ModelInventory& inventory, const LabelFormat& format,
                                 DriverFile file) {
  const std::vector<std::size_t>& lines = format.lines[Index(file)];
  return lines.size() == 1 ? &inventory.tagged[Index(file)][lines.front()] : nullptr;
}

std::optional<std::size_t> FindFormatById(const ModelInventory& inventory, const std::string& id) {
  for (std::size_t i = 0; i < inventory.formats.size(); ++i) {
    if (inventory.formats[i].id == id)
      return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> FindFormatByName(const ModelInventory& inventory,
                                            const std::string& name) {
  for (std::size_t i = 0; i < inventory.formats.size(); ++i) {
    if (inventory.formats[i].name == name)
      return i;
  }
  return std::nullopt;
}

bool IsStandardMediaSize(const std::string& value) {
  const ParamItem& row = tblVnParams[kRowMediaSize];
  for (int i = 0; i < row.nItemCount; ++i) {
    if (value == row.ppszCmdItem[i])
      return true;
  }
  return false;
}
