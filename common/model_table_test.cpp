/*
 * Runs invocation names through FindModelDir and hands each result to ModelDisplayName, so that
 * one row fixes both answers.
 */
#include "model_table.h"

#include <gtest/gtest.h>

namespace {

TEST(FindModelDir, FirstModelNumberOfTheToolsModelsInTableOrderWins) {
  // In "x7320_7100" the number 7320 stands first, yet 7100 wins because its table row comes
  // earlier.
  struct Case {
    const char* name;
    ModelSet set;
    const char* dir;
    const char* display;
  } cases[] = {
      {"vnpapertoollpr_lm7100d", ModelSet::kLabels, "lm7100d", "LM7100D"},
      {"/usr/bin/vnpapertoollpr_lm7320dn", ModelSet::kLabels, "lm7320dn", "LM7320DN"},
      {"x7320_7100", ModelSet::kLabels, "lm7100d", "LM7100D"},
      {"vnpapertoollpr_lm7350dnwb", ModelSet::kLabels, "lm7350dnwb", "LM7350DNWB"},
      {"vnpapertoollpr_lm5060n", ModelSet::kLabels, "", ""},
      {"vnprintconf_lm5060n", ModelSet::kSettings, "lm5060n", "LM5060N"},
      {"vnprintconf_lm5010", ModelSet::kSettings, "lm5010", "LM5010"},
      {"x5010_7300", ModelSet::kSettings, "lm7300d", "LM7300D"},
      {"x5010_7300", ModelSet::kLabels, "lm7300d", "LM7300D"},
      {"vnprintconf", ModelSet::kSettings, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.dir, FindModelDir(c.name, c.set)) << c.name;
    // An empty directory name matches no row, so a case without a model expects an empty display
    // name too.
    EXPECT_EQ(c.display, ModelDisplayName(FindModelDir(c.name, c.set))) << c.name;
  }
}

}  // namespace
