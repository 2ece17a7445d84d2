// The settings tool's rules for one value of one parameter on a model, which every program that
// changes a model's settings holds a value to: a number within the range the function-definition
// file gives, a list value it enables, a media size by its standard command text or a custom
// label format (tape) by its name; and the re-selection of a custom media size when a run reads
// the settings file. They work on g_rcInfo and g_tapelist, as loaded for the model.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Whether the settings tool sets row `index`: the numeric rows and the list rows it writes.
bool IsSettableRow(int index);

// Sets row `index` from a value text as the settings tool's command line does: a numeric row with
// the range check, a list row only with an enabled value, MediaSize also by a tape's name (which
// selects the tape; a standard size deselects it). kSetOk, or the result code of the refusal
// (kSetUnknown also for a row that is not settable).
int SetParamByCommand(int index, const char* value);

// The error code the settings tool reports for a refused value: kErrInvalidOption,
// kErrProhibited or kErrOutOfRange; 0 for kSetOk.
int ErrorForSetResult(int result);

// After the settings file is read: a stored MediaSize that is no standard size names a tape by
// its identifier; when no tape has it the media size falls back to kUnknownFormatMediaSize
// (kMediaFallbackSelect; media_sizes.h), which every model can print on.
void ReselectCustomMedia();

// The values list row `index` allows on the model: the enabled command texts in catalogue order,
// for MediaSize followed by the tapes' names, as they stand.
std::vector<std::string> AllowedTexts(int index);

// What row `index` allows on the model, for a message: "1 ~ 999" for a numeric row, the enabled
// command texts ("OFF, ON"), for MediaSize followed by the tapes' names; "none" when nothing is.
std::string AllowedValues(int index);

// Why SetParamByCommand refused a value, with what is allowed: "out of setting range (1 ~ 999)",
// "prohibited item (allowed: OFF, ON)", "no such value (allowed: OFF, ON)".
std::string SetRefusalReason(int index, int result);
