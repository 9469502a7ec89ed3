// A library file's data resources against the digest that the packer embedded beside them.
#pragma once

#include <string>
#include <vector>

#include "tools/binary/ResourceDigest.h"

enum class TResourceVerifyState {
  Matches,
  Missing,         // the digest lists it, the file lacks it
  SizeDiffers,     // its size is not the digest's
  ContentDiffers,  // its size is, its SHA-256 is not
  NotCovered,      // a data resource that the digest does not list
  Repeated         // present more than once (in several languages), so that a reader may take either
};

struct TResourceVerifyFinding {
  std::string Name;
  TResourceVerifyState State = TResourceVerifyState::Matches;
  std::string Text;  // what differs, in words; empty when it matches
};

struct TLibraryVerifyResult {
  // Empty when the digest was found and whole; else why not, and the resources were not compared.
  std::string DigestError;
  std::vector<TResourceVerifyFinding> Resources;  // the digest's entries in its order, then the others

  bool Matches() const;
};

// Names are compared without regard to ASCII letter case, as Windows finds resources.
TLibraryVerifyResult LibraryVerify(const std::vector<TResourceData>& resources);
