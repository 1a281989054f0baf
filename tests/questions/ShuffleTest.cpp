/*
 * Tests how a stored question becomes the seven-field string shown on the wires, and the
 * StringUtil helpers for shuffling, trimming and capitals. Rows are built in clear, enciphered,
 * and then shuffled by shufleQuestion, which deciphers, trims and checks the texts before it sets
 * shufledQuestion. When it throws, the earlier string must remain. The random parts are checked by
 * counting many shuffles against the expected frequencies.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/base/Debug.h"
#include "questions/QuestionPack.h"
#include "questions/StringUtil.h"
#include "questions/preguntes.h"
#include "tests/questions/QuestionBankTest.h"
#include "toolkit/Logs.h"

namespace {

class ShuffleTest : public QuestionBankTest {
 protected:
  // Shuffling works on enciphered rows; a question left in clear makes it throw.
  static preguntes stored(const preguntes& clear) { return QuestionPack::encipher(clear); }

  // Needs the full text of an entry to match, so a line that merely contains the text does not
  // count.
  static bool logged(const std::string& text) {
    const auto& entries = engine::Debug::entries();
    return std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.text == text; });
  }
};

TEST_F(ShuffleTest, SevenFieldsAndTheRightAnswerLandsOnEachWireAQuarterOfTheTime) {
  preguntes question = stored(row(2, "Which planet is the largest?", "Jupiter", "Mars", "Venus", "Mercury"));
  Logs::isDebug = false;
  constexpr int kShuffles = 4000;
  std::array<int, 4> atPosition{};
  for (int i = 0; i < kShuffles; ++i) {
    question.shufleQuestion();
    const auto f = fields(question.shufledQuestion);
    ASSERT_EQ(f.size(), 7u) << question.shufledQuestion;
    EXPECT_EQ(f[0], "2");
    EXPECT_EQ(f[1], "Which planet is the largest?");
    std::vector<std::string> answers(f.begin() + 2, f.begin() + 6);
    std::sort(answers.begin(), answers.end());
    // Sorting removes the random order, so this shows that no answer was lost or doubled.
    EXPECT_EQ(answers, (std::vector<std::string>{"Jupiter", "Mars", "Mercury", "Venus"}));
    ASSERT_EQ(f[6].size(), 1u);
    const int position = f[6][0] - '0';
    // Stops the test before the position is used as an index into the fields.
    ASSERT_TRUE(position >= 0 && position <= 3) << f[6];
    EXPECT_EQ(f[2 + position], "Jupiter");
    ++atPosition[static_cast<std::size_t>(position)];
  }
  // 1000 expected at each position with a standard deviation of about 27.
  for (int count : atPosition) EXPECT_NEAR(count, kShuffles / 4, 150);
}

TEST_F(ShuffleTest, ShuffleListSwapsEachIndexWithAnyPosition) {
  // The distribution of orders that the swap-with-any-position shuffle gives: every one of
  // the 4^4 draw sequences applied to a b c d.
  std::map<std::vector<std::string>, int> model;
  const std::vector<std::string> start = {"a", "b", "c", "d"};
  for (int code = 0; code < 256; ++code) {
    std::vector<std::string> order = start;
    // The base-4 digits of code, lowest first, are the four draws. Code 27 gives 3, 2, 1, 0: abcd
    // becomes dbca, dcba, dbca and finally abcd again.
    for (int i = 0, rest = code; i < 4; ++i, rest /= 4) std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(rest % 4)]);
    ++model[order];
  }
  // All 4! orders can be reached, but 256 sequences do not divide evenly by 24, so some orders
  // must have more ways than others.
  ASSERT_EQ(model.size(), 24u);
  const auto [least, most] = std::minmax_element(model.begin(), model.end(),
                                                 [](const auto& a, const auto& b) { return a.second < b.second; });
  ASSERT_EQ(least->second, 8);
  ASSERT_EQ(most->second, 15);

  // A hundred times the 256 sequences, so an order with 15 ways is expected 1500 times and one
  // with 8 ways 800 times.
  constexpr int kShuffles = 25600;
  std::map<std::vector<std::string>, int> seen;
  for (int i = 0; i < kShuffles; ++i) {
    std::vector<std::string> order = start;
    StringUtil::shuffleList(order);
    ++seen[order];
  }
  for (const auto& [order, ways] : model) {
    const double p = ways / 256.0;
    const double expected = kShuffles * p;
    const double sd = std::sqrt(kShuffles * p * (1 - p));
    // Five standard deviations of a binomial count; for the 1500 case that is about 188. An order
    // that never came up is inserted as 0 and fails here.
    EXPECT_NEAR(seen[order], expected, 5 * sd) << order[0] << order[1] << order[2] << order[3];
  }
  // An even shuffle would give every order about 1067 times; this one favours some.
  EXPECT_GT(seen[most->first], 1350);

  // An empty list must pass through without a draw from an empty range.
  std::vector<std::string> none;
  StringUtil::shuffleList(none);
  EXPECT_TRUE(none.empty());
}

TEST_F(ShuffleTest, AnswersAreTrimmedInTheShuffledFormOnly) {
  preguntes question = stored(row(1, "What is H2O?", "Water", "  Salt ", "\tSugar\u00A0", "\u3000Sand"));
  // This padding goes round the cipher text, not the clear text, and must not hinder deciphering.
  question.pregunta = "  " + question.pregunta + "\n";
  question.solucio = " " + question.solucio + " ";
  // ToString deciphers the question and right answer but leaves the blanks round the wrong answers
  // alone.
  EXPECT_EQ(question.ToString(), "1;What is H2O?;Water;  Salt ;\tSugar\u00A0;\u3000Sand");
  question.shufleQuestion();
  const auto f = fields(question.shufledQuestion);
  ASSERT_EQ(f.size(), 7u);
  std::vector<std::string> answers(f.begin() + 2, f.begin() + 6);
  std::sort(answers.begin(), answers.end());
  EXPECT_EQ(answers, (std::vector<std::string>{"Salt", "Sand", "Sugar", "Water"}));
  // The position must still point to the right answer after trimming.
  EXPECT_EQ(f[2 + (f[6][0] - '0')], "Water");

  struct Case {
    std::string in;
    std::string out;
  };
  // Unicode blanks such as the no-break and ideographic spaces are cut at the ends like ASCII
  // ones; blanks inside the text stay, and a text of blanks alone becomes empty.
  for (const Case& c : {Case{"  a b  ", "a b"}, Case{"\u00A0x\u2003", "x"}, Case{"\t\r\n ", ""}, Case{"", ""},
                        Case{"\u3000ดาว\u3000", "ดาว"}, Case{"keep\u200Bzero", "keep\u200Bzero"}}) {
    EXPECT_EQ(StringUtil::trim(c.in), c.out) << c.in;
  }
}

TEST_F(ShuffleTest, UnfitRowsAreRefusedLikeUndecryptableOnes) {
  // Each of these would show a wrong or empty wire: the shuffled string has no escaping.
  const std::string longText(preguntes::kMaxTextBytes + 1, 'x');
  struct Case {
    const char* what;
    preguntes clear;
  };
  // The rules apply to trimmed text: " B " repeats "B", and " \t" counts as empty. A semicolon
  // would add an eighth field and shift the ones after it.
  const std::vector<Case> cases = {
      {"a question holding the separator", row(1, "Which; shifts", "Right", "A", "B", "C")},
      {"a right answer holding the separator", row(1, "Q", "Ri;ght", "A", "B", "C")},
      {"a wrong answer holding the separator", row(1, "Q", "Right", "A;", "B", "C")},
      {"an empty question", row(1, "", "Right", "A", "B", "C")},
      {"a blank question", row(1, "   ", "Right", "A", "B", "C")},
      {"an empty right answer", row(1, "Q", "", "A", "B", "C")},
      {"a blank wrong answer", row(1, "Q", "Right", "A", " \t", "C")},
      {"a wrong answer equal to the right one", row(1, "Q", "Same", "Same", "B", "C")},
      {"two equal wrong answers once trimmed", row(1, "Q", "Right", "B", "C", " B ")},
      {"an overlong question", row(1, longText, "Right", "A", "B", "C")},
      {"an overlong answer", row(1, "Q", "Right", "A", longText, "C")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Enciphered properly, so the exception comes from the unfit text and not from a failed
    // deciphering.
    preguntes question = stored(c.clear);
    // A marker that shows whether a refused shuffle touched the previous result.
    question.shufledQuestion = "before";
    EXPECT_THROW(question.shufleQuestion(), std::exception);
    EXPECT_EQ(question.shufledQuestion, "before");
  }
  // The longest text allowed still shows.
  const std::string longest(preguntes::kMaxTextBytes, 'y');
  preguntes question = stored(row(1, longest, "Right", "A", "B", longest));
  question.shufleQuestion();
  EXPECT_EQ(fields(question.shufledQuestion).size(), 7u);
}

TEST_F(ShuffleTest, DebugLines) {
  preguntes named = stored(row(1, "Capital of Peru?", "Lima", "Quito", "Cusco", "Bogota"));
  named.shufleQuestion();
  EXPECT_TRUE(logged("question : 1;Capital of Peru?;Lima;Quito;Cusco;Bogota"));
  // The number logged after the right answer is the same position as in the last field.
  EXPECT_TRUE(logged("Correct : Lima " + fields(named.shufledQuestion)[6]));
}

TEST_F(ShuffleTest, UndecryptableTextLeavesTheShuffledFormUnchanged) {
  preguntes question = stored(row(1, "Q", "R"));
  question.shufledQuestion = "before";
  // Replaces just the question, so the rest of the row remains decipherable.
  question.pregunta = "Plain text";
  EXPECT_THROW(question.shufleQuestion(), std::exception);
  EXPECT_EQ(question.shufledQuestion, "before");
  // The exception has to come before the debug line, so no row with unreadable text is logged.
  EXPECT_FALSE(logged("question : 1;Plain text;R;W1;W2;W3"));
}

TEST_F(ShuffleTest, FirstCapitalUpperCasesTheFirstCodePoint) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Works on a code point, not a byte, so two-byte letters change as a whole. Text comes back
  // unchanged if it starts with a digit, a blank, a letter without a single capital such as ß, or
  // a byte that is not valid UTF-8; a leading blank is not skipped to reach the letter.
  const Case cases[] = {
      {"", ""},           {"a", "A"},          {"éxit", "Éxit"},     {"в", "В"},         {"ñandú", "Ñandú"},
      {"ÿ", "Ÿ"},         {"őz", "Őz"},        {"łódź", "Łódź"},     {"şi", "Şi"},       {"ıx", "Ix"},
      {"ά", "Ά"},         {"σοφία", "Σοφία"},  {"ς", "Σ"},           {"ёлка", "Ёлка"},   {"ґанок", "Ґанок"},
      {"ѣ", "Ѣ"},         {"ß", "ß"},          {"สวัสดี", "สวัสดี"}, {"1abc", "1abc"},   {" abc", " abc"},
      {"Ábc", "Ábc"},     {"\xFFok", "\xFFok"}, {"école de nuit", "École de nuit"},
  };
  for (const Case& c : cases) EXPECT_EQ(StringUtil::firtsCapital(c.in), c.out) << c.in;
}

}  // namespace
