// The language tag of a Windows locale identifier, for the headers of PO and XLIFF files.
#pragma once

#include <cstdint>
#include <string>

// "zh-TW" for 0x0404; empty for an identifier that the table lacks.
std::string LocaleTagOf(std::uint32_t localeID);
