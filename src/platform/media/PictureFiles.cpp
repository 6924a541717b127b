/*
 * Finds pictures by file extension alone and loads them whole; the contents are not checked to be
 * an image. Failures to open a folder or file come back as an empty result.
 */
#include "platform/media/PictureFiles.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <system_error>

namespace orvo::platform::media {

namespace fs = std::filesystem;

bool PictureFiles::isPictureName(const fs::path& name) {
  std::string ext = name.extension().string();
  // The unsigned char matters: tolower is undefined for negative values other than EOF.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

std::vector<fs::path> PictureFiles::list(const fs::path& folder) {
  std::vector<fs::path> out;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return out;
  for (const fs::directory_entry& e : it) {
    std::error_code typeError;
    if (!e.is_regular_file(typeError) || !isPictureName(e.path())) continue;
    out.push_back(e.path());
  }
  // Directory order is unspecified, so sorting before the cut makes the cap keep the first names.
  std::sort(out.begin(), out.end());
  if (out.size() > kMaxListed) out.resize(kMaxListed);
  return out;
}

std::optional<std::vector<uint8_t>> PictureFiles::read(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  const auto size = fs::file_size(file, ec);
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (ec || size == 0 || size > kMaxBytes) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A file that shrank after its size was taken gives a short read, which is refused rather than
  // padded with zeros.
  if (in.gcount() != static_cast<std::streamsize>(bytes.size())) return std::nullopt;
  return bytes;
}

}  // namespace orvo::platform::media
