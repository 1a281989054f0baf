// The notification service's reply, cut into fields as the fetch cuts it (the text made
// well-formed UTF-8 first) and stored as the record the next start reads: a text shorter than
// four characters gives no field; otherwise no field holds the separator "," between quotes,
// the fields joined by it give back the text between the brackets, and a record of fields
// without ";" reads back field for field.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/device/KeyValueStore.h"
#include "promotion/DialogNotification.h"
#include "tests/fuzz/FuzzSupport.h"
#include "toolkit/Utf8.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = Utf8::sanitize(fuzz::text(data, size));
  const std::vector<std::string> fields = DialogNotification::JSonToArray(text);
  if (text.size() < 4) {
    fuzz::require(fields.empty(), "a short reply gives no field");
    return 0;
  }
  fuzz::require(!fields.empty(), "a reply of four characters or more gives a field");
  std::string joined;
  bool withSemicolon = false;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    fuzz::require(fields[i].find("\",\"") == std::string::npos, "no field holds the separator");
    withSemicolon = withSemicolon || fields[i].find(';') != std::string::npos;
    if (i > 0) joined += "\",\"";
    joined += fields[i];
  }
  fuzz::require(joined == text.substr(2, text.size() - 4), "the fields are the text between the brackets");

  DialogNotification::saveInformation(fields);
  const std::vector<std::string> record = DialogNotification::getSplitInformation();
  if (!withSemicolon) fuzz::require(record == fields, "the stored record reads back as fetched");
  fuzz::require(DialogNotification::getInformation().size() == text.size() - 4 - 2 * (fields.size() - 1),
                "the record is the fields and one separator between each two");
  engine::KeyValueStore::DeleteAll();
  return 0;
}
