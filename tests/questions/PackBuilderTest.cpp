/*
 * Runs the krasp-pack tool through the shell on small tab-separated sources and checks its exit
 * status, its printed text and the archive it leaves. Archives are read back with QuestionPack and
 * ZipArchive in the test process, so the tool and the library code have to agree on keys and
 * format. The core tests give the tool a second source as a model and expect it to refuse rows
 * that stray from it, naming the line in both files. The reading of numbers behind those refusals
 * is tested by a direct call. Sources share one file name, so the tool must run before the next
 * source is written.
 */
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
// Difficulty 1, which a source must contain at least once to build.
const std::string kGood1 = "Geography\t1\tCapital of Peru?\tLima\tQuito\tCusco\tBogota\t1\t1\n";
// Difficulty 3 and Cyrillic text: valid as a row, but as the sole row it leaves the source without
// a question of difficulty 1.
const std::string kGood2 = "Science\t3\tСимвол золота?\tAu\tAg\tGd\tGo\t2\t1\n";

class PackBuilderTest : public QuestionBankTest {
 protected:
  std::string tool() const { return KRASP_BINARY_DIR "/tools/krasp-pack/krasp-pack"; }
  // Points the tool at the settings file that the fixture's SetUp wrote, so that what it enciphers
  // can be deciphered here and the other way round.
  std::string settings() const { return "--settings '" + (assetsDir() / PackSettings::fileName).string() + "'"; }
  // Replaces xx.tsv on each call. The name matters: the database inside the archive is called
  // XX.rar after it.
  std::filesystem::path source(const std::string& text) const {
    const auto file = dataDir() / "xx.tsv";
    writeFile(file, text);
    return file;
  }
  // The arguments reach the shell as text, so callers put single quotes round paths and cipher
  // text themselves. Error output is merged in because the refusals are checked in the same
  // string.
  CommandResult pack(const std::string& arguments) const { return run("'" + tool() + "' " + arguments, true); }
};

TEST_F(PackBuilderTest, BuildRejectsTheFirstBadRowWithFileLineAndReason) {
  struct Case {
    std::string text;
    // What must follow the file's path in the output, starting with the line number.
    std::string message;
  };
  // Where a good row comes first, the expected line is 3, which shows that the bad row is counted
  // from the top of the file. " Lima " clashes with "Lima" because answers are compared once
  // trimmed. The byte C3 opens a two-byte UTF-8 sequence, and the tab after it cannot complete
  // one. A missing difficulty 1 is reported at the last line: 2 with one row, 1 with the header
  // alone.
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
    // Searching backwards from position 0 can match there and nowhere else, so this is a test for
    // a prefix; more text may follow it.
    EXPECT_EQ(result.output.rfind(file.string() + c.message, 0), 0u) << result.output;
    EXPECT_FALSE(std::filesystem::exists(out)) << "no archive from a bad source";
  }
}

TEST_F(PackBuilderTest, BuildDumpAndDecryptAgree) {
  // Carries a byte order mark, a blank line, a padded question and a CRLF ending. None of them may
  // show up in the stored rows or in the dump below.
  const auto file = source("\xEF\xBB\xBF" + kHeader + kGood1 + "\n" + kGood2 + "Art\t2\t Who painted Guernica? \tPicasso\tDalí\tMiró\tGoya\t5\t2\r\n");
  const auto out = dataDir() / "made.zip";
  const auto built = pack(settings() + " build '" + file.string() + "' '" + out.string() + "'");
  ASSERT_EQ(built.status, 0) << built.output;

  const auto entries = ZipArchive::readAll(out, QuestionPack::limits());
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "XX.rar") << "the database is named after the source";
  const auto rows = QuestionPack::readRows(out);
  ASSERT_EQ(rows.size(), 3u);
  // Deciphering gives the question without its padding, so the trimming came before the
  // enciphering.
  EXPECT_EQ(StringUtil::DecryptUsernamePassword(rows[2].pregunta), "Who painted Guernica?");
  EXPECT_EQ(rows[2].resposta1, "Dalí") << "wrong answers are stored in clear";
  EXPECT_EQ(rows[2].tematrivial, 5);

  const auto dumped = pack(settings() + " dump '" + out.string() + "'");
  ASSERT_EQ(dumped.status, 0) << dumped.output;
  // The dump has no header and keeps the source's order, with plain LF endings.
  EXPECT_EQ(dumped.output, kGood1 + kGood2 + "Art\t2\tWho painted Guernica?\tPicasso\tDalí\tMiró\tGoya\t5\t2\n");

  // Row 1 is kGood2, as the blank line before it made no row; its right answer is stored
  // enciphered.
  const auto decrypted = pack(settings() + " decrypt '" + rows[1].solucio + "'");
  EXPECT_EQ(decrypted.status, 0);
  EXPECT_EQ(decrypted.output, "Au\n");
  const auto notCipher = pack(settings() + " decrypt 'Lima'");
  EXPECT_NE(notCipher.status, 0);

  // The command line overrides the settings file.
  const std::string overrides = std::string("--passphrase ") + kPassphrase + " --salt " + kSaltHex;
  // With passphrase and salt both given, the settings path may lead nowhere, so a correct answer
  // proves that the two options were used.
  const auto same = pack("--settings /nonexistent " + overrides + " decrypt '" + rows[1].solucio + "'");
  EXPECT_EQ(same.output, "Au\n");
  // A wrong salt may fail or print garbage; the test asks just that the clear question does not
  // appear.
  const auto otherSalt = pack(settings() + " --salt 0000000000000000 dump '" + out.string() + "'");
  EXPECT_EQ(otherSalt.output.find("Capital of Peru?"), std::string::npos);
  const auto otherOut = dataDir() / "other.zip";
  // The same source under another passphrase must give different stored text, yet the same dump
  // when read with that passphrase.
  ASSERT_EQ(pack(settings() + " --passphrase Other_Phrase build '" + file.string() + "' '" + otherOut.string() + "'").status, 0);
  EXPECT_NE(QuestionPack::readRows(otherOut)[0].pregunta, rows[0].pregunta);
  const auto otherDump = pack(settings() + " --passphrase Other_Phrase dump '" + otherOut.string() + "'");
  EXPECT_EQ(otherDump.output, dumped.output);

  // Status 2 stands for a command line that is wrong in itself, 1 for a well-formed command that
  // fails in its work.
  EXPECT_EQ(pack("build only-one-operand").status, 2);
  EXPECT_EQ(pack(settings() + " --passphrase short decrypt x").status, 1);
}

// A small core of three lines and the rows of a faithful translation of it.
const std::string kCore = kHeader +
                          "History\t1\tIn which year did the Berlin Wall fall?\t1989\t1979\t1985\t1991\t3\t1\n"
                          "Science\t2\tHow fast is light, roughly?\t300,000 km/s\t30,000 km/s\t150,000 km/s\t"
                          "3,000,000 km/s\t2\t1\n"
                          "History\t3\tWho beat the Ottomans at Vienna in 1683?\tJohn III Sobieski\tSigismund III\t"
                          "Louis XIV\tCasimir III\t3\t1\n";
const std::string kLine2 = "Geschichte\t1\tIn welchem Jahr fiel die Berliner Mauer?\t1989\t1979\t1985\t1991\t3\t1\n";
// Writes 300.000 and 30 000 where the core has 300,000 and 30,000; they must count as the same
// numbers.
const std::string kLine3 = "Wissenschaft\t2\tWie schnell ist das Licht?\t300.000 km/s\t30 000 km/s\t150.000 km/s\t"
                           "3.000.000 km/s\t2\t1\n";
// Mixes "III." with a full stop, "Sigismund 3" for "Sigismund III" and "XIV.", which must all
// match the core's Roman numerals.
const std::string kLine4 = "Geschichte\t3\tWer schlug 1683 die Osmanen vor Wien?\tJohann III. Sobieski\tSigismund 3\t"
                           "Ludwig XIV.\tKasimir III.\t3\t1\n";

TEST_F(PackBuilderTest, NumbersAreReadTheWayTranslationsWriteThem) {
  struct Case {
    std::string text;
    std::vector<std::string> numbers;
  };
  // A point, comma or space between digits is dropped, so 3.14 reads as 314 in either notation,
  // while a comma followed by a space separates two numbers. Roman numerals count from two letters
  // up: "XIV" is 14, but the X of "Malcolm X" is a letter, and "MIX" stays a word. Literals such
  // as "300\xC2\xA0" "000" are split because a hex escape would otherwise swallow the zeros after
  // it.
  const std::vector<Case> cases = {
      {"In which year did the Berlin Wall fall?", {}},
      {"Between 1519 and 1522", {"1519", "1522"}},
      {"300,000 km/s", {"300000"}},
      {"300.000 km/s", {"300000"}},
      {"300 000 km/s", {"300000"}},
      {"300\xC2\xA0" "000 km/s", {"300000"}},
      {"300\xE2\x80\xAF" "000 km/s", {"300000"}},
      {"3.14", {"314"}},
      {"3,14", {"314"}},
      {"1, 1, 2, 3, 5, 8, …?", {"1", "1", "2", "3", "5", "8"}},
      {"in 1969.", {"1969"}},
      {"H2O", {"2"}},
      {"Louis XIV and Napoleon III", {"14", "3"}},
      {"Ludwig XIV. und Sigismund 3", {"14", "3"}},
      {"II wojna światowa", {"2"}},
      {"Malcolm X, vitamin C, written as X, Henry V", {}},
      {"XIXE, IVY, VIXEN and MIX stay words", {}},
      {"Людовик XIV", {"14"}},
      {"พระเจ้าหลุยส์ที่ 14", {"14"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QuestionPack::numbersIn(c.text), c.numbers) << c.text;
  }
}

TEST_F(PackBuilderTest, ACoreRefusesASourceThatLeavesItsShapeAndNamesTheLine) {
  const auto core = dataDir() / "en.tsv";
  writeFile(core, kCore);
  const std::string coreName = core.string();
  struct Case {
    std::string text;
    std::string message;  // empty when the source must build
  };
  // The same text as kLine2, appended below as a fourth question that the core does not have.
  const std::string swappedLine2 = "Geschichte\t1\tIn welchem Jahr fiel die Berliner Mauer?\t1989\t1979\t1985\t1991\t3\t1\n";
  const std::vector<Case> cases = {
      {kHeader + kLine2 + kLine3 + kLine4, ""},
      // A blank line is skipped; the line named is still the file's own.
      {kHeader + kLine2 + "\n" + kLine3 + "Geschichte\t2\tWer?\tJohann III. Sobieski\tSigismund 3\tLudwig XIV.\t"
                                        "Kasimir III.\t3\t1\n",
       ":5: difficulty 2 where the core has 3 (" + coreName + ":4)"},
      {kHeader + kLine3 + kLine2 + kLine4, ":2: difficulty 2 where the core has 1 (" + coreName + ":2)"},
      {kHeader + "Geschichte\t1\tIn welchem Jahr fiel die Berliner Mauer?\t1989\t1979\t1985\t1991\t4\t1\n" + kLine3 +
           kLine4,
       ":2: topic 4 where the core has 3 (" + coreName + ":2): the rows must keep the core's order"},
      {kHeader + kLine2 + kLine3, ":4: 2 questions where the core " + coreName + " has 3"},
      {kHeader + kLine2 + kLine3 + kLine4 + swappedLine2, ":5: question 4 is beyond the 3 questions of the core " + coreName},
      {kHeader + "Geschichte\t1\tIn welchem Jahr fiel die Mauer?\t1989\t1979\t1958\t1991\t3\t1\n" + kLine3 + kLine4,
       ":2: numbers 1958 in column resposta2 where the core has 1985 (" + coreName + ":2)"},
      {kHeader + kLine2 + "Wissenschaft\t2\tWie schnell ist das Licht?\t300.000 km/s\t30 000 km/s\t150.000 km/s\t"
                          "3 Millionen km/s\t2\t1\n" + kLine4,
       ":3: numbers 3 in column resposta3 where the core has 3000000 (" + coreName + ":3)"},
      {kHeader + kLine2 + kLine3 + "Geschichte\t3\tWer schlug 1863 die Osmanen?\tJohann III. Sobieski\tSigismund 3\t"
                                   "Ludwig XIV.\tKasimir III.\t3\t1\n",
       ":4: numbers 1863 in column pregunta where the core has 1683 (" + coreName + ":4)"},
      // The question may add a number in figures, but not drop one.
      {kHeader + "Geschichte\t1\tIn welchem Jahr fiel die 1. Mauer?\t1989\t1979\t1985\t1991\t3\t1\n" + kLine3 + kLine4,
       ""},
      {kHeader + kLine2 + kLine3 + "Geschichte\t3\tWer schlug die Osmanen vor Wien?\tJohann III. Sobieski\t"
                                   "Sigismund 3\tLudwig XIV.\tKasimir III.\t3\t1\n",
       ":4: numbers none in column pregunta where the core has 1683 (" + coreName + ":4)"},
      // A local row replaces the core question of its line: other numbers, same difficulty and topic.
      {kHeader + kLine2 + kLine3 + "Geschichte\t3\tWann wurde Goethe geboren?\t1749\t1759\t1739\t1769\t3\t2\n", ""},
      {kHeader + kLine2 + kLine3 + "Geschichte\t2\tWann wurde Goethe geboren?\t1749\t1759\t1739\t1769\t3\t2\n",
       ":4: difficulty 2 where the core has 3 (" + coreName + ":4)"},
      {kHeader + kLine2 + kLine3 + "Geschichte\t3\tWann wurde Goethe geboren?\t1749\t1759\t1739\t1769\t3\t7\n",
       ":4: column mida must be 1 (core row) or 2 (local row), found 7"},
  };
  const auto out = dataDir() / "XX.zip";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto file = source(c.text);
    const auto result =
        pack(settings() + " build --core '" + core.string() + "' '" + file.string() + "' '" + out.string() + "'");
    if (c.message.empty()) {
      EXPECT_EQ(result.status, 0) << result.output;
      EXPECT_EQ(QuestionPack::readRows(out).size(), 3u);
      // Must go before the next case, or a refused source would seem to have left this archive.
      std::filesystem::remove(out);
      continue;
    }
    EXPECT_NE(result.status, 0);
    // The whole output is compared here, so the refusal has to be the one thing printed.
    EXPECT_EQ(result.output, file.string() + c.message + "\n");
    EXPECT_FALSE(std::filesystem::exists(out)) << "no archive from a source that leaves the core";
  }

  // Without the option the same short source builds: the check is asked for, never implied.
  const auto shortSource = source(kHeader + kLine2 + kLine3);
  EXPECT_EQ(pack(settings() + " build '" + shortSource.string() + "' '" + out.string() + "'").status, 0);
  // A bad core is reported as itself, and the option belongs to build only.
  writeFile(core, kHeader + "History\t5\tQ\tA\tB\tC\tD\t3\t1\n");
  const auto badCore = pack(settings() + " build --core '" + core.string() + "' '" + shortSource.string() + "' '" +
                            (dataDir() / "YY.zip").string() + "'");
  EXPECT_EQ(badCore.output.rfind(core.string() + ":2: difficulty must be 1, 2 or 3", 0), 0u) << badCore.output;
  // The archive was built just above, so the status reflects the misplaced option and not a
  // missing file.
  EXPECT_EQ(pack("--core '" + core.string() + "' dump '" + out.string() + "'").status, 2);
}

}  // namespace
