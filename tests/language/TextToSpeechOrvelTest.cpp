#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "language/Idioma.h"
#include "language/TextToSpeechOrvel.h"
#include "platform/base/Outbox.h"
#include "platform/device/KeyValueStore.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "tests/language/LanguageFixture.h"

using namespace engine;

namespace {

constexpr const char* kEngine = "com.google.android.tts";

/// The speech calls recorded so far, one line each ("speech_init\tes-ES\t...").
std::vector<std::string> speechCalls() {
  std::vector<std::string> calls;
  for (const auto& entry : Outbox::entries()) {
    if (entry.action.rfind("speech_", 0) == 0) calls.push_back(entry.toLine());
  }
  return calls;
}

std::string init(const std::string& locale) { return "speech_init\t" + locale + "\t" + kEngine; }
std::string queued(const std::string& text) { return "speech_queue\t" + text; }
const std::string kStop = "speech_stop";

class TextToSpeechOrvelTest : public LanguageFixture {
 protected:
  void SetUp() override {
    LanguageFixture::SetUp();
    writeResource("tag\ten\tca\ncorrect\tCorrect!\tCorrecte!\n");
  }
};

TEST_F(TextToSpeechOrvelTest, SpeechLocaleFollowsTheInterfaceLanguage) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"es", "es-ES"}, {"ca", "es-ES"}, {"it", "it-IT"}, {"hu", "hu-HU"}, {"fr", "fr-FR"},
      {"de", "de-DE"}, {"pt", "pt-PT"}, {"en", "en-GB"}, {"ru", "en-GB"}, {"ro", "en-GB"},
      {"pl", "en-GB"}, {"nl", "en-GB"}, {"th", "en-GB"}, {"no", "en-GB"}};
  for (const auto& [code, locale] : cases) {
    KeyValueStore::SetString(Idioma::IDIOMA, code);
    EXPECT_EQ(TextToSpeechOrvel::getIdioma(), locale) << code;
  }
  KeyValueStore::DeleteKey(Idioma::IDIOMA);
  EXPECT_EQ(TextToSpeechOrvel::getIdioma(), "en-GB");
}

TEST_F(TextToSpeechOrvelTest, SoundIsOnOnlyWhenTheSwitchHoldsOne) {
  EXPECT_FALSE(TextToSpeechOrvel::isSound()) << "off until the player switches it on";
  const std::vector<std::pair<int, bool>> cases = {{0, false}, {1, true}, {2, false}, {-1, false}};
  for (const auto& [stored, on] : cases) {
    KeyValueStore::SetInt("sonido", stored);
    EXPECT_EQ(TextToSpeechOrvel::isSound(), on) << stored;
  }
  KeyValueStore::SetInt("sonido", 2);
  TextToSpeechOrvel::saveSound(!TextToSpeechOrvel::isSound());
  EXPECT_EQ(KeyValueStore::GetInt("sonido"), 1);
  TextToSpeechOrvel::saveSound(false);
  EXPECT_EQ(KeyValueStore::GetInt("sonido", -5), 0);
}

TEST_F(TextToSpeechOrvelTest, EveryUtteranceInitialisesStopsAndQueues) {
  KeyValueStore::SetString(Idioma::IDIOMA, "ca");
  TextToSpeechOrvel::saveSound(true);
  TextToSpeechOrvel::read("Quina és la capital?");
  TextToSpeechOrvel::readTraduccion("correct");
  EXPECT_EQ(speechCalls(), (std::vector<std::string>{init("es-ES"), kStop, queued("Quina és la capital?"),
                                                     init("es-ES"), kStop, queued("Correcte!")}));
  Outbox::clear();
  KeyValueStore::SetString(Idioma::IDIOMA, "th");
  TextToSpeechOrvel::speak("next");
  EXPECT_EQ(speechCalls(), (std::vector<std::string>{init("en-GB"), kStop, queued("next")}));
}

TEST_F(TextToSpeechOrvelTest, WithSoundOffNothingIsSpokenAndSpeechStops) {
  KeyValueStore::SetInt("sonido", 2);
  TextToSpeechOrvel::inicializeSpeaker();
  TextToSpeechOrvel::read("question");
  TextToSpeechOrvel::readTraduccion("correct");
  EXPECT_EQ(speechCalls(), (std::vector<std::string>{kStop, kStop}));
}

TEST_F(TextToSpeechOrvelTest, UntranslatedTagIsSpokenAsItIs) {
  TextToSpeechOrvel::saveSound(true);
  TextToSpeechOrvel::readTraduccion("time");
  const auto queue = Outbox::find("speech_queue");
  ASSERT_EQ(queue.size(), 1u);
  EXPECT_EQ(queue[0].args, std::vector<std::string>{"time"});
}

TEST_F(TextToSpeechOrvelTest, ComponentPreparesSpeechAtStartAndReleasesItAtQuit) {
  SceneManager::registerScene("Speech", [](Scene& scene) { scene.createRoot("Speaker").AddComponent<TextToSpeechOrvel>(); });
  KeyValueStore::SetString(Idioma::IDIOMA, "de");
  for (bool on : {true, false}) {
    Outbox::clear();
    TextToSpeechOrvel::saveSound(on);
    Engine::start("Speech");
    EXPECT_TRUE(speechCalls().empty()) << "nothing before the first frame";
    Engine::frame(1.0 / 60);
    Engine::frame(1.0 / 60);
    Engine::shutdown();
    const std::vector<std::string> expected =
        on ? std::vector<std::string>{init("de-DE"), "speech_shutdown"} : std::vector<std::string>{"speech_shutdown"};
    EXPECT_EQ(speechCalls(), expected) << "sound " << on;
  }
}

}  // namespace
