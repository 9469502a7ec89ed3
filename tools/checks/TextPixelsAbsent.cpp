// The Windows lctool: HarfBuzz and FreeType are built for the Linux build machine only.
#include "tools/checks/TextPixels.h"

std::shared_ptr<const TTextPixels> TextPixelsOpen(const TUiFont&, std::string& fault) {
  fault = "this lctool measures no pixels (it is built without HarfBuzz; the Linux lctool measures them)";
  return nullptr;
}
