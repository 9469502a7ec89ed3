// The string catalogue for hosts: every string of the reference with its identifier, text point
// and English text, as one table and one name per string, in C (lclib_strings.h) or Pascal
// (lclib_strings.pas).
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
// The file needs no code to run before a host uses it: the strings are one constant table of plain
// pointers, which the compilers lay out as data, and a name is a macro for its entry (C) or an
// index whose type helper reads the entry's fields (Pascal). Its size grows with the texts alone.
std::string StringCatalogueWrite(const std::vector<TLocaleStringData>& strings, TCatalogueLanguage language);
