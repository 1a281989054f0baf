#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "platform/sdk/ConsentSdk.h"

namespace engine {

class Button;
class GameObject;

/// The desktop stand-in of the consent SDK. It asks for real: when a form is required it
/// shows the consent form "ConsentForm", whose accept and decline buttons store the
/// player's answer in the stand-in's own store (a file in the data folder, apart from the
/// game's settings, as a consent SDK keeps its own), and later launches find it there. The
/// form's look and words are the game's (`setFormDesign`), as a publisher writes its form
/// at a consent service. Whether a form is required, whether ads may be requested and the
/// errors of an update or a form are the "consent.*" answers.
class DesktopConsentSdk : public ConsentSdk {
 public:
  enum class Answer { None, Accepted, Declined };

  /// The form's two answer buttons, made by a form design.
  struct FormButtons {
    Button* accept = nullptr;
    Button* decline = nullptr;
  };
  /// Fills the fresh layer `form` (a root layer over the game) and returns its buttons.
  using FormDesign = std::function<FormButtons(GameObject& form)>;

  /// Sets the form's design; without one a form that is required fails to load.
  static void setFormDesign(FormDesign design);
  /// The answer in the stand-in's store, `None` until the player has answered.
  static Answer storedAnswer();
  /// The store's file.
  static std::string storePath();

  DesktopConsentSdk();
  ~DesktopConsentSdk() override;

 protected:
  void onUpdate(const RequestParameters& parameters, Completion completion) override;
  void onLoadAndShowConsentFormIfRequired(Completion completion) override;
  bool onCanRequestAds() override;

 private:
  enum class Status { Unknown, Required, NotRequired, Obtained };

  void showForm(Completion completion);
  void answered(Answer answer, Completion completion);

  Status status_ = Status::Unknown;
  Ref<GameObject> form_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace engine
