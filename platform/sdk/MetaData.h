#pragma once

#include <map>
#include <string>
#include <utility>

namespace engine {

/// A metadata record for the second ad network's SDK: a category ("gdpr") and text values
/// set by key ("consent" = "true"); `NuboAds::setMetaData` applies it.
class MetaData {
 public:
  explicit MetaData(std::string category) : category_(std::move(category)) {}

  void Set(const std::string& key, const std::string& value) { values_[key] = value; }
  const std::string& category() const { return category_; }
  const std::map<std::string, std::string>& values() const { return values_; }

 private:
  std::string category_;
  std::map<std::string, std::string> values_;
};

}  // namespace engine
