/*
 * Compares a library's data resources with the digest stored among them. LibraryVerify groups the
 * resources by upper-cased name, decodes the one digest, then tests each entry from the cheapest
 * check to the dearest: presence, count, size, hash. Resources that no entry named are reported
 * last. A digest that is absent, repeated or unreadable ends the run early with DigestError set
 * and no findings.
 */
#include "tools/binary/LibraryVerify.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "tools/common/Utf8Text.h"

bool TLibraryVerifyResult::Matches() const {
  // The error is tested first because all_of is true for an empty list: a library without a digest
  // would otherwise count as matching. A single NotCovered finding also makes the result false.
  return DigestError.empty() &&
         std::all_of(Resources.begin(), Resources.end(),
                     [](const TResourceVerifyFinding& found) { return found.State == TResourceVerifyState::Matches; });
}

TLibraryVerifyResult LibraryVerify(const std::vector<TResourceData>& resources) {
  TLibraryVerifyResult result;
  // Each name upper-cased once, so that a digest of many entries over many resources costs the
  // sum of the two, not their product.
  std::unordered_map<std::string, std::vector<std::size_t>> byName;
  for (std::size_t index = 0; index < resources.size(); ++index)
    byName[AsciiUpperCase(resources[index].Name)].push_back(index);
  const auto digestNamed = byName.find(AsciiUpperCase(ResourceDigestName));
  std::vector<const TResourceData*> digests;
  if (digestNamed != byName.end())
    for (const std::size_t index : digestNamed->second) digests.push_back(&resources[index]);
  if (digests.empty()) {
    result.DigestError = "has no resource RESOURCEDIGEST: it was not packed with its digest";
    return result;
  }
  if (digests.size() > 1) {
    result.DigestError = "has the resource RESOURCEDIGEST " + std::to_string(digests.size()) + " times";
    return result;
  }
  std::string error;
  const std::optional<std::vector<TResourceDigestEntry>> entries = ResourceDigestRead(digests[0]->Bytes, error);
  if (!entries) {
    result.DigestError = "its resource RESOURCEDIGEST " + error;
    return result;
  }
  std::vector<bool> listed(resources.size(), false);
  // The digest resource counts as listed from the start, or the last loop would report it as
  // NotCovered.
  listed[digestNamed->second.front()] = true;
  // Hashed once each, however many entries of the digest name the same resource.
  std::vector<std::optional<TSha256Digest>> hashes(resources.size());
  const auto hashOf = [&](std::size_t index) {
    if (!hashes[index]) hashes[index] = Sha256Of(resources[index].Bytes);
    return *hashes[index];
  };
  for (const TResourceDigestEntry& entry : *entries) {
    TResourceVerifyFinding found{entry.Name, TResourceVerifyState::Matches, ""};
    // An lvalue of the same type as the stored lists, so that the reference below binds to either
    // without copying.
    static const std::vector<std::size_t> None;
    const auto named = byName.find(AsciiUpperCase(entry.Name));
    const std::vector<std::size_t>& matching = named == byName.end() ? None : named->second;
    // Marks every copy, so a name present three times gives one Repeated finding and no NotCovered
    // ones.
    for (const std::size_t index : matching) listed[index] = true;
    if (matching.empty()) {
      found.State = TResourceVerifyState::Missing;
      found.Text = "missing; the digest lists it with " + std::to_string(entry.Size) + " bytes";
    } else if (matching.size() > 1) {
      found.State = TResourceVerifyState::Repeated;
      found.Text = "present " + std::to_string(matching.size()) + " times; expected once";
    } else if (const TResourceData& resource = resources[matching[0]]; resource.Bytes.size() != entry.Size) {
      found.State = TResourceVerifyState::SizeDiffers;
      found.Text =
          "is " + std::to_string(resource.Bytes.size()) + " bytes; the digest says " + std::to_string(entry.Size);
    } else if (const TSha256Digest digest = hashOf(matching[0]); digest != entry.Sha256) {
      found.State = TResourceVerifyState::ContentDiffers;
      found.Text = "its bytes differ: SHA-256 " + Sha256Hex(digest) + "; the digest says " + Sha256Hex(entry.Sha256);
    }
    result.Resources.push_back(std::move(found));
  }
  // Walks by index to keep the order of the input, which the unordered map would lose.
  for (std::size_t index = 0; index < resources.size(); ++index) {
    if (listed[index]) continue;
    result.Resources.push_back({resources[index].Name, TResourceVerifyState::NotCovered,
                                "is not in the digest (" + std::to_string(resources[index].Bytes.size()) + " bytes)"});
  }
  return result;
}
