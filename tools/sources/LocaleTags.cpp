#include "tools/sources/LocaleTags.h"

#include <utility>

namespace {

// The languages that the host kit knows, made from CLDR with the kit's own tables.
const std::pair<std::uint32_t, const char*> LocaleTags[] = {
#include "tools/sources/LocaleTagTable.inc"
};

}  // namespace

// The whole identifier must match, region included: 0x0804 gives "zh-CN", but 0x0C04, which has no
// row, gives an empty string even though other Chinese rows exist. Callers must therefore be ready
// for an empty tag. A new language needs only a new row, in whatever position.
std::string LocaleTagOf(std::uint32_t localeID) {
  for (const auto& [identifier, tag] : LocaleTags)
    if (identifier == localeID) return tag;
  return "";
}
