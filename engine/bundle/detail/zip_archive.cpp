// libzip behind ZipReader and WriteZip: sources over memory, never files, so nothing here
// touches the disk.
#include "engine/bundle/detail/zip_archive.h"

#include <zip.h>

#include <ctime>

namespace engine::detail {
namespace {

// libzip turns an entry's time_t into DOS time through localtime(), so the stamp is made from a
// local calendar time: every time zone then writes the same 2020-01-01 00:00.
time_t FixedEntryTime() {
  std::tm tm{};
  // tm_year counts from 1900, so 120 is 2020, and tm_mon counts from 0.
  tm.tm_year = 120;
  tm.tm_mon = 0;
  tm.tm_mday = 1;
  // A negative value lets mktime work out whether daylight saving applies; a fixed choice could
  // shift the hour in some zones.
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

}  // namespace

// Owns the open archive. Discarding closes it without writing anything back.
struct ZipReader::Impl {
  zip_t* archive = nullptr;
  ~Impl() {
    if (archive) zip_discard(archive);
  }
};

// Opens the archive over the caller's bytes and copies the directory's names and sizes into
// entries_, in libzip's order, so that a position in Entries() is also the index Read passes to
// libzip.
Result<std::unique_ptr<ZipReader>> ZipReader::Open(ByteView bytes) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 tells libzip not to free the buffer, which stays the caller's.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source) {
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return Error{"not a zip archive: " + text};
  }
  // ZIP_CHECKCONS adds consistency checks and fails the open when they do not hold. On success the
  // archive takes over the source; on failure it is still ours, hence the zip_source_free below.
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!archive) {
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    zip_source_free(source);
    return Error{"not a zip archive: " + text};
  }
  zip_error_fini(&error);
  std::unique_ptr<ZipReader> reader(new ZipReader());
  reader->impl_ = std::make_unique<Impl>();
  // Handed over before the loop, so an early return there also closes the archive.
  reader->impl_->archive = archive;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    // libzip marks in valid which fields it filled in; an entry lacking its name or either size
    // makes the whole open fail.
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
        !(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_SIZE))
      return Error{"entry " + std::to_string(i) + " cannot be read: " + zip_strerror(archive)};
    reader->entries_.push_back({st.name, st.size, st.comp_size});
  }
  return reader;
}

// Defined here because destroying impl_ needs the complete Impl.
ZipReader::~ZipReader() = default;

// Inflates into a buffer of exactly the declared size, then probes for the end. The size is
// allocated up front with no cap applied here, so a caller with limits compares Entries() with
// them first.
Result<Bytes> ZipReader::Read(std::size_t index) const {
  if (index >= entries_.size()) return Error{"no such entry"};
  const auto& info = entries_[index];
  zip_file_t* file = zip_fopen_index(impl_->archive, index, 0);
  if (!file) return Error{"entry '" + info.name + "' cannot be opened: " + zip_strerror(impl_->archive)};
  Bytes out(static_cast<std::size_t>(info.size));
  std::size_t got = 0;
  while (got < out.size()) {
    zip_int64_t n = zip_fread(file, out.data() + got, out.size() - got);
    if (n < 0) {
      std::string text = zip_file_strerror(file);
      zip_fclose(file);
      return Error{"entry '" + info.name + "' is damaged: " + text};
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  // One more read lets libzip reach the end of the stream, where it checks the CRC.
  std::uint8_t extra;
  zip_int64_t tail = zip_fread(file, &extra, 1);
  // The text is taken before zip_fclose, which frees the file it comes from.
  std::string text = tail < 0 ? zip_file_strerror(file) : "";
  int closed = zip_fclose(file);
  // Each test catches a different case: too few bytes, a tail of 1 when the entry holds more than
  // declared, a negative tail for a read or CRC error, and a failed close.
  if (got != out.size() || tail != 0 || closed != 0)
    return Error{"entry '" + info.name + "' is damaged" + (text.empty() ? std::string() : ": " + text)};
  return out;
}

Result<Bytes> WriteZip(const std::vector<ZipEntry>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!target) {
    zip_error_fini(&error);
    return Error{"cannot make an archive in memory"};
  }
  // A second reference: the archive consumes one when it closes, and ours keeps the finished
  // buffer alive to be read back.
  zip_source_keep(target);
  zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
  zip_error_fini(&error);
  if (!archive) {
    // No archive took over the source, so both references are released here.
    zip_source_free(target);
    zip_source_free(target);
    return Error{"cannot make an archive in memory"};
  }
  const time_t stamp = FixedEntryTime();
  auto fail = [&](const std::string& what) -> Result<Bytes> {
    // The message is copied before the discard frees the archive that holds it.
    std::string text = what + ": " + zip_strerror(archive);
    zip_discard(archive);
    zip_source_free(target);
    return Error{text};
  };
  for (const auto& entry : entries) {
    // The bytes are not copied, and libzip compresses them only in zip_close, so entries must stay
    // unchanged until then.
    zip_source_t* data = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
    if (!data) return fail("entry '" + entry.name + "'");
    zip_int64_t index = zip_file_add(archive, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8);
    // A failed add leaves the data source with us; a successful one gives it to the archive.
    if (index < 0) {
      zip_source_free(data);
      return fail("entry '" + entry.name + "'");
    }
    auto i = static_cast<zip_uint64_t>(index);
    // The Unix mode sits in the upper 16 bits of the attributes: 0100644 is a regular file,
    // writable by its owner and readable by everyone.
    if (zip_set_file_compression(archive, i, ZIP_CM_DEFLATE, 9) != 0 || zip_file_set_mtime(archive, i, stamp, 0) != 0 ||
        zip_file_set_external_attributes(archive, i, 0, ZIP_OPSYS_UNIX, 0100644u << 16) != 0)
      return fail("entry '" + entry.name + "'");
  }
  // The archive is built here. A failed close leaves it open, so fail can still discard it.
  if (zip_close(archive) != 0) return fail("writing the archive");
  Bytes out;
  if (zip_source_open(target) == 0) {
    // The size is the position at the end of the buffer; the source is then rewound for the read.
    zip_source_seek(target, 0, SEEK_END);
    zip_int64_t size = zip_source_tell(target);
    zip_source_seek(target, 0, SEEK_SET);
    if (size > 0) {
      out.resize(static_cast<std::size_t>(size));
      zip_int64_t n = zip_source_read(target, out.data(), out.size());
      // A short read empties out, so it ends in the same error as a source that would not open.
      if (n != size) out.clear();
    }
    zip_source_close(target);
  }
  zip_source_free(target);
  if (out.empty()) return Error{"the archive could not be read back"};
  return out;
}

}  // namespace engine::detail
