// One run of the custom label format tool: read the command line, check it, and add or remove
// one label format. Everything goes to standard output; the result is the exit status
// (0, or 255 when the removal or the addition failed).
#pragma once

int RunPaperTool(int argc, char** argv);
