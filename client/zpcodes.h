// Completion codes of the client libraries that the bridge and its stand-in name.
#pragma once

#include "zpdefs.h"

// Returned by every function of the simulated client whose family has no simulation yet.
// Never 0, and outside every range the real libraries use.
inline constexpr ZPRESULT ZP_ERR_NOT_SIMULATED = -31999;  // the simulated client has no world behaviour for the function
inline constexpr ZPRESULT ZP_ERR_CLIENT_TERMINATED = -31998;  // the simulated client was terminated: a call after ZPTerminate and before the next ZPInitialize
inline constexpr ZPRESULT ZP_ERR_BAD_WORLD_FILE = -31997;  // ZPInitialize of the simulated client: the world file ZPSIM_WORLD_FILE names could not be loaded
inline constexpr ZPRESULT ZP_ERR_OUT_OF_MEMORY = -31996;  // the simulated client could not allocate what the call needs; nothing was changed
inline constexpr ZPRESULT ZP_ERR_SIMULATOR_FAULT = -31995;  // the simulated client failed inside the call (its reason is written to standard error)

// Text conversion (ZPTEXT32).
inline constexpr ZPRESULT ZP_ERR_UNMAPPABLE_CHAR = -530;   // a character has no local form
inline constexpr ZPRESULT ZP_ERR_TEXT_INIT_FAILED = -531;  // tables could not be loaded
inline constexpr ZPRESULT ZP_ERR_STANDARD_UNICODE_ABSENT = -532; // no standard conversion service
inline constexpr ZPRESULT ZP_ERR_INVALID_LOCAL_TEXT = -533; // a local byte sequence is not valid

// Connections (ZPCONN32).
inline constexpr ZPRESULT ZP_ERR_NO_MORE_CONNECTIONS = 0x8866;   // scan exhausted
inline constexpr ZPRESULT ZP_ERR_TEXT_BAD_SIZE = -534;     // a destination without room
inline constexpr ZPRESULT ZP_ERR_TEXT_BAD_HANDLE = -535;   // not a conversion handle of these tables
