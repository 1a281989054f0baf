// krasp-fuzz-seeds FOLDER: writes the seed corpus of every fuzz target into FOLDER/<target>/,
// made with the game's own code (the pack builder, the cipher, the settings store), with the
// key settings the targets use. The corpus in the tree was made with it:
//   build/tests/fuzz/krasp-fuzz-seeds tests/fuzz/corpus
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/device/KeyValueStore.h"
#include "questions/Base64.h"
#include "questions/PackSettings.h"
#include "questions/QuestionPack.h"
#include "questions/StringUtil.h"
#include "questions/ZipArchive.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// main sets this from its argument before the first call of seed, which joins every path to it.
std::filesystem::path out;

// Replaces a seed of the same name, so running the program again overwrites its earlier files.
// Binary mode keeps NUL and line-end bytes as they are.
void seed(const std::string& target, const std::string& name, const std::string& bytes) {
  std::filesystem::create_directories(out / target);
  std::ofstream file(out / target / name, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty string, not an error.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The texts stay clear here and storedRows enciphers them. The right answer comes before the three
// wrong ones.
preguntes row(int dificultat, const std::string& question, const std::string& right, const std::string& w1,
              const std::string& w2, const std::string& w3) {
  preguntes clear;
  clear.tema = "Seed";
  clear.dificultat = dificultat;
  clear.pregunta = question;
  clear.solucio = right;
  clear.resposta1 = w1;
  clear.resposta2 = w2;
  clear.resposta3 = w3;
  clear.tematrivial = 1;
  clear.mida = 1;
  return clear;
}

// main picks rows by position: rows[0] is the Jupiter question and rows[2] the Russian one with
// difficulty 3, so a change of order changes the seeds.
std::vector<preguntes> storedRows() {
  std::vector<preguntes> stored;
  for (const preguntes& clear : {row(1, "Which planet is the largest?", "Jupiter", "Mars", "Venus", "Mercury"),
                                 row(2, "Quin riu passa per Saragossa?", "L'Ebre", "El Segre", "El Tajo", "El Duero"),
                                 row(3, "Столица Венгрии?", "Будапешт", "Вена", "Прага", "Варшава"),
                                 row(1, "ดาวเคราะห์ที่ใหญ่ที่สุด?", "ดาวพฤหัสบดี", "ดาวอังคาร", "ดาวศุกร์", "ดาวพุธ")}) {
    stored.push_back(QuestionPack::encipher(clear));
  }
  return stored;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: krasp-fuzz-seeds FOLDER\n");
    return 2;
  }
  out = argv[1];
  // Must come before storedRows, since setUp puts the key settings in use for the packs.
  fuzz::setUp();
  const std::vector<preguntes> rows = storedRows();

  // The lengths 0, 1, 2, 3, 6 and 8 leave remainders 0, 1 and 2 when divided by three, which
  // covers each Base64 padding case. They are also distinct, so no file name repeats.
  for (const std::string text : {"", "a", "ab", "abc", "Krasp!", "\x01\x02\x03\x04\x05\x06\x07\x08"}) {
    const std::vector<unsigned char> bytes(text.begin(), text.end());
    seed("base64", "encoded-" + std::to_string(text.size()), Base64::encode(bytes));
  }
  seed("base64", "stored-question", rows[0].pregunta);

  int n = 0;
  for (const std::string text : {"Which planet is the largest?", "Júpiter", "Будапешт", "ดาวพฤหัสบดี", "exactly8"}) {
    seed("decryption", "value-" + std::to_string(++n), StringUtil::EncryptUsernamePassword(text));
  }

  // The target takes the first byte modulo 3 as the form, so 0 means a clear row. That byte is
  // built apart because a literal starting with NUL would convert to an empty string. The last
  // line is one raw byte, read as difficulty 2.
  seed("question_string", "clear-row", std::string(1, '\0') + "Which planet is the largest?\nJupiter\nMars\nVenus\nMercury\n\x02");
  // Form 1 takes the question and right answer as already enciphered, so the stored texts go in
  // unchanged; the closing byte 3 matches the difficulty of rows[2].
  seed("question_string", "stored-row",
       std::string(1, '\1') + rows[2].pregunta + "\n" + rows[2].solucio + "\n" + rows[2].resposta1 + "\n" +
           rows[2].resposta2 + "\n" + rows[2].resposta3 + "\n\x03");
  // A copy is shuffled so that rows[0] stays as stored for the packs and databases below. Its
  // shuffled string is used again as QUESTION_ACTUAL in the settings store.
  preguntes shuffled = rows[0];
  shuffled.shufleQuestion();
  seed("question_string", "shuffled-string", std::string(1, '\2') + shuffled.shufledQuestion);

  const auto zip = fuzz::dataFolder() / "seed.zip";
  QuestionPack::writeArchive(zip, "EN", rows);
  seed("pack_install", "pack", readFile(zip));
  // Overwrites the same archive, now with another entry ahead of EN.rar; PackInstallFuzz accepts
  // only EN.rar in the data folder afterwards.
  ZipArchive::write(zip, {{"readme.txt", "more than the database"}, {"EN.rar", QuestionPack::databaseBytes(rows)}});
  seed("pack_install", "pack-with-another-entry", readFile(zip));
  std::filesystem::remove(zip);

  seed("database_draw", "database", QuestionPack::databaseBytes(rows));
  seed("database_draw", "database-one-row", QuestionPack::databaseBytes({rows[0]}));

  // Cells are separated by tabs, and the last row ends in a tab, which leaves its fr cell empty.
  seed("translation_table", "table",
       "tag\ten\tes\tca\tfr\nOK\tOK\tAceptar\tD'acord\tOK\nshare\tShare\tCompartir\tComparteix\tPartager\n"
       "no_coins2\tYou don't have enough coins<br>Play more\tNo tienes monedas\tNo tens monedes\t\n");
  // Varies the layout: language codes in capitals, CRLF line ends, spaces around the OK tag, and a
  // last line ended by a lone CR.
  seed("translation_table", "table-crlf", "tag\tEN\tCA\r\n OK \tOK\tD'acord\r\nlevel\tLevel\tNivell\r");

  seed("settings_file", "pack-settings", PackSettings::current().toText());
  seed("settings_file", "game-configuration", readFile(std::filesystem::path(KRASP_FUZZ_SOURCE) / "assets/krasp.conf"));
  // Mixes a comment, one name and value, an empty line and a line without an equals sign.
  seed("configuration", "overlay", "# an overlay\nadmobAndroidIdentifier = ca-app-pub-0000000000000000~1000000009\n\nbad line\n");
  seed("configuration", "game-configuration", readFile(std::filesystem::path(KRASP_FUZZ_SOURCE) / "assets/krasp.conf"));

  const auto store = fuzz::dataFolder() / "settings.db";
  engine::KeyValueStore::open(store);
  // game_coins, IDIOMA and volume are keys that SettingsStoreFuzz reads back, with the same types.
  engine::KeyValueStore::SetInt("game_coins", 350);
  engine::KeyValueStore::SetString("IDIOMA", "ca");
  engine::KeyValueStore::SetFloat("volume", 0.5f);
  engine::KeyValueStore::SetString("QUESTION_ACTUAL", shuffled.shufledQuestion);
  // The store is closed before its file is read as plain bytes.
  engine::KeyValueStore::close();
  seed("settings_store", "store", readFile(store));
  fuzz::emptyDataFolder();

  // One driver command a line: this script starts a game from the main menu and answers a
  // question, the next one works on stored settings, keys and frames.
  seed("driver_commands", "ten-bombs-start",
       "scene\nactive CanvasMainMenu\nclick ButtonMode10\npref get LEVEL\ntext TextQuestion\nwait 1\n"
       "pref get CORRECT_ANSWER\nclick ButtonAnswer0\nwait 0.8\nimage ButtonAnswer0\npref get SCORE\nlog\nevents\n");
  seed("driver_commands", "settings",
       "pref set IDIOMA text fr\npref get IDIOMA\npref set game_coins int 20\npref set volume float 0.5\n"
       "pref del game_coins\ntree Canvas\nback\nkey escape\ndt 0.05\nframes 3\nload FinishScene\nscene\n");
  std::printf("seeds written to %s\n", out.c_str());
  return 0;
}
