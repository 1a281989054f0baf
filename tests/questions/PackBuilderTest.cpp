#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "questions/PackSettings.h"
#include "questions/QuestionPack.h"
#include "questions/StringUtil.h"
#include "questions/ZipArchive.h"
#include "tests/questions/QuestionBankTest.h"

namespace {

const std::string kHeader = "tema\tdificultat\tpregunta\tsolucio\tresposta1\tresposta2\tresposta3\ttematrivial\tmida\n";
const std::string kGood1 = "Geography\t1\tCapital of Peru?\tLima\tQuito\tCusco\tBogota\t1\t1\n";
const std::string kGood2 = "Science\t3\tСимвол золота?\tAu\tAg\tGd\tGo\t2\t1\n";

class PackBuilderTest : public QuestionBankTest {
 protected:
  std::string tool() const { return KRASP_BINARY_DIR "/tools/krasp-pack/krasp-pack"; }
  std::string settings() const { return "--settings '" + (assetsDir() / PackSettings::fileName).string() + "'"; }
  std::filesystem::path source(const std::string& text) const {
    const auto file = dataDir() / "xx.tsv";
    writeFile(file, text);
    return file;
  }
  CommandResult pack(const std::string& arguments) const { return run("'" + tool() + "' " + arguments, true); }
};

TEST_F(PackBuilderTest, BuildRejectsTheFirstBadRowWithFileLineAndReason) {
  struct Case {
    std::string text;
    std::string message;
  };
  const std::vector<Case> cases = {
      {kHeader + kGood1 + "Geo\t1\tA; B?\tLima\tQuito\tCusco\tBogota\t1\t1\n", ":3: \";\" in column pregunta"},
      {kHeader + "Geo;x\t1\tQ\tLima\tQuito\tCusco\tBogota\t1\t1\n", ":2: \";\" in column tema"},
      {kHeader + kGood1 + "Geo\t1\t  \tLima\tQuito\tCusco\tBogota\t1\t1\n", ":3: empty question"},
      {kHeader + "Geo\t1\tQ\tLima\tQuito\t\tBogota\t1\t1\n", ":2: empty answer in column resposta2"},
      {kHeader + "Geo\t1\tQ\tLima\tQuito\t Lima \tBogota\t1\t1\n", ":2: answers solucio and resposta2 are the same"},
      {kHeader + "Geo\t4\tQ\tLima\tQuito\tCusco\tBogota\t1\t1\n", ":2: difficulty must be 1, 2 or 3"},
      {kHeader + "Geo\t0\tQ\tLima\tQuito\tCusco\tBogota\t1\t1\n", ":2: difficulty must be 1, 2 or 3"},
      {kHeader + kGood1 + "Geo\t1\tQ\xC3\tLima\tQuito\tCusco\tBogota\t1\t1\n", ":3: not valid UTF-8"},
      {kHeader + kGood2, ":2: no question of difficulty 1"},
      {kHeader, ":1: no question of difficulty 1"},
      {kHeader + "Geo\t1\tQ\tLima\tQuito\tCusco\n", ":2: expected 9 tab-separated columns, found 6"},
      {"tema\tdificultat\tquestion\tsolucio\tresposta1\tresposta2\tresposta3\ttematrivial\tmida\n" + kGood1,
       ":1: header column 3 must be \"pregunta\""},
      {kHeader + "Geo\t1\tQ\tLima\tQuito\tCusco\tBogota\tone\t1\n", ":2: column tematrivial must be a whole number"},
      {kHeader + kGood1 + "Geo\t1\tQ\tLima\t" + std::string(preguntes::kMaxTextBytes + 1, 'q') + "\tCusco\tBogota\t1\t1\n",
       ":3: column resposta1 is longer than 2048 bytes"},
  };
  const auto out = dataDir() / "XX.zip";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto file = source(c.text);
    const auto result = pack(settings() + " build '" + file.string() + "' '" + out.string() + "'");
    EXPECT_NE(result.status, 0);
    EXPECT_EQ(result.output.rfind(file.string() + c.message, 0), 0u) << result.output;
    EXPECT_FALSE(std::filesystem::exists(out)) << "no archive from a bad source";
  }
}

TEST_F(PackBuilderTest, BuildDumpAndDecryptAgree) {
  const auto file = source("\xEF\xBB\xBF" + kHeader + kGood1 + "\n" + kGood2 + "Art\t2\t Who painted Guernica? \tPicasso\tDalí\tMiró\tGoya\t5\t2\r\n");
  const auto out = dataDir() / "made.zip";
  const auto built = pack(settings() + " build '" + file.string() + "' '" + out.string() + "'");
  ASSERT_EQ(built.status, 0) << built.output;

  const auto entries = ZipArchive::readAll(out, QuestionPack::limits());
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "XX.rar") << "the database is named after the source";
  const auto rows = QuestionPack::readRows(out);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(StringUtil::DecryptUsernamePassword(rows[2].pregunta), "Who painted Guernica?");
  EXPECT_EQ(rows[2].resposta1, "Dalí") << "wrong answers are stored in clear";
  EXPECT_EQ(rows[2].tematrivial, 5);

  const auto dumped = pack(settings() + " dump '" + out.string() + "'");
  ASSERT_EQ(dumped.status, 0) << dumped.output;
  EXPECT_EQ(dumped.output, kGood1 + kGood2 + "Art\t2\tWho painted Guernica?\tPicasso\tDalí\tMiró\tGoya\t5\t2\n");

  const auto decrypted = pack(settings() + " decrypt '" + rows[1].solucio + "'");
  EXPECT_EQ(decrypted.status, 0);
  EXPECT_EQ(decrypted.output, "Au\n");
  const auto notCipher = pack(settings() + " decrypt 'Lima'");
  EXPECT_NE(notCipher.status, 0);

  // The command line overrides the settings file.
  const std::string overrides = std::string("--passphrase ") + kPassphrase + " --salt " + kSaltHex;
  const auto same = pack("--settings /nonexistent " + overrides + " decrypt '" + rows[1].solucio + "'");
  EXPECT_EQ(same.output, "Au\n");
  const auto otherSalt = pack(settings() + " --salt 0000000000000000 dump '" + out.string() + "'");
  EXPECT_EQ(otherSalt.output.find("Capital of Peru?"), std::string::npos);
  const auto otherOut = dataDir() / "other.zip";
  ASSERT_EQ(pack(settings() + " --passphrase Other_Phrase build '" + file.string() + "' '" + otherOut.string() + "'").status, 0);
  EXPECT_NE(QuestionPack::readRows(otherOut)[0].pregunta, rows[0].pregunta);
  const auto otherDump = pack(settings() + " --passphrase Other_Phrase dump '" + otherOut.string() + "'");
  EXPECT_EQ(otherDump.output, dumped.output);

  EXPECT_EQ(pack("build only-one-operand").status, 2);
  EXPECT_EQ(pack(settings() + " --passphrase short decrypt x").status, 1);
}

}  // namespace
