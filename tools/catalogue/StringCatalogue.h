// The string catalogue for hosts: one named constant per string of the reference, with its
// identifier and text point, in C (lclib_strings.h) or Pascal (lclib_strings.pas).
#pragma once

#include <string>
#include <vector>

#include "string_store/LocaleAxisSingleClassHeaders.h"

enum class TCatalogueLanguage { C, Pascal };

// The constant's name, from the text point alone: "LclibString_" and each " - " part of the text
// point in title-case words without spaces or punctuation, the parts joined by "_":
// "About - OK button" gives "LclibString_About_OkButton". The same text point always gives the
// same name, in any letter case.
std::string StringCatalogueName(const std::u16string& textPoint);

// The whole file. Names that two text points share (they differ only in punctuation) get "_"
// and the identifier appended, each of them, so that no name depends on the order of the source.
std::string StringCatalogueWrite(const std::vector<TLocaleStringData>& strings, TCatalogueLanguage language);
