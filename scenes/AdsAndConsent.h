#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

/// The scene content of advertising and consent.
///
/// The main scene carries the interstitials (`FullBanner`, on a root of its own that it
/// keeps across scene loads), the banner (`AdmobSmall`), the consent flow (`UmpManager2`),
/// the place of the iOS tracking request, and the privacy notice `DialogCookies` on the frame
/// the menu's dialogs keep for it, opened from the about dialog. The finish scene carries a banner. The shipped game's
/// debug switch follows `--debug`.
namespace adscontent {

/// Adds the main scene's parts: `controller` carries `App`, `canvas` is the scene's
/// interface layer with the menu's dialogs.
void addToMainScene(engine::Scene& scene, engine::GameObject& controller, engine::GameObject& canvas);
/// Adds the finish scene's banner.
void addToFinishScene(engine::Scene& scene);
/// Gives the consent stand-in the game's consent form: the dialog frame with a title, a
/// question, the privacy notice and the accept and decline buttons, in the current
/// language.
void registerConsentForm();

}  // namespace adscontent
