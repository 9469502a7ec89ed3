// The six exports of protocol version 2, as a host declares them.
#pragma once

#include <cstdint>

#define LOCALE_DLL_CALL __attribute__((stdcall))
#define LOCALE_DLL_EXPORT extern "C" __attribute__((visibility("default")))

LOCALE_DLL_EXPORT std::int32_t LOCALE_DLL_CALL LocaleDLLProtocolVersionGet();
LOCALE_DLL_EXPORT std::int32_t LOCALE_DLL_CALL LocaleDLLInitialize();
LOCALE_DLL_EXPORT std::int32_t LOCALE_DLL_CALL LocaleDLLUnInitialize();

// Every argument of a query is passed by address: the mode, the cell that holds the record's
// address, the record's size and the error code.
LOCALE_DLL_EXPORT std::int32_t LOCALE_DLL_CALL LocaleDLLInfoGet(const std::uint32_t* Mode,
                                                                const std::uint32_t* RecordAddress,
                                                                const std::uint32_t* RecordSize,
                                                                std::uint32_t* ErrorCode);
LOCALE_DLL_EXPORT std::int32_t LOCALE_DLL_CALL LocaleInfoGet(const std::uint32_t* Mode,
                                                             const std::uint32_t* RecordAddress,
                                                             const std::uint32_t* RecordSize, std::uint32_t* ErrorCode);
LOCALE_DLL_EXPORT std::int32_t LOCALE_DLL_CALL LocaleDataGet(const std::uint32_t* Mode,
                                                             const std::uint32_t* RecordAddress,
                                                             const std::uint32_t* RecordSize, std::uint32_t* ErrorCode);

// Function types through which a host calls them after looking them up by name.
using TLocaleDLLLifecycleFunction = std::int32_t(LOCALE_DLL_CALL*)();
using TLocaleDLLQueryFunction = std::int32_t(LOCALE_DLL_CALL*)(const std::uint32_t* Mode,
                                                               const std::uint32_t* RecordAddress,
                                                               const std::uint32_t* RecordSize,
                                                               std::uint32_t* ErrorCode);
