#pragma once
#include <string>

namespace hr {
class Engine;
}

// The game's data assets and the track packs, set up once a run before the first scene:
// the version ("BundleInfo"), the download configuration ("AssetBundleConfig": the shipped
// data/AssetBundleConfig.json under the player's own copy in the config folder), each
// built-in level as "Data/NAME" (read when first asked for), the decoding of a pack's
// levels, and the pack kept from an earlier download, checked again and registered as
// "data". Nothing here touches the network. A pack that fails any check is one warning.
void RegisterTrackAssets(hr::Engine& engine);

// Whether the pack kept on this machine has track `name` and it validates: false with `why`
// (no pack kept, a damaged one, no such track: its tracks named) when not. No engine needed.
bool CheckKeptPackTrack(const std::string& name, std::string& why);

// The shipped configuration file, found as the levels are.
std::string ShippedBundleConfigPath();

// The asset path of a pack's level entry "levels/NAME.json": its track id NAME, or empty
// for any other entry.
std::string PackTrackId(const std::string& entryName);
