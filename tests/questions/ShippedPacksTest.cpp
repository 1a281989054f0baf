/*
 * Checks the real question packs in the build's assets folder against the sources they come from.
 * It compares the two sets of names, deciphers the stored rows, counts the English core by
 * difficulty and draws questions in each language through DataBaseAccess. The draw depends on the
 * language code being stored under IDIOMA first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/device/Application.h"
#include "platform/device/KeyValueStore.h"
#include "questions/DataBaseAccess.h"
#include "questions/QuestionPack.h"
#include "questions/StringUtil.h"
#include "tests/support/TestEnvironment.h"
#include "toolkit/Logs.h"

namespace {

/// The packs built from the content sources into the build tree's assets.
std::vector<std::filesystem::path> shippedPacks() {
  std::vector<std::filesystem::path> packs;
  for (const auto& entry : std::filesystem::directory_iterator(engine::Application::assetsPath())) {
    if (entry.path().extension() == ".zip") packs.push_back(entry.path());
  }
  // Directory order is unspecified; sorting lets the names be compared as lists and keeps runs
  // alike.
  std::sort(packs.begin(), packs.end());
  return packs;
}

using ShippedPacksTest = KraspTest;

TEST_F(ShippedPacksTest, EverySourceHasAPackThatDecryptsWhole) {
  std::vector<std::string> sources;
  for (const auto& entry : std::filesystem::directory_iterator(KRASP_SOURCE_DIR "/content/questions")) {
    if (entry.path().extension() == ".tsv") sources.push_back(QuestionPack::codeOf(entry.path()) + ".zip");
  }
  std::vector<std::string> packs;
  for (const auto& pack : shippedPacks()) packs.push_back(pack.filename().string());
  std::sort(sources.begin(), sources.end());
  ASSERT_FALSE(sources.empty());
  // Comparing whole lists catches a source without a pack as well as a pack without a source.
  EXPECT_EQ(packs, sources);
  for (const auto& pack : shippedPacks()) {
    SCOPED_TRACE(pack.filename().string());
    const auto rows = QuestionPack::readRows(pack);
    EXPECT_GE(rows.size(), 150u);
    for (const auto& stored : rows) {
      const preguntes clear = QuestionPack::decipher(stored);
      EXPECT_FALSE(clear.pregunta.empty());
      EXPECT_FALSE(clear.solucio.empty());
      // If the two were equal, the question would be lying in the pack in clear text.
      EXPECT_NE(clear.pregunta, stored.pregunta);
    }
  }
}

TEST_F(ShippedPacksTest, TheEnglishCoreHasTheWeightsOfTheBank) {
  const std::filesystem::path core = KRASP_SOURCE_DIR "/content/questions/en.tsv";
  const auto rows = QuestionPack::readSource(core);
  ASSERT_EQ(rows.size(), 600u);
  // Indexed directly by difficulty, so slot 0 is just padding. The expected 250, 200 and 150 add
  // up to all 600 rows, leaving none for it.
  int perDifficulty[4] = {0, 0, 0, 0};
  for (const auto& row : rows) {
    ++perDifficulty[row.dificultat];
    EXPECT_EQ(row.mida, QuestionPack::kCoreRow) << row.pregunta << ": the core has no local rows";
    EXPECT_GE(row.tematrivial, 1);
    EXPECT_LE(row.tematrivial, 16);
  }
  EXPECT_EQ(perDifficulty[1], 250);
  EXPECT_EQ(perDifficulty[2], 200);
  EXPECT_EQ(perDifficulty[3], 150);
}

TEST_F(ShippedPacksTest, AHeadlessDrawInEveryLanguageStoresSevenFields) {
  Logs::isDebug = false;
  for (const auto& pack : shippedPacks()) {
    std::string code = QuestionPack::codeOf(pack);
    // Taking the character as unsigned matters, as tolower is undefined for negative values.
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    SCOPED_TRACE(code);
    engine::KeyValueStore::SetString("IDIOMA", code);
    for (int bomb : {1, 3, 7}) {
      const std::string drawn = DataBaseAccess::GetQuestion(bomb);
      const auto f = StringUtil::split(drawn, ';');
      ASSERT_EQ(f.size(), 7u) << drawn;
      // The bomb's difficulty is an upper bound: an easier question is a valid draw.
      EXPECT_LE(std::stoi(f[0]), DataBaseAccess::getDificultat(bomb));
      EXPECT_FALSE(f[1].empty());
      EXPECT_TRUE(f[6] == "0" || f[6] == "1" || f[6] == "2" || f[6] == "3") << f[6];
      // The draw must also be kept as the current question, identical to the returned string.
      EXPECT_EQ(DataBaseAccess::getPreguntaActual(), drawn);
    }
  }
}

}  // namespace
