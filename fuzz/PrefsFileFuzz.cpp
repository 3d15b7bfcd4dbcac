// A preferences file from anywhere: the store reads it, adds to the money and saves. The
// file written is always a JSON object; every key the game did not touch is kept exactly as
// it was read; the money lands in range.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"

namespace {

std::string scratch() {
  // A memory file system where there is one: every save flushes the file to disk.
  const char* dir = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  return std::string(dir) + "/hillrush-fuzz-prefs-" + std::to_string(::getpid()) + ".json";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string file = scratch();
  using nlohmann::json;
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const char* suffix : {"", ".corrupt", ".corrupt.1"}) ::unlink((file + suffix).c_str());
  std::ofstream(file, std::ios::binary) << text;

  // Read as the store reads it: the same depth limit, so both agree on what is corrupt.
  json before;
  std::string error;
  const bool object = hr::ParseJsonText(text, 16, before, error) && before.is_object();

  hr::LogCapture quiet;
  hr::PrefsStore store(file);
  store.setRule("AllMoney", {0, INT32_MAX, true});
  const int money = store.GetInt("AllMoney");
  (void)store.GetFloat("AllMoney");
  (void)store.GetString("Sound");
  store.SetInt("AllMoney", money == INT32_MAX ? money - 1 : money + 1);  // always a change to write
  if (!store.Save()) std::abort();

  std::ifstream in(file);
  json after = json::parse(in);  // throws (and so fails) unless the file is JSON
  if (!after.is_object()) std::abort();
  const json& m = after["AllMoney"];
  if (!m.is_number_integer() || m.get<int64_t>() < 0 || m.get<int64_t>() > INT32_MAX) std::abort();
  if (object) {
    before["AllMoney"] = m;
    if (before != after) std::abort();
  }
  return 0;
}
