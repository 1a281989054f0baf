/*
 * Plays the consent flow on desktop from configured answers, a small file with the player's
 * choice, and a form built by a design the game supplies. An update settles status_, the form
 * request acts on it, and a pressed button writes the file and settles it again. status_ lives in
 * memory, while the choice outlasts the process and is read from disk whenever it is needed.
 */
#include "platform/sdk/DesktopConsentSdk.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/base/Debug.h"
#include "platform/base/Outbox.h"
#include "platform/device/Application.h"
#include "platform/device/SettingsFile.h"
#include "platform/sdk/StandInAnswers.h"
#include "platform/sdk/StandInDelivery.h"
#include "platform/sdk/StandInScreen.h"
#include "platform/ui/Button.h"

namespace engine {
namespace {

// Kept outside the SDK object, so a design can be set before the SDK is first created and serves
// every later instance.
DesktopConsentSdk::FormDesign& design() {
  static DesktopConsentSdk::FormDesign form;
  return form;
}

std::filesystem::path storeFile() { return Application::persistentDataPath() / "consent-sdk.conf"; }

void store(DesktopConsentSdk::Answer answer) {
  const auto file = storeFile();
  // The text goes to a ".new" file that is then renamed over the real one, so a failed write
  // leaves the earlier answer in place.
  const auto written = std::filesystem::path(file.string() + ".new");
  {
    // The inner scope closes the stream before the rename.
    std::ofstream out(written, std::ios::binary | std::ios::trunc);
    out << "# The consent stand-in's own store: the player's answer to its consent form.\n"
        << "answer = " << (answer == DesktopConsentSdk::Answer::Accepted ? "accepted" : "declined") << "\n";
    if (!out) {
      Debug::LogError("The consent stand-in cannot write " + written.string());
      return;
    }
  }
  std::error_code error;
  std::filesystem::rename(written, file, error);
  if (error) Debug::LogError("The consent stand-in cannot write " + file.string() + ": " + error.message());
}

// Maps a configured answer to the error it stands for; a value not listed here means no error.
std::optional<ConsentSdk::FormError> errorOf(const std::string& key) {
  const std::string& answer = StandInAnswers::get(key);
  if (answer == "internal") return ConsentSdk::FormError{1, "Internal error."};
  if (answer == "network") return ConsentSdk::FormError{2, "The network cannot be reached."};
  if (answer == "invalid") return ConsentSdk::FormError{3, "The request is invalid: the app is not set up."};
  if (answer == "unavailable") return ConsentSdk::FormError{4, "No consent form is available."};
  if (answer == "timeout") return ConsentSdk::FormError{5, "The consent form took too long to load."};
  return std::nullopt;
}

}  // namespace

void DesktopConsentSdk::setFormDesign(FormDesign form) { design() = std::move(form); }

DesktopConsentSdk::Answer DesktopConsentSdk::storedAnswer() {
  std::ifstream in(storeFile(), std::ios::binary);
  // A file that cannot be opened, as on a first run, counts as no answer.
  if (!in) return Answer::None;
  std::ostringstream text;
  text << in.rdbuf();
  try {
    for (const auto& entry : SettingsFile::parse(text.str(), storeFile().string())) {
      // Other entries and unknown values are skipped, so the first recognised answer wins.
      if (entry.name != "answer") continue;
      if (entry.value == "accepted") return Answer::Accepted;
      if (entry.value == "declined") return Answer::Declined;
    }
  } catch (const std::invalid_argument& e) {
    // A damaged store is as good as none: the form asks again.
    Debug::LogWarning(std::string("The consent stand-in's store is damaged: ") + e.what());
  }
  return Answer::None;
}

std::string DesktopConsentSdk::storePath() { return storeFile().string(); }

DesktopConsentSdk::DesktopConsentSdk() = default;

DesktopConsentSdk::~DesktopConsentSdk() { StandInScreen::remove(form_); }

void DesktopConsentSdk::onUpdate(const RequestParameters&, Completion completion) {
  StandInDelivery::afterLatency(alive_, [this, completion = std::move(completion)] {
    // A failed update leaves status_ as it was.
    if (auto error = errorOf("consent.infoError")) {
      completion(error);
      return;
    }
    // A stored choice outranks the configured requirement: with "declined" on disk and
    // "consent.required" set to "yes", the status is Obtained and no form appears.
    if (storedAnswer() != Answer::None) {
      status_ = Status::Obtained;
    } else {
      status_ = StandInAnswers::get("consent.required") == "yes" ? Status::Required : Status::NotRequired;
    }
    completion(std::nullopt);
  });
}

void DesktopConsentSdk::onLoadAndShowConsentFormIfRequired(Completion completion) {
  StandInDelivery::nextFrame(alive_, [this, completion = std::move(completion)] {
    // The order matters: when no form is required, the call succeeds even if "consent.formError"
    // is set, and an open form is reported before that error is looked up.
    if (status_ != Status::Required) {
      completion(std::nullopt);
    } else if (form_) {
      completion(FormError{6, "A consent form is already showing."});
    } else if (auto error = errorOf("consent.formError")) {
      completion(error);
    } else {
      showForm(completion);
    }
  });
}

// Either completes at once with an error or leaves the completion to the buttons, so the caller
// hears nothing more until the player answers.
void DesktopConsentSdk::showForm(Completion completion) {
  if (!design()) {
    completion(FormError{4, "No consent form is set up for this app."});
    return;
  }
  GameObject& form = StandInScreen::layer("ConsentForm", 20);
  // The design fills the given layer and returns the two buttons the flow depends on; if either is
  // missing, the half-built layer is destroyed and form_ stays untouched.
  FormButtons buttons = design()(form);
  if (!buttons.accept || !buttons.decline) {
    GameObject::Destroy(&form);
    completion(FormError{4, "The consent form has no accept and decline buttons."});
    return;
  }
  form_ = &form;
  // Both buttons share this handler with its own copy of the completion; a press counts only while
  // the SDK and its form exist.
  auto answer = [this, alive = std::weak_ptr<int>(alive_), completion](Answer given) {
    if (!alive.expired() && form_) answered(given, completion);
  };
  buttons.accept->onClick.AddListener([answer] { answer(Answer::Accepted); });
  buttons.decline->onClick.AddListener([answer] { answer(Answer::Declined); });
  // The form waits for an answer: the back key does not dismiss it.
  StandInScreen::coverGame(form, nullptr, StandInScreen::Wait::KeysOnly);
  Outbox::record("Consent.formShown");
}

void DesktopConsentSdk::answered(Answer answer, Completion completion) {
  Outbox::record("Consent.formAnswered", {answer == Answer::Accepted ? "accepted" : "declined"});
  // Stored before the completion is scheduled, so a caller that asks canRequestAds() from its
  // completion gets a result based on the new choice.
  store(answer);
  status_ = Status::Obtained;
  StandInScreen::remove(form_);
  // Declining also completes without an error; the caller learns the difference from
  // canRequestAds().
  StandInDelivery::nextFrame(alive_, [completion = std::move(completion)] { completion(std::nullopt); });
}

bool DesktopConsentSdk::onCanRequestAds() {
  // A configured "yes" or "no" overrides everything; any other value falls through to the real
  // state.
  const std::string& answer = StandInAnswers::get("consent.canRequestAds");
  if (answer == "yes") return true;
  if (answer == "no") return false;
  if (status_ == Status::NotRequired) return true;
  // Only an acceptance on disk allows ads here: a declined form gives false although the status is
  // Obtained, and so does a required form not yet answered.
  return storedAnswer() == Answer::Accepted;
}

}  // namespace engine
