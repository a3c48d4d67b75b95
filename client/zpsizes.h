// The capacities of the client's names and text buffers: what a caller gives the client and what
// the client writes at the most, with the terminator. One name each, for the declarations, the
// bridge and the simulated client alike, so that changing one changes every user.
#pragma once

#include <cstddef>

// Local text, in bytes.
inline constexpr size_t ZP_BINDERY_NAME_SIZE = 49;        // bindery and server names: 48 bytes
inline constexpr size_t ZP_BINDERY_PASSWORD_SIZE = 129;   // bindery object and file-server passwords
inline constexpr size_t ZP_CONN_INFO_TEXT_SIZE = 49;      // connection information of the text types
inline constexpr size_t ZP_NAME_CONTEXT_SIZE = 257;       // the default name context
inline constexpr size_t ZP_TREE_NAME_SIZE = 33;           // a tree name given to the client
inline constexpr size_t ZP_TREE_NAME_REPLY_SIZE = 516;    // the buffer the client writes a tree name into
inline constexpr size_t ZP_VOLUME_NAME_SIZE = 17;         // volume names: 16 bytes
inline constexpr size_t ZP_PATH_SIZE = 257;               // paths, and the path helpers' outputs
inline constexpr size_t ZP_SCAN_PATH_SIZE = 260;          // scan patterns and paths from the client
inline constexpr size_t ZP_EA_NAME_SIZE = 260;            // extended-attribute names
inline constexpr size_t ZP_EXTENSION_NAME_SIZE = 33;      // server extension names
inline constexpr size_t ZP_SEMAPHORE_NAME_SIZE = 128;     // semaphore names
inline constexpr size_t ZP_MODULE_TEXT_SIZE = 483;        // module load and unload texts
inline constexpr size_t ZP_QUEUE_PATH_SIZE = 255;         // the path of a new queue
inline constexpr size_t ZP_JOB_DESCRIPTION_SIZE = 50;     // a queue job's description, not terminated when full
inline constexpr size_t ZP_DS_PASSWORD_SIZE = 515;        // directory passwords

// Directory names, in 16-bit units.
inline constexpr size_t ZP_DS_NAME_UNITS = 257;           // object, server, partition and base names
inline constexpr size_t ZP_DS_SCHEMA_NAME_UNITS = 33;     // schema attribute, class and syntax names
inline constexpr size_t ZP_DS_RELATIVE_NAME_UNITS = 129;  // relative names
inline constexpr size_t ZP_DS_SECOND_NAME_UNITS = 101;    // the second name of a search iterator
inline constexpr size_t ZP_DS_LONG_NAME_UNITS = 514;      // the long object names of mapping and modifying
inline constexpr size_t ZP_DS_CONTEXT_VALUE_UNITS = 514;  // the string values of directory context keys
