/*
 * Reads and writes ZIP archives through the function table of ZipLibrary, with handles that
 * release libzip's objects on every way out. Reading opens the archive, passes the whole directory
 * through checkedNames, and only then unpacks with readEntry, which hands chunks to a sink: a
 * string for the readers in memory, a PartFile for installEntry. Writing gathers the entries first
 * and produces the file when the archive is closed.
 */
#include "questions/ZipArchive.h"

#include <fcntl.h>
#include <unistd.h>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "questions/ZipLibrary.h"

namespace {

const ZipLibrary::Functions& libzip() { return ZipLibrary::api(); }

struct ZipCloser {
  // Discard drops the archive without writing changes, so a write that fails midway does not
  // replace the file at its path.
  void operator()(zip_t* archive) const { libzip().discard(archive); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;
struct EntryCloser {
  // An entry has to be closed before its archive; readEntry's local handle goes before the archive
  // handle its callers hold.
  void operator()(zip_file_t* file) const { libzip().fclose(file); }
};
using EntryHandle = std::unique_ptr<zip_file_t, EntryCloser>;

constexpr std::size_t kChunk = 64 * 1024;

[[noreturn]] void failOpen(const std::string& what, zip_error_t& error) {
  // The message belongs to the error object, so it is copied before error_fini releases it.
  const std::string message = libzip().error_strerror(&error);
  libzip().error_fini(&error);
  throw std::runtime_error("Cannot open the archive " + what + ": " + message);
}

ZipHandle openFile(const std::filesystem::path& zip, int flags) {
  int code = 0;
  zip_t* archive = libzip().open(zip.c_str(), flags, &code);
  if (!archive) {
    zip_error_t error;
    // Opening by path reports a bare code, which is wrapped in an error object to obtain its text.
    libzip().error_init_with_code(&error, code);
    failOpen(zip.string(), error);
  }
  return ZipHandle(archive);
}

ZipHandle openBytes(std::string_view bytes) {
  zip_error_t error;
  libzip().error_init(&error);
  // The 0 leaves the buffer with the caller: libzip reads from it on demand, so the bytes must
  // outlive the returned handle.
  zip_source_t* source = libzip().source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source) failOpen("in memory", error);
  zip_t* archive = libzip().open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!archive) {
    // The archive takes over the source only when opening succeeds; after a failure it is still
    // ours to free, and that must happen before failOpen throws.
    libzip().source_free(source);
    failOpen("in memory", error);
  }
  libzip().error_fini(&error);
  return ZipHandle(archive);
}

/// The entries' names, every declared size checked against the limits before any is read.
std::vector<std::string> checkedNames(zip_t* archive, const ZipArchive::Limits& limits) {
  const zip_int64_t count = libzip().get_num_entries(archive, 0);
  if (count < 0) throw std::runtime_error(std::string("Cannot read the archive: ") + libzip().strerror(archive));
  // The cast is sound because a negative count has been thrown out above.
  if (static_cast<std::uint64_t>(count) > limits.maxEntries) {
    throw std::runtime_error("Refused the archive: " + std::to_string(count) + " entries, at most " +
                             std::to_string(limits.maxEntries) + " allowed");
  }
  std::vector<std::string> names;
  std::uint64_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    zip_stat_t stat;
    libzip().stat_init(&stat);
    // The raw flag yields names as stored, without conversion. A successful stat may still lack
    // fields, so the valid bits for name and size are tested before either is used.
    if (libzip().stat_index(archive, index, ZIP_FL_ENC_RAW, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) ||
        !(stat.valid & ZIP_STAT_SIZE)) {
      throw std::runtime_error(std::string("Cannot read the archive: ") + libzip().strerror(archive));
    }
    if (stat.size > limits.maxEntryBytes) {
      throw std::runtime_error("Refused the archive: the entry \"" + std::string(stat.name) + "\" declares " +
                               std::to_string(stat.size) + " bytes, at most " + std::to_string(limits.maxEntryBytes) +
                               " allowed");
    }
    total += stat.size;  // cannot wrap: every term is at most maxEntryBytes, and there are few
    // Reaching a limit is allowed: with the defaults, two entries of 8 MiB make exactly 16 MiB and
    // pass, and one more byte in a third is refused.
    if (total > limits.maxTotalBytes) {
      throw std::runtime_error("Refused the archive: its entries declare more than " +
                               std::to_string(limits.maxTotalBytes) + " bytes together");
    }
    names.emplace_back(stat.name);
  }
  return names;
}

/// Streams one entry to `sink` in chunks, holding its real size to what it declared and to the
/// limits (`spent` counts the bytes of earlier entries of the same read).
template <class Sink>
std::uint64_t readEntry(zip_t* archive, zip_uint64_t index, const std::string& name, const ZipArchive::Limits& limits,
                        std::uint64_t spent, Sink&& sink) {
  zip_stat_t stat;
  libzip().stat_init(&stat);
  libzip().stat_index(archive, index, 0, &stat);
  const std::string what = "the archive entry \"" + name + "\"";
  // Flags of 0 ask for the unpacked data, the form in which the declared size is counted.
  EntryHandle file(libzip().fopen_index(archive, index, 0));
  if (!file) throw std::runtime_error("Cannot read " + what + ": " + libzip().strerror(archive));
  std::array<char, kChunk> chunk;
  std::uint64_t done = 0;
  while (true) {
    const zip_int64_t got = libzip().fread(file.get(), chunk.data(), chunk.size());
    if (got < 0) throw std::runtime_error("Cannot read " + what + ": " + libzip().file_strerror(file.get()));
    if (got == 0) break;
    done += static_cast<std::uint64_t>(got);
    // Tested before the chunk reaches the sink, so surplus bytes are neither stored nor written.
    // For an entry that declares 10 bytes, the chunk that takes done to 12 is dropped whole.
    if (done > stat.size || done > limits.maxEntryBytes || spent + done > limits.maxTotalBytes) {
      throw std::runtime_error("Refused " + what + ": it unpacks to more than it declares or is allowed");
    }
    sink(chunk.data(), static_cast<std::size_t>(got));
  }
  // The loop catches only an excess; this catches an entry that ends early.
  if (done != stat.size) {
    throw std::runtime_error("Cannot read " + what + ": " + std::to_string(done) + " of " +
                             std::to_string(stat.size) + " bytes");
  }
  return done;
}

std::vector<ZipArchive::Entry> readEvery(zip_t* archive, const ZipArchive::Limits& limits) {
  const std::vector<std::string> names = checkedNames(archive, limits);
  std::vector<ZipArchive::Entry> entries;
  std::uint64_t spent = 0;
  // Names stand in archive order, one per entry, so the position in the list is also the libzip
  // index.
  for (std::size_t i = 0; i < names.size(); ++i) {
    ZipArchive::Entry entry{names[i], {}};
    // The running sum makes the total limit hold for the real sizes of the entries together, not
    // just the declared ones.
    spent += readEntry(archive, i, names[i], limits, spent,
                       [&entry](const char* data, std::size_t size) { entry.data.append(data, size); });
    entries.push_back(std::move(entry));
  }
  return entries;
}

/// A file written through a descriptor, removed again unless kept.
class PartFile {
 public:
  explicit PartFile(std::filesystem::path path) : path_(std::move(path)) {
    // O_TRUNC clears a part file left by an interrupted run, and O_CLOEXEC keeps the descriptor
    // out of programs started meanwhile.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) fail("Cannot write");
  }
  ~PartFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!kept_) {
      // The error_code form of remove does not throw on a file system error, which matters as this
      // destructor also runs while an exception unwinds.
      std::error_code ignored;
      std::filesystem::remove(path_, ignored);
    }
  }
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;

  void write(const char* data, std::size_t size) {
    while (size > 0) {
      // A write may take fewer bytes than asked, so the loop goes on from where it stopped. An
      // interrupted call is repeated, and a result of 0 counts as failure, or the loop could spin
      // forever.
      const ssize_t wrote = ::write(fd_, data, size);
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) fail("Cannot write");
      data += wrote;
      size -= static_cast<std::size_t>(wrote);
    }
  }
  /// Closes the file and renames it to `target`. No flush to the disk: a kill cannot tear the
  /// renamed file, and one torn by a power cut reads as broken and is installed again, while a
  /// flush would cost the first draw several times its own time.
  void keepAs(const std::filesystem::path& target) {
    const int closing = ::close(fd_);
    // Forgotten before the result is tested: the descriptor is not to be closed twice, since its
    // number may by then belong to another file.
    fd_ = -1;
    if (closing != 0) fail("Cannot write");
    if (std::rename(path_.c_str(), target.c_str()) != 0) fail("Cannot rename to " + target.string() + ":");
    // Set after the rename has succeeded, so a failed close or rename still leaves the part file
    // to the destructor for removal.
    kept_ = true;
  }

 private:
  // Reads errno, so it has to follow the failed call directly.
  [[noreturn]] void fail(const std::string& what) const {
    throw std::runtime_error(what + " " + path_.string() + ": " + std::strerror(errno));
  }
  std::filesystem::path path_;
  int fd_ = -1;
  bool kept_ = false;
};

}  // namespace

void ZipArchive::write(const std::filesystem::path& zip, const std::vector<Entry>& entries) {
  ZipHandle archive = openFile(zip, ZIP_CREATE | ZIP_TRUNCATE);
  for (const Entry& entry : entries) {
    // The source refers to the entry's own bytes without copying them.
    zip_source_t* source = libzip().source_buffer(archive.get(), entry.data.data(), entry.data.size(), 0);
    if (!source ||
        libzip().file_add(archive.get(), entry.name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
      // A source that was added belongs to the archive; one that was refused is still ours.
      if (source) libzip().source_free(source);
      throw std::runtime_error("Cannot add " + entry.name + " to " + zip.string() + ": " +
                               libzip().strerror(archive.get()));
    }
  }
  // The entries' data must live until the archive is written here.
  if (libzip().close(archive.get()) != 0) {
    // A failed close leaves the archive open, so its error can be read here and the handle
    // discards it afterwards.
    throw std::runtime_error("Cannot write the archive " + zip.string() + ": " + libzip().strerror(archive.get()));
  }
  // The successful close has already freed the archive; without the release the handle would
  // discard it a second time.
  archive.release();
}

std::vector<ZipArchive::Entry> ZipArchive::readAll(const std::filesystem::path& zip, const Limits& limits) {
  ZipHandle archive = openFile(zip, ZIP_RDONLY | ZIP_CHECKCONS);
  return readEvery(archive.get(), limits);
}

std::vector<ZipArchive::Entry> ZipArchive::readAllBytes(std::string_view bytes, const Limits& limits) {
  ZipHandle archive = openBytes(bytes);
  return readEvery(archive.get(), limits);
}

ZipArchive::Installed ZipArchive::installEntry(std::string_view bytes, const std::string& name,
                                               const std::filesystem::path& target, const Limits& limits) {
  ZipHandle archive = openBytes(bytes);
  const std::vector<std::string> names = checkedNames(archive.get(), limits);
  Installed installed;
  std::optional<std::size_t> wanted;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The first entry with the name wins; a later duplicate is listed as skipped, like the others.
    if (!wanted && names[i] == name) {
      wanted = i;
    } else {
      installed.skipped.push_back(names[i]);
    }
  }
  if (!wanted) throw std::runtime_error("The archive holds no entry \"" + name + "\"");
  std::filesystem::path part = target;
  // Appended to the full name, not swapped for the extension: "a.db" gives "a.db.part".
  part += ".part";
  PartFile out(part);
  installed.bytes = readEntry(archive.get(), *wanted, name, limits, 0,
                              [&out](const char* data, std::size_t size) { out.write(data, size); });
  // Reached once readEntry has matched the full size; an earlier throw destroys the PartFile,
  // which removes the part and leaves the target as it was.
  out.keepAs(target);
  return installed;
}
