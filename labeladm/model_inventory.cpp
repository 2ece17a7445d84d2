#include "model_inventory.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "diagnostics.h"
#include "file_io.h"
#include "line_parse.h"
#include "param_catalog.h"
#include "rc_file.h"

namespace {

constexpr std::size_t kMediaCommandFileSize = kMediaCommandHeader.size() + kMediaRecordSize;
constexpr std::uint32_t kNoFormat = UINT32_MAX;

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Reads up to `limit` bytes of the file open at `fd` onto the end of `bytes`: as many as its
// size says, so that a file of the right size takes one read and no second one to find its end.
bool ReadUpTo(int fd, std::size_t limit, std::string& bytes) {
  char buffer[kMediaCommandFileSize + 1];
  std::size_t got = 0;
  while (got < limit && got < sizeof buffer) {
    ssize_t n = read(fd, buffer + got, std::min(limit, sizeof buffer) - got);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return false;
    if (n == 0)
      break;
    got += static_cast<std::size_t>(n);
  }
  bytes.append(buffer, got);
  return true;
}

// A media command file, opened relative to customtape/ without following a link or waiting for
// a writer, and read only when it is a regular file: up to one byte more than a good one has,
// onto the end of `block`, which has room for them. The name is followed by a NUL byte.
bool ReadMediaEntry(int dir, const std::string& dirPath, std::string_view name,
                    MediaCommandFile& entry, std::string& block, std::string* err) {
  UniqueFd in(openat(dir, name.data(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
  struct stat st;
  if (!in.valid()) {
    if (errno == ENOENT)
      return true;  // gone since the listing
    if (errno == ELOOP || errno == ENXIO) {
      entry.regular = false;  // a link, or a socket
      entry.file.state = MediaFileState::kBad;
      return true;
    }
    return FileError(dirPath + "/" + std::string(name), err);
  }
  if (fstat(in.get(), &st) != 0)
    return FileError(dirPath + "/" + std::string(name), err);
  if (!S_ISREG(st.st_mode)) {
    entry.regular = false;
    entry.file.state = MediaFileState::kBad;
    return true;
  }
  const std::size_t start = block.size();
  const std::size_t size = static_cast<std::size_t>(std::max<off_t>(st.st_size, 0));
  if (!ReadUpTo(in.get(), std::min(size, kMediaCommandFileSize + 1), block))
    return FileError(dirPath + "/" + std::string(name), err);
  entry.file = MediaFileOfBytes(std::string_view(block).substr(start));
  return true;
}

// The entries of the directory open at `fd` (which the listing takes over), sorted: views into
// `block`, which holds their names one after another, each followed by a NUL byte.
bool ListDirectory(UniqueFd fd, const std::string& path, std::string& block,
                   std::vector<std::string_view>& names, std::string* err) {
  DIR* dir = fdopendir(fd.get());
  if (dir == nullptr)
    return FileError(path, err);
  fd.Release();
  std::vector<std::uint32_t> ends;  // where each name ends in block
  errno = 0;
  while (dirent* entry = readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name == "." || name == "..")
      continue;
    block.append(name.data(), name.size() + 1);
    ends.push_back(static_cast<std::uint32_t>(block.size() - 1));
  }
  const int code = errno;
  closedir(dir);
  if (code != 0) {
    errno = code;
    return FileError(path, err);
  }
  names.reserve(ends.size());
  std::uint32_t start = 0;
  for (std::uint32_t end : ends) {
    names.push_back(std::string_view(block).substr(start, end - start));
    start = end + 1;
  }
  std::sort(names.begin(), names.end());
  return true;
}

// customtape/, never through a symbolic link: a link there would have the tools write and remove
// files wherever it points. An invalid descriptor with errno ENOENT when there is none.
bool OpenCustomTape(const std::string& path, UniqueFd& dir, std::string* err) {
  dir = UniqueFd(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (dir.valid() || errno == ENOENT)
    return true;
  if (errno == ELOOP || errno == ENOTDIR) {
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
      if (err != nullptr)
        *err = path + ": a symbolic link, which is refused (customtape must be a directory)";
      return false;
    }
  }
  return FileError(path, err);
}

// A line of a size table ("<key>:" and numbers) or the paper information file ("<key>/<text>:"
// and numbers) that holds no identifier; blank lines and comments pass as well.
bool IsStandardTableLine(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos || text[start] == '#')
    return true;
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == start)
    return false;
  const std::size_t number = text.find_first_not_of(" \t", colon + 1);
  return number != std::string_view::npos &&
         std::string_view("+-.0123456789").find(text[number]) != std::string_view::npos;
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

std::size_t NewlineCount(std::string_view bytes) {
  std::size_t count = 0;
  for (std::size_t at = bytes.find('\n'); at != std::string_view::npos;
       at = bytes.find('\n', at + 1))
    ++count;
  return count;
}

void ReadLines(DriverFile file, ModelInventory& inventory) {
  DriverText& text = inventory.files[Index(file)];
  // Room for every line at once: grown step by step, a vector holds its old and new storage
  // together at each step.
  text.lineStarts.reserve(NewlineCount(text.bytes) + 2);
  LineReader reader(text.bytes);
  std::string_view line;
  while (reader.Next(&line) > 0)
    text.lineStarts.push_back(static_cast<std::uint32_t>(line.data() - text.bytes.data()));
  text.lineStarts.push_back(static_cast<std::uint32_t>(text.bytes.size()));
  if (file == DriverFile::kSettings)
    return;
  std::vector<TaggedPlace>& tagged = inventory.tagged[Index(file)];
  const std::size_t lines = LineCount(text);
  tagged.reserve(lines);
  for (std::size_t i = 0; i < lines; ++i) {
    const std::string_view lineText = LineText(LineAt(text, i));
    if (std::optional<TaggedLine> found = ParseDriverLine(FormOf(file), i, lineText))
      tagged.push_back({found->line, static_cast<std::uint32_t>(found->id.data() - lineText.data()),
                        found->form, found->fault});
    else if (file != DriverFile::kFunc && !IsStandardTableLine(lineText))
      inventory.unreadLines.push_back({file, i});
    if (file == DriverFile::kFunc && lineText.find(kCustomTapeSection) != std::string_view::npos)
      ++inventory.customSections;
  }
}

// The formats' lines in `file`: each well-formed tagged line goes to the first format of its
// identifier (`firstOfId`), and the formats' runs are laid out one after another.
void LinkFormatLines(DriverFile file, const std::vector<std::uint32_t>& byId,
                     const std::vector<bool>& firstOfId, std::vector<LabelFormat>& formats,
                     ModelInventory& inventory) {
  const std::vector<TaggedPlace>& tagged = inventory.tagged[Index(file)];
  std::vector<std::uint32_t> owner(tagged.size(), kNoFormat);
  std::vector<std::uint32_t> starts(formats.size() + 1, 0);
  // The label tool adds a format's table lines in the order it adds the entries, before the
  // others or after them: a line's format is most often beside the one of the line before it,
  // which is tried before the search.
  auto owns = [&](std::uint32_t f, std::string_view id) {
    return f < formats.size() && firstOfId[f] && formats[f].id == id;
  };
  std::uint32_t previous = kNoFormat;
  for (std::size_t t = 0; t < tagged.size(); ++t) {
    if (tagged[t].fault != LineFault::kNone)
      continue;
    const std::string_view id = TaggedLineAt(inventory, file, t).id;
    std::uint32_t f = kNoFormat;
    if (previous != kNoFormat && owns(previous - 1, id)) {
      f = previous - 1;
    } else if (previous != kNoFormat && owns(previous + 1, id)) {
      f = previous + 1;
    } else {
      auto found = std::lower_bound(
          byId.begin(), byId.end(), id,
          [&](std::uint32_t g, std::string_view id) { return formats[g].id < id; });
      if (found != byId.end() && formats[*found].id == id)
        f = *found;
    }
    if (f == kNoFormat)
      continue;
    owner[t] = f;
    ++starts[f + 1];
    previous = f;
  }
  for (std::size_t f = 1; f < starts.size(); ++f)
    starts[f] += starts[f - 1];
  std::vector<std::uint32_t>& runs = inventory.formatLines[Index(file)];
  runs.resize(starts.back());
  std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
  for (std::size_t t = 0; t < tagged.size(); ++t) {
    if (owner[t] != kNoFormat)
      runs[next[owner[t]]++] = static_cast<std::uint32_t>(t);
  }
  inventory.formatStarts[Index(file)] = std::move(starts);
}

}  // namespace

const MediaFile kNoMediaFile;

std::size_t LineCount(const DriverText& text) {
  return text.lineStarts.empty() ? 0 : text.lineStarts.size() - 1;
}

std::string_view LineAt(const DriverText& text, std::size_t i) {
  return std::string_view(text.bytes)
      .substr(text.lineStarts[i], text.lineStarts[i + 1] - text.lineStarts[i]);
}

MediaFile MediaFileOfBytes(std::string_view bytes) {
  MediaRecord record;
  return {MediaRecordOfFile(bytes, &record) ? MediaFileState::kGood : MediaFileState::kBad, bytes};
}

std::string_view Kept(ModelFiles& files, std::string text) {
  return files.mediaBytes.emplace_back(std::move(text));
}

MediaFile KeptMediaFile(ModelFiles& files, std::string bytes) {
  return MediaFileOfBytes(Kept(files, std::move(bytes)));
}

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

bool ReadModelInventory(const std::string& modelDir, ModelInventory& inventory, std::string* err) {
  ModelFiles files;
  for (DriverFile file : kDriverFiles) {
    if (!ReadRegularFile(DriverFilePath(modelDir, file), &files.texts[Index(file)], err))
      return false;
  }
  const std::string inf = InfDirPath(modelDir);
  UniqueFd infDir(open(inf.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!infDir.valid() && errno != ENOENT)
    return FileError(inf, err);
  if (infDir.valid()) {
    std::string block;
    std::vector<std::string_view> names;
    if (!ListDirectory(std::move(infDir), inf, block, names, err))
      return false;
    files.infNames.assign(names.begin(), names.end());
  }
  const std::string customtape = CustomTapeDirPath(modelDir);
  UniqueFd dir;
  if (!OpenCustomTape(customtape, dir, err))
    return false;
  if (dir.valid()) {
    UniqueFd listed(fcntl(dir.get(), F_DUPFD_CLOEXEC, 0));
    if (!listed.valid())
      return FileError(customtape, err);
    std::string& nameBlock = files.mediaBytes.emplace_back();
    std::vector<std::string_view> names;
    if (!ListDirectory(std::move(listed), customtape, nameBlock, names, err))
      return false;
    files.customtape.reserve(names.size());
    // Room for every file read at once, so that the views into the block stay where they are.
    std::string& block = files.mediaBytes.emplace_back();
    block.reserve(names.size() * (kMediaCommandFileSize + 1));
    for (std::string_view name : names) {
      MediaCommandFile& entry = files.customtape.emplace_back();
      entry.name = name;
      if (EndsWith(name, kTempSuffix) || !EndsWith(name, kMediaCommandFileSuffix))
        continue;
      if (!ReadMediaEntry(dir.get(), customtape, name, entry, block, err))
        return false;
    }
  }
  ParseModelInventory(modelDir, std::move(files), inventory);
  return true;
}

void ParseModelInventory(const std::string& modelDir, ModelFiles files, ModelInventory& inventory) {
  inventory.modelDir = modelDir;
  for (DriverFile file : kDriverFiles) {
    DriverText& text = inventory.files[Index(file)];
    text.path = DriverFilePath(modelDir, file);
    text.bytes = std::move(files.texts[Index(file)]);
    ReadLines(file, inventory);
  }

  const std::string inf = InfDirPath(modelDir);
  const std::string customtape = CustomTapeDirPath(modelDir);
  std::sort(files.infNames.begin(), files.infNames.end());
  for (const std::string& name : files.infNames) {
    if (EndsWith(name, kTempSuffix))
      inventory.tempFiles.push_back(inf + "/" + name);
  }
  // The entries become the media command files where they stand: temporary files and other
  // names leave, ".bin" leaves the names.
  std::vector<MediaCommandFile>& media = files.customtape;
  const std::size_t infTempFiles = inventory.tempFiles.size();
  const std::string_view suffix = kMediaCommandFileSuffix;
  auto kept = media.begin();
  for (MediaCommandFile& entry : media) {
    if (EndsWith(entry.name, kTempSuffix)) {
      inventory.tempFiles.push_back(customtape + "/" + std::string(entry.name));
    } else if (EndsWith(entry.name, suffix)) {
      entry.name.remove_suffix(suffix.size());
      if (!entry.regular)
        entry.file.state = MediaFileState::kBad;
      if (&*kept != &entry)
        *kept = std::move(entry);
      ++kept;
    }
  }
  media.erase(kept, media.end());
  std::sort(inventory.tempFiles.begin() + static_cast<std::ptrdiff_t>(infTempFiles),
            inventory.tempFiles.end());
  inventory.mediaFiles = std::move(media);
  inventory.mediaBytes = std::move(files.mediaBytes);
  // By the names without ".bin", which sort otherwise than the file names ("A b" before "A").
  // A directory's listing comes sorted, and nearly always stays so: the check saves a sort
  // of a thousand records that moved every one of them.
  auto byName = [](const MediaCommandFile& a, const MediaCommandFile& b) {
    return a.name < b.name;
  };
  if (!std::is_sorted(inventory.mediaFiles.begin(), inventory.mediaFiles.end(), byName))
    std::sort(inventory.mediaFiles.begin(), inventory.mediaFiles.end(), byName);

  const DriverText& settings = inventory.files[Index(DriverFile::kSettings)];
  for (std::size_t i = 0; i < LineCount(settings); ++i) {
    std::string value;
    if (MediaSizeOfLine(LineAt(settings, i), &value))
      inventory.mediaSizeLines.emplace_back(i, std::move(value));
  }
  const std::string* selected =
      inventory.mediaSizeLines.empty() ? nullptr : &inventory.mediaSizeLines.back().second;

  // The formats, then a sorted index of their identifiers (the first of each) for the other
  // files' lines.
  const std::vector<TaggedPlace>& entries = inventory.tagged[Index(DriverFile::kFunc)];
  std::vector<std::uint32_t>& byId = inventory.formatsById;
  inventory.formats.reserve(entries.size());
  byId.reserve(entries.size());
  // A format's line in the function-definition file is its own entry, whatever others repeat
  // its identifier.
  std::vector<std::uint32_t>& own = inventory.formatLines[Index(DriverFile::kFunc)];
  own.reserve(entries.size());
  for (std::size_t t = 0; t < entries.size(); ++t) {
    if (entries[t].fault != LineFault::kNone)
      continue;
    const TaggedLine entry = TaggedLineAt(inventory, DriverFile::kFunc, t);
    own.push_back(static_cast<std::uint32_t>(t));
    byId.push_back(static_cast<std::uint32_t>(inventory.formats.size()));
    inventory.formats.push_back(LabelFormat{entry.id, entry.name,
                                            MediaFileOf(inventory, entry.name), entry.line,
                                            selected != nullptr && entry.id == *selected});
  }
  const std::vector<LabelFormat>& formats = inventory.formats;
  std::sort(byId.begin(), byId.end(), [&](std::uint32_t a, std::uint32_t b) {
    return formats[a].id < formats[b].id || (formats[a].id == formats[b].id && a < b);
  });
  std::vector<bool> firstOfId(formats.size(), false);
  for (std::size_t k = 0; k < byId.size(); ++k)
    firstOfId[byId[k]] = k == 0 || formats[byId[k]].id != formats[byId[k - 1]].id;
  for (DriverFile file :
       {DriverFile::kImagingArea, DriverFile::kPaperDimension, DriverFile::kPaperInfo})
    LinkFormatLines(file, byId, firstOfId, inventory.formats, inventory);
}

const MediaFile& MediaFileOf(const ModelInventory& inventory, std::string_view name) {
  const std::vector<MediaCommandFile>& files = inventory.mediaFiles;
  auto found = std::lower_bound(
      files.begin(), files.end(), name,
      [](const MediaCommandFile& file, std::string_view n) { return file.name < n; });
  return found != files.end() && found->name == name ? found->file : kNoMediaFile;
}

TaggedLine TaggedLineAt(const ModelInventory& inventory, DriverFile file, std::size_t t) {
  const TaggedPlace& place = inventory.tagged[Index(file)][t];
  const std::string_view text =
      LineText(LineAt(inventory.files[Index(file)], place.line)).substr(place.at);
  TaggedLine line;
  line.line = place.line;
  line.form = place.form;
  line.fault = place.fault;
  line.id = text.substr(0, kLabelIdLength);
  if (place.fault != LineFault::kNone)
    return line;
  if (place.form == LineForm::kTable) {
    line.numberText = text.substr(kLabelNameOffset);
    return line;
  }
  const auto nameSize = static_cast<std::size_t>(LabelIdNameLength(line.id));
  line.name = text.substr(kLabelNameOffset, nameSize);
  if (place.form == LineForm::kPaperInfo)
    line.numberText = text.substr(kLabelNameOffset + nameSize + 1);
  return line;
}

TaggedIndexes LinesOf(const ModelInventory& inventory, const LabelFormat& format, DriverFile file) {
  const auto at = static_cast<std::size_t>(&format - inventory.formats.data());
  const std::uint32_t* lines = inventory.formatLines[Index(file)].data();
  if (file == DriverFile::kFunc)  // its own entry
    return TaggedIndexes(lines + at, lines + at + 1);
  const std::vector<std::uint32_t>& starts = inventory.formatStarts[Index(file)];
  if (starts.empty())
    return {};
  return TaggedIndexes(lines + starts[at], lines + starts[at + 1]);
}

std::optional<TaggedLine> FirstTaggedLine(const ModelInventory& inventory,
                                          const LabelFormat& format, DriverFile file) {
  const TaggedIndexes lines = LinesOf(inventory, format, file);
  if (lines.empty())
    return std::nullopt;
  return TaggedLineAt(inventory, file, lines.front());
}

std::optional<TaggedLine> OnlyTaggedLine(const ModelInventory& inventory, const LabelFormat& format,
                                         DriverFile file) {
  const TaggedIndexes lines = LinesOf(inventory, format, file);
  if (lines.size() != 1)
    return std::nullopt;
  return TaggedLineAt(inventory, file, lines.front());
}

std::optional<std::size_t> FindFormatById(const ModelInventory& inventory, std::string_view id) {
  for (std::size_t i = 0; i < inventory.formats.size(); ++i) {
    if (inventory.formats[i].id == id)
      return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> FindFormatByName(const ModelInventory& inventory,
                                            std::string_view name) {
  for (std::size_t i = 0; i < inventory.formats.size(); ++i) {
    if (inventory.formats[i].name == name)
      return i;
  }
  return std::nullopt;
}

// Looks for an exact match among the MediaSize row's command items, so a difference in case gives
// false.
bool IsStandardMediaSize(const std::string& value) {
  const ParamItem& row = tblVnParams[kRowMediaSize];
  for (int i = 0; i < row.nItemCount; ++i) {
    if (value == row.ppszCmdItem[i])
      return true;
  }
  return false;
}
