/*
 * Checks the cipher of the question texts against the openssl tool, by round trips, and with
 * values and settings that must be refused. PackSettings supplies the pass phrase and salt,
 * PKCSKeyGenerator derives a DES key and IV from them, and StringUtil applies both to Base64 text.
 * The settings come from the assets folder in the engine's configuration, so another folder gives
 * the same stored value another meaning.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/Application.h"
#include "questions/Base64.h"
#include "questions/PKCSKeyGenerator.h"
#include "questions/PackSettings.h"
#include "questions/StringUtil.h"
#include "tests/questions/QuestionBankTest.h"

namespace {

// A block of 8 bytes becomes 16 lower-case digits, the form that openssl takes for -K and -iv.
std::string hex(const DesTransform::Block& block) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char byte : block) {
    out += digits[byte >> 4];
    out += digits[byte & 0x0F];
  }
  return out;
}

std::string withoutNewlines(std::string text) {
  std::erase(text, '\n');
  std::erase(text, '\r');
  return text;
}

// Lengths matter here as well as scripts: "abcdefg" leaves one byte for padding, while "abcdefgh"
// fills a block and needs a second.
const std::vector<std::string> kClearTexts = {
    "Paris", "abcdefg", "abcdefgh", "Quina és la capital d'Itàlia? Éxit, niño, façade",
    "Какая планета самая большая?", "ดาวเคราะห์ดวงใดใหญ่ที่สุด", "x"};

class DecryptionTest : public QuestionBankTest {
 protected:
  /// Key and IV by 20 rounds of MD5 over pass phrase and salt, computed by the openssl tool.
  std::string opensslKeyAndIv() {
    const auto material = dataDir() / "material.bin";
    std::string bytes = kPassphrase;
    for (unsigned char byte : PackSettings::make(kPassphrase, kSaltHex).salt) bytes += static_cast<char>(byte);
    writeFile(material, bytes);
    // The first round hashes phrase and salt, the other 19 hash the 16-byte digest before them.
    // The output goes to next.bin because redirecting to material.bin would empty it before
    // openssl reads it. od then prints the 16 bytes as 32 digits.
    const auto result = run("cd '" + dataDir().string() +
                            "' && for i in $(seq 20); do openssl dgst -md5 -binary < material.bin > next.bin "
                            "&& mv next.bin material.bin || exit 1; done; od -An -tx1 material.bin | tr -d ' \\n'");
    return result.status == 0 ? result.output : "";
  }

  /// The openssl tool's DES-CBC cipher text of `clear`, in Base64.
  std::string opensslEncrypt(const std::string& clear, const std::string& key, const std::string& iv) {
    // The text goes through a file, so quotes such as the one in "d'Itàlia" never reach the shell.
    const auto input = dataDir() / "clear.txt";
    writeFile(input, clear);
    const auto result = run("openssl enc -des-cbc -provider legacy -provider default -K " + key + " -iv " + iv +
                            " -base64 -A -in '" + input.string() + "'");
    return result.status == 0 ? withoutNewlines(result.output) : "";
  }

  void skipWithoutOpenssl() {
    // Uses the same cipher and providers as opensslEncrypt on empty input, so a missing legacy
    // provider is noticed too.
    if (run("openssl enc -des-cbc -provider legacy -provider default -K 0001020304050607 -iv 0001020304050607 "
            "-base64 -A </dev/null")
            .status != 0) {
      GTEST_SKIP() << "the openssl command line with its legacy provider is not available";
    }
  }
};

TEST_F(DecryptionTest, AgreesWithTheOpensslToolBothWays) {
  skipWithoutOpenssl();
  // GTEST_SKIP returns from the helper alone, so the test has to leave by itself.
  if (IsSkipped()) return;
  const std::string keyAndIv = opensslKeyAndIv();
  ASSERT_EQ(keyAndIv.size(), 32u);
  PKCSKeyGenerator generator(kPassphrase, PackSettings::make(kPassphrase, kSaltHex).salt, 20, 1);
  // One MD5 digest covers both: its first 8 bytes, digits 0 to 15, are the key and the last 8 are
  // the IV.
  EXPECT_EQ(hex(generator.Key()), keyAndIv.substr(0, 16));
  EXPECT_EQ(hex(generator.IV()), keyAndIv.substr(16, 16));
  for (const std::string& clear : kClearTexts) {
    SCOPED_TRACE(clear);
    const std::string vector = opensslEncrypt(clear, keyAndIv.substr(0, 16), keyAndIv.substr(16, 16));
    ASSERT_FALSE(vector.empty());
    EXPECT_EQ(StringUtil::DecryptUsernamePassword(vector), clear);
    EXPECT_EQ(StringUtil::EncryptUsernamePassword(clear), vector);
  }
}

TEST_F(DecryptionTest, ShortTextsTakeOneBlockAndEightBytesTakeTwo) {
  struct Case {
    std::string clear;
    std::size_t base64Length;
    std::size_t cipherBytes;
  };
  // Padding adds 1 to 8 bytes: 7 + 1 = 8, but 8 + 8 = 16. Base64 then writes 4 characters for
  // every 3 bytes begun, so 8 bytes take 3 groups or 12 characters, 16 take 24 and 24 take 32.
  for (const Case& c : {Case{"a", 12, 8}, Case{"abcdefg", 12, 8}, Case{"abcdefgh", 24, 16},
                        Case{"abcdefghijklmno", 24, 16}, Case{"abcdefghijklmnop", 32, 24}}) {
    SCOPED_TRACE(c.clear);
    const std::string stored = StringUtil::EncryptUsernamePassword(c.clear);
    EXPECT_EQ(stored.size(), c.base64Length);
    EXPECT_EQ(Base64::decode(stored).size(), c.cipherBytes);
    EXPECT_EQ(StringUtil::DecryptUsernamePassword(stored), c.clear);
  }
}

TEST_F(DecryptionTest, ScriptsRoundTripAndEmptyStaysEmpty) {
  for (const std::string& clear : kClearTexts) {
    SCOPED_TRACE(clear);
    const std::string stored = StringUtil::EncryptUsernamePassword(clear);
    EXPECT_NE(stored, clear);
    EXPECT_EQ(StringUtil::DecryptUsernamePassword(stored), clear);
  }
  // Empty text passes through unchanged both ways instead of becoming a block of padding.
  EXPECT_EQ(StringUtil::DecryptUsernamePassword(""), "");
  EXPECT_EQ(StringUtil::EncryptUsernamePassword(""), "");
}

TEST_F(DecryptionTest, MalformedValuesFail) {
  const std::string twoBlocks = StringUtil::EncryptUsernamePassword("abcdefgh");
  // The first block alone decrypts to "abcdefgh", whose last byte is no valid padding.
  const std::vector<unsigned char> cipherBytes = Base64::decode(twoBlocks);
  // The letter h is 0x68, or 104, while a padding byte can be 1 to 8 at most.
  const std::string firstBlockOnly = Base64::encode({cipherBytes.begin(), cipherBytes.begin() + 8});
  struct Case {
    const char* why;
    std::string value;
  };
  // Some values fail as Base64 and others as cipher text. "Lisboa!!" has a fitting length of 8 but
  // characters outside the alphabet, whereas "QUJDREVGRw==" decodes well, to 9 - 2 = 7 bytes,
  // which is no whole block.
  const std::vector<Case> cases = {
      {"stored in clear", "Paris"},
      {"clear text of a Base64 length", "Lisboa!!"},
      {"outside the alphabet", "QUJD-EVGR0g="},
      {"length not a multiple of 4", "QUJDREVGR0g"},
      {"padding in the middle", "QU=DREVGR0g="},
      {"three padding characters", "QUJDREVGR==="},
      {"3 bytes, not a multiple of 8", "QUJD"},
      {"7 bytes, not a multiple of 8", "QUJDREVGRw=="},
      {"bad padding after decryption", firstBlockOnly},
      {"white space inside", "QUJD REVGR0g="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_THROW(StringUtil::DecryptUsernamePassword(c.value), std::exception);
  }
}

TEST_F(DecryptionTest, TheKeySettingsComeFromThePackagedFile) {
  const std::string stored = StringUtil::EncryptUsernamePassword("Madrid");
  EXPECT_EQ(StringUtil::userNou(), kPassphrase);
  // Other settings in another assets folder: the same value no longer decrypts to the text.
  const auto other = dataDir() / "other" / "assets";
  std::filesystem::create_directories(other);
  writeFile(other / PackSettings::fileName, PackSettings::make("Other_Phrase", "fedcba9876543210").toText());
  auto config = engine::Application::config();
  config.assetsDir = other;
  engine::Application::configure(config);
  EXPECT_EQ(StringUtil::userNou(), "Other_Phrase");
  EXPECT_EQ(PackSettings::current().saltHex(), "fedcba9876543210");
  // A wrong key mostly shows as bad padding and throws, but about one time in 256 the last byte
  // happens to look valid. Both outcomes are accepted, as long as the text is not the original.
  std::string decrypted;
  try {
    decrypted = StringUtil::DecryptUsernamePassword(stored);
  } catch (const std::exception&) {
  }
  EXPECT_NE(decrypted, "Madrid");
  // Without a settings file nothing can be decrypted.
  std::filesystem::remove(other / PackSettings::fileName);
  config.assetsDir = dataDir() / "nowhere";
  engine::Application::configure(config);
  EXPECT_THROW(StringUtil::DecryptUsernamePassword(stored), std::exception);
}

TEST_F(DecryptionTest, SettingsFilesAreChecked) {
  // Each text breaks one rule: a phrase of 9 characters instead of 12, digits in the phrase, 14
  // salt digits instead of 16, the non-hex digit g, no salt, and an unknown name.
  const std::vector<std::string> bad = {
      "passphrase = Short_one\nsalt = 0123456789abcdef\n",
      "passphrase = Has_digit123\nsalt = 0123456789abcdef\n",
      "passphrase = Test_Wiresxy\nsalt = 0123456789abcd\n",
      "passphrase = Test_Wiresxy\nsalt = 0123456789abcdeg\n",
      "passphrase = Test_Wiresxy\n",
      "passphrase = Test_Wiresxy\nsalt = 0123456789abcdef\ncolour = red\n",
  };
  for (const std::string& text : bad) {
    SCOPED_TRACE(text);
    EXPECT_THROW(PackSettings::parse(text, "pack.conf"), std::invalid_argument);
  }
  // Comments, blank lines and spaces around names and values are allowed. Salt digits may be
  // capitals and are given back in lower case.
  const PackSettings good = PackSettings::parse("# comment\n\n passphrase = Test_Wiresxy \nsalt=0123456789ABCDEF\n", "x");
  EXPECT_EQ(good.passphrase, "Test_Wiresxy");
  EXPECT_EQ(good.saltHex(), "0123456789abcdef");
}

TEST_F(DecryptionTest, KeyGeneratorDerivesOnlyWhenAsked) {
  // Without arguments nothing is derived, and key and IV stay zero until Generate is called.
  PKCSKeyGenerator empty;
  EXPECT_EQ(hex(empty.Key()), "0000000000000000");
  EXPECT_EQ(hex(empty.IV()), "0000000000000000");
  const auto salt = PackSettings::make(kPassphrase, kSaltHex).salt;
  PKCSKeyGenerator one(kPassphrase, salt, 20, 1);
  PKCSKeyGenerator three(kPassphrase, salt, 20, 3);
  PKCSKeyGenerator fewer(kPassphrase, salt, 19, 1);
  // Key and IV need 16 bytes, which the first MD5 segment already fills.
  EXPECT_EQ(hex(one.Key()), hex(three.Key())) << "later segments take no part in key and IV";
  EXPECT_EQ(hex(one.IV()), hex(three.IV()));
  EXPECT_NE(hex(one.Key()), hex(fewer.Key()));
  EXPECT_NE(hex(one.Key()), hex(empty.Key()));
  EXPECT_THROW(PKCSKeyGenerator(kPassphrase, salt, 0, 1), std::invalid_argument);
  EXPECT_THROW(PKCSKeyGenerator(kPassphrase, salt, 20, 0), std::invalid_argument);
  // Generate returns the encryptor of the derived key: its output decrypts with the decryptor.
  const auto cipher = empty.Generate(kPassphrase, salt, 20, 1).TransformFinalBlock({'k', 'r', 'a', 's', 'p'});
  // Generate also stores the derived key in the object it was called on, so the formerly empty
  // generator now matches `one`.
  EXPECT_EQ(hex(empty.Key()), hex(one.Key()));
  EXPECT_EQ(one.Decryptor().TransformFinalBlock(cipher), (std::vector<unsigned char>{'k', 'r', 'a', 's', 'p'}));
}

}  // namespace
