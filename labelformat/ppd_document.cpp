#include "ppd_document.h"

namespace {

std::string_view WithoutLineEnd(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
    line.remove_suffix(1);
  return line;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
    s.remove_suffix(1);
  return s;
}

bool StartsEntry(std::string_view line) {
  return line.size() > 1 && line[0] == '*' && line[1] != '%' && !IsEndLine(line);
}

// Splits "*Keyword option/translation: value" as the PPD reader does: the option ends at '/'
// or ':', the translation at ':'.
PpdEntry ParseStatement(std::string_view line) {
  PpdEntry entry;
  line = WithoutLineEnd(line);
  std::size_t pos = line.find_first_of(" \t:");
  entry.keyword = std::string(line.substr(0, pos));
  if (pos == std::string_view::npos)
    return entry;
  std::string_view rest = line.substr(pos);
  // The first ':' ends option and translation, so the value may hold more of them.
  std::size_t colon = rest.find(':');
  if (colon != std::string_view::npos)
    entry.value = std::string(Trim(rest.substr(colon + 1)));
  // Blanks inside a translation string belong to it; only those around the option go.
  std::string_view head = rest.substr(0, colon);
  std::size_t start = head.find_first_not_of(" \t");
  if (start == std::string_view::npos)
    return entry;
  head.remove_prefix(start);
  std::size_t end = head.find_first_of("/ \t");
  entry.option = std::string(head.substr(0, end));
  // Only a '/' directly after the option opens a translation; after a blank it stays empty.
  if (end != std::string_view::npos && head[end] == '/')
    entry.translation = std::string(head.substr(end + 1));
  return entry;
}

bool OpensUnclosedQuote(std::string_view value) {
  if (value.empty() || value.front() != '"')
    return false;
  // The search starts behind the opening quote, so a value that is a single '"' counts as open.
  return value.find('"', 1) == std::string_view::npos;
}

}  // namespace

bool IsEndLine(std::string_view line) {
  return WithoutLineEnd(line) == "*End";
}

PpdDocument ParsePpd(std::string_view text) {
  PpdDocument doc;
  while (!text.empty()) {
    std::size_t nl = text.find('\n');
    std::size_t len = nl == std::string_view::npos ? text.size() : nl + 1;
    doc.lines.emplace_back(text.substr(0, len));
    text.remove_prefix(len);
  }
  if (!doc.lines.empty() && doc.lines[0].size() > 1 &&
      doc.lines[0].compare(doc.lines[0].size() - 2, 2, "\r\n") == 0) {
    doc.lineEnd = "\r\n";
  }
  for (std::size_t i = 0; i < doc.lines.size();) {
    if (!StartsEntry(doc.lines[i])) {
      ++i;
      continue;
    }
    PpdEntry entry = ParseStatement(doc.lines[i]);
    entry.firstLine = i++;
    if (OpensUnclosedQuote(entry.value)) {
      while (i < doc.lines.size() && doc.lines[i].find('"') == std::string::npos)
        ++i;
      entry.unclosed = i == doc.lines.size();
      if (i < doc.lines.size())
        ++i;
      if (i < doc.lines.size() && IsEndLine(doc.lines[i]))
        ++i;
    }
    entry.endLine = i;
    doc.entries.push_back(std::move(entry));
  }
  return doc;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += line;
  return text;
}

std::string PpdValueOf(const PpdDocument& doc, std::string_view keyword,
                       std::string_view fallback) {
  for (const PpdEntry& entry : doc.entries) {
    if (entry.keyword == keyword && entry.option.empty())
      return entry.value;
  }
  return std::string(fallback);
}
