#pragma once

#include <memory>
#include <string>

namespace engine {

/// The iOS build's share-sheet plug-in: its two native functions open the system share
/// sheet with a text, or with a text and the image file at a path. Every call is recorded
/// in the outbox under the native function's name ("_TAG_ShareSimpleText": message;
/// "_TAG_ShareTextWithImage": path, message).
class ShareSheet {
 public:
  static constexpr const char* kShareSimpleTextAction = "_TAG_ShareSimpleText";
  static constexpr const char* kShareTextWithImageAction = "_TAG_ShareTextWithImage";

  virtual ~ShareSheet() = default;

  /// `_TAG_ShareSimpleText(message)`.
  void shareSimpleText(const std::string& message);
  /// `_TAG_ShareTextWithImage(iosPath, message)`.
  void shareTextWithImage(const std::string& iosPath, const std::string& message);

  /// The process-wide plug-in: the desktop stand-in unless one was installed.
  static ShareSheet& current();
  /// Installs `sheet` (null restores the desktop stand-in).
  static void setCurrent(std::unique_ptr<ShareSheet> sheet);

 protected:
  virtual void onShareSimpleText(const std::string& message) = 0;
  virtual void onShareTextWithImage(const std::string& iosPath, const std::string& message) = 0;
};

}  // namespace engine
