// Fuzz entries: one function per parser of outside input, feeding the bytes through the same
// calls the game makes and checking what must hold for any input. The libFuzzer targets call
// them, and so does the regression suite (tests/fuzz_regressions) on every input that once
// crashed. Each entry leaves no state behind for the next input.
//
//   fuzz::VersionFile(bytes);          // VersionInfo::Parse, the lookups, save and re-read
//   fuzz::Tables(bytes);               // XmlHelper::ParseDoc + RowsOf for every table class
//   fuzz::StoredPlayData(bytes);       // "LocalData" in prefs.json -> StorageManager::Init
//   fuzz::WindowTemplate(bytes);       // Template::Parse, instantiate, two frames, destroy
//   fuzz::BundleBytes(bytes);          // AssetBundle::LoadFromMemory, then every asset
//   fuzz::BundleMembers(bytes);        // the members below zipped, then as BundleBytes
//   fuzz::InputScript(bytes);          // ParseScript whole and ParseScriptLine line by line agree
//   fuzz::PrefsFile(bytes);            // prefs.json as it lies on disk -> Prefs::Open, save, reopen
//   fuzz::SwapJournal(bytes);          // SwapJournal::Parse: only safe names, a version file that reads back
//
// BundleMembers input: see BundleMembersText.h. A broken invariant aborts (fuzz::Fail).
#pragma once

#include <cstdint>
#include <span>

namespace fuzz {

using Bytes = std::span<const std::uint8_t>;

void VersionFile(Bytes input);
void Tables(Bytes input);
void StoredPlayData(Bytes input);
void WindowTemplate(Bytes input);
void BundleBytes(Bytes input);
void BundleMembers(Bytes input);
void InputScript(Bytes input);
void PrefsFile(Bytes input);
void SwapJournal(Bytes input);

}  // namespace fuzz
