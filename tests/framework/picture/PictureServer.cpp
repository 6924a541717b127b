#include "PictureServer.h"

#include <optional>

#include "server/db/Database.h"
#include "server/files/FileStore.h"

PictureServer::PictureServer() : InProcessServer({"picture", kToken, {}}) {
  installSettings(appArguments());
  useAppData();
}

int64_t PictureServer::storeFile(const std::vector<uint8_t>& bytes, const std::string& ext) {
  int64_t id = 0;
  server().database().transaction([&](orvo::server::db::Connection& c) {
    id = server().files().store(c, bytes, ext, "image/png", std::nullopt);
  });
  return id;
}
