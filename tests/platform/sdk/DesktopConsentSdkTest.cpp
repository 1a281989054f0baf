/*
 * Drives the consent flow through ConsentSdk::current() and checks what the player sees, what the
 * callbacks report and what is stored. The usual path is update(), then askForm(), then a tap on
 * one of the two buttons and one more frame before the form's outcome is read. Answers set through
 * StandInAnswers steer the flow towards no form or towards an error. The form design and the
 * stored answer are reached through static calls, so they are not tied to one SDK object.
 */
#include "platform/sdk/DesktopConsentSdk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "tests/platform/sdk/StandInFixture.h"

using namespace engine;

namespace {

/// A plain form with its two buttons, as a game would design it.
DesktopConsentSdk::FormButtons plainForm(GameObject& form) {
  form.AddComponent<Image>().raycastTarget = true;
  auto& accept = form.addChild("ButtonConsentAccept").AddComponent<Button>();
  auto& decline = form.addChild("ButtonConsentDecline").AddComponent<Button>();
  // The pointers refer to components on the form's own children, so they are usable only while
  // those children exist.
  return {&accept, &decline};
}

class DesktopConsentSdkTest : public StandInFixture {
 protected:
  void SetUp() override {
    StandInFixture::SetUp();
    DesktopConsentSdk::setFormDesign(plainForm);
  }
  void TearDown() override {
    // The design is set statically and would otherwise carry over into whichever test runs next.
    DesktopConsentSdk::setFormDesign(nullptr);
    StandInFixture::TearDown();
  }

  /// Runs an update and returns its outcome once it came ("ok" or the error).
  std::string update() {
    // Empty means the callback has not run, which keeps a missing answer ("no answer") distinct
    // from success ("ok") and from an error text.
    std::optional<std::string> outcome;
    ConsentSdk::current().update({}, [&outcome](std::optional<ConsentSdk::FormError> e) {
      outcome = e ? e->toString() : "ok";
    });
    EXPECT_FALSE(outcome) << "the update completed inside the call";
    frames(1);
    return outcome.value_or("no answer");
  }
  /// Asks for the form; its outcome lands in `formOutcome`.
  void askForm() {
    // Clears the result of an earlier request; otherwise the "ok" from accepting could satisfy the
    // check made after the second request in the same test.
    formOutcome.reset();
    ConsentSdk::current().loadAndShowConsentFormIfRequired(
        [this](std::optional<ConsentSdk::FormError> e) { formOutcome = e ? e->toString() : "ok"; });
    frames(1);
  }

  // A member rather than a local because the callback may run long after askForm() returns, once a
  // button is tapped.
  std::optional<std::string> formOutcome;
};

TEST_F(DesktopConsentSdkTest, ARequiredFormAsksAndTheAnswerIsKeptInTheStandInsOwnStore) {
  EXPECT_EQ(update(), "ok");
  askForm();
  ASSERT_TRUE(shown("ConsentForm"));
  EXPECT_FALSE(formOutcome) << "the form completed before an answer";
  EXPECT_FALSE(ConsentSdk::current().canRequestAds());
  Input::queueKeyDown("escape");
  frames(2);
  EXPECT_TRUE(shown("ConsentForm")) << "the back key dismissed the form";

  const double before = Time::time();
  frames(2);
  EXPECT_GT(Time::time(), before) << "a form does not stop the game's clock";

  tap("ButtonConsentAccept");
  EXPECT_FALSE(shown("ConsentForm"));
  frames(1);
  EXPECT_EQ(formOutcome, "ok");
  EXPECT_TRUE(ConsentSdk::current().canRequestAds());
  EXPECT_EQ(DesktopConsentSdk::storedAnswer(), DesktopConsentSdk::Answer::Accepted);
  EXPECT_TRUE(std::filesystem::exists(DesktopConsentSdk::storePath()));

  // A later launch: a new SDK finds the answer and asks nothing.
  ConsentSdk::setCurrent(std::make_unique<DesktopConsentSdk>());
  // The new object has seen no tap, so the permission checked below has to come from the stored
  // answer.
  EXPECT_EQ(update(), "ok");
  askForm();
  EXPECT_FALSE(shown("ConsentForm"));
  EXPECT_EQ(formOutcome, "ok");
  EXPECT_TRUE(ConsentSdk::current().canRequestAds());
}

TEST_F(DesktopConsentSdkTest, DecliningAllowsNoAds) {
  update();
  askForm();
  tap("ButtonConsentDecline");
  frames(1);
  EXPECT_EQ(formOutcome, "ok");
  EXPECT_FALSE(ConsentSdk::current().canRequestAds());
  EXPECT_EQ(DesktopConsentSdk::storedAnswer(), DesktopConsentSdk::Answer::Declined);
  EXPECT_EQ(Outbox::find("Consent.formAnswered")[0].args, std::vector<std::string>{"declined"});
}

TEST_F(DesktopConsentSdkTest, WithoutARequiredFormTheFormCompletesAtOnceAndAdsMayBeRequested) {
  StandInAnswers::set("consent.required", "no");
  update();
  askForm();
  EXPECT_FALSE(shown("ConsentForm"));
  EXPECT_EQ(formOutcome, "ok");
  EXPECT_TRUE(ConsentSdk::current().canRequestAds());
  // No update() follows this change, so the check shows that canRequestAds() picks up the new
  // answer when called.
  StandInAnswers::set("consent.canRequestAds", "no");
  EXPECT_FALSE(ConsentSdk::current().canRequestAds()) << "the answer overrides";
  // Ads were allowed above because no form was required, not because an acceptance had been
  // recorded.
  EXPECT_EQ(DesktopConsentSdk::storedAnswer(), DesktopConsentSdk::Answer::None);
}

TEST_F(DesktopConsentSdkTest, UpdateAndFormErrorsAreAnswered) {
  StandInAnswers::set("consent.infoError", "network");
  EXPECT_EQ(update(), "Error 2: The network cannot be reached.");
  // Clearing the first error lets update() succeed, so the timeout can only come from the form
  // step.
  StandInAnswers::set("consent.infoError", "none");
  StandInAnswers::set("consent.formError", "timeout");
  EXPECT_EQ(update(), "ok");
  askForm();
  EXPECT_EQ(formOutcome, "Error 5: The consent form took too long to load.");
  EXPECT_FALSE(shown("ConsentForm"));

  StandInAnswers::set("consent.formError", "none");
  // With the timeout cleared and no design set, the outcome changes from error 5 to error 4.
  DesktopConsentSdk::setFormDesign(nullptr);
  askForm();
  EXPECT_EQ(formOutcome, "Error 4: No consent form is set up for this app.");
}

TEST_F(DesktopConsentSdkTest, ADamagedStoreCountsAsNoAnswer) {
  // An ofstream does not create missing directories, so without this the damaged file might never
  // be written.
  std::filesystem::create_directories(std::filesystem::path(DesktopConsentSdk::storePath()).parent_path());
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // storedAnswer() reads it.
  std::ofstream(DesktopConsentSdk::storePath()) << "this is not a settings line\n";
  EXPECT_EQ(DesktopConsentSdk::storedAnswer(), DesktopConsentSdk::Answer::None);
  update();
  askForm();
  EXPECT_TRUE(shown("ConsentForm")) << "the form asks again";
}

}  // namespace
