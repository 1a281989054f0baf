#include "questions/ZipArchive.h"

#include <zip.h>

#include <fstream>
#include <memory>
#include <stdexcept>

namespace {

struct ZipCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

ZipHandle openArchive(const std::filesystem::path& zip, int flags) {
  int code = 0;
  zip_t* archive = zip_open(zip.c_str(), flags, &code);
  if (!archive) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const std::string message = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw std::runtime_error("Cannot open the archive " + zip.string() + ": " + message);
  }
  return ZipHandle(archive);
}

std::string readEntry(zip_t* archive, zip_uint64_t index, const std::string& name) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
    throw std::runtime_error("Cannot read the archive entry " + name + ": " + zip_strerror(archive));
  }
  std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(archive, index, 0), &zip_fclose);
  if (!file) throw std::runtime_error("Cannot read the archive entry " + name + ": " + zip_strerror(archive));
  std::string data(static_cast<std::size_t>(stat.size), '\0');
  zip_uint64_t done = 0;
  while (done < stat.size) {
    const zip_int64_t got = zip_fread(file.get(), data.data() + done, stat.size - done);
    if (got <= 0) throw std::runtime_error("Cannot read the archive entry " + name + ": " + zip_file_strerror(file.get()));
    done += static_cast<zip_uint64_t>(got);
  }
  return data;
}

}  // namespace

void ZipArchive::write(const std::filesystem::path& zip, const std::vector<Entry>& entries) {
  ZipHandle archive = openArchive(zip, ZIP_CREATE | ZIP_TRUNCATE);
  for (const Entry& entry : entries) {
    zip_source_t* source = zip_source_buffer(archive.get(), entry.data.data(), entry.data.size(), 0);
    if (!source || zip_file_add(archive.get(), entry.name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
      if (source) zip_source_free(source);
      throw std::runtime_error("Cannot add " + entry.name + " to " + zip.string() + ": " + zip_strerror(archive.get()));
    }
  }
  // The entries' data must live until the archive is written here.
  if (zip_close(archive.get()) != 0) {
    throw std::runtime_error("Cannot write the archive " + zip.string() + ": " + zip_strerror(archive.get()));
  }
  archive.release();
}

std::vector<ZipArchive::Entry> ZipArchive::readAll(const std::filesystem::path& zip) {
  ZipHandle archive = openArchive(zip, ZIP_RDONLY | ZIP_CHECKCONS);
  std::vector<Entry> entries;
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    const char* name = zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS);
    if (!name) throw std::runtime_error("Cannot read the archive " + zip.string() + ": " + zip_strerror(archive.get()));
    entries.push_back({name, readEntry(archive.get(), index, name)});
  }
  return entries;
}

bool ZipArchive::isSafeEntryName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find("..") == std::string::npos && name.find(':') == std::string::npos;
}

void ZipArchive::extractTo(const std::filesystem::path& zip, const std::filesystem::path& folder) {
  ZipHandle archive = openArchive(zip, ZIP_RDONLY | ZIP_CHECKCONS);
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  std::vector<std::string> names;
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    if (!name) throw std::runtime_error("Cannot read the archive " + zip.string() + ": " + zip_strerror(archive.get()));
    if (!isSafeEntryName(name)) {
      throw std::runtime_error("Refused the archive " + zip.string() + ": unsafe entry name \"" + name + "\"");
    }
    names.emplace_back(name);
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string data = readEntry(archive.get(), i, names[i]);
    const std::filesystem::path target = folder / names[i];
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    out.close();
    if (!out) throw std::runtime_error("Cannot write " + target.string());
  }
}
