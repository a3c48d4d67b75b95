// jkrp.dll through the Windows loader, beside the simulated client DLLs: its imports, its
// DllMain and its exports. The simulator's call log shows what DllMain did.
//
// Where Wine and Windows could differ: both search the program's folder first for a DLL named
// without a path, and unload a DLL when its last reference goes; Windows may also find a client
// DLL in a folder of PATH or the system folders when the program's lacks it, and keeps a DLL
// that something pinned (GET_MODULE_HANDLE_EX_FLAG_PIN) loaded after FreeLibrary. Both deliver
// thread notifications under the loader lock; the order in which the DLLs of one process see
// them is promised by neither.
#include <windows.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "check.h"
#include "dir_iterators.h"
#include "loader.h"
#include "natives_list.h"
#include "zpsim.h"

namespace {

size_t count(const std::vector<std::string>& names, const char* name) {
    return static_cast<size_t>(std::count(names.begin(), names.end(), name));
}

std::wstring folderOf(HMODULE module) {
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(module, path, MAX_PATH);
    std::wstring whole(path, n);
    return whole.substr(0, whole.find_last_of(L"\\/"));
}

// The names of the export table of a loaded module.
std::vector<std::string> exportNames(HMODULE module) {
    const auto* base = reinterpret_cast<const uint8_t*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& entry = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    std::vector<std::string> names;
    if (entry.VirtualAddress == 0) return names;
    const auto* table = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + entry.VirtualAddress);
    const auto* rvas = reinterpret_cast<const DWORD*>(base + table->AddressOfNames);
    for (DWORD i = 0; i < table->NumberOfNames; ++i) names.emplace_back(reinterpret_cast<const char*>(base + rvas[i]));
    return names;
}

DWORD WINAPI sevenAndOut(LPVOID) { return 7; }

const wchar_t* const kClientDlls[] = {L"ZPSVC32.dll", L"ZPCONN32.dll", L"ZPDIR32.dll", L"ZPTEXT32.dll"};

}  // namespace

// Load, threads, unload, load again: attach starts the client once, the threads' notifications
// call nothing, detach terminates it once and lets go of every client DLL jkrp.dll loaded.
WINE_TEST(Loader_JkrpDllAttachThreadsDetach) {
    zpsim::setRecording(true);
    zpsim::reset();
    HMODULE self = GetModuleHandleW(nullptr);
    CHECK(GetModuleHandleW(L"jkrp.dll") == nullptr);
    CHECK(GetModuleHandleW(L"ZPSVC32.dll") == nullptr);  // the program itself imports ZPTEXT32 alone
    HMODULE jkrp = LoadLibraryW(L"jkrp.dll");
    if (jkrp == nullptr) {
        wine::fail(__FILE__, __LINE__, "LoadLibrary(jkrp.dll): error " + std::to_string(GetLastError()));
        return;
    }
    CHECK(folderOf(jkrp) == folderOf(self));
    for (const wchar_t* dll : kClientDlls) {  // every import bound, to the simulated DLL beside it
        HMODULE client = GetModuleHandleW(dll);
        CHECK(client != nullptr);
        if (client != nullptr) CHECK(folderOf(client) == folderOf(self));
    }
    std::vector<std::string> attached = zpsim::callNames();
    CHECK_EQ(count(attached, "ZPInitialize"), 1u);
    CHECK_EQ(count(attached, "ZPTerminate"), 0u);
    CHECK(count(attached, "ZPUSStandardUnicodeInit") + count(attached, "ZPTextInitTables") >= 1);

    // Thread attach and detach reach DllMain for each thread (nothing disables them): neither
    // calls the client, and neither ends the process's attachment.
    for (int round = 0; round < 3; ++round) {
        std::thread([] {}).join();
        HANDLE thread = CreateThread(nullptr, 0, sevenAndOut, nullptr, 0, nullptr);
        CHECK(thread != nullptr);
        CHECK_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
        DWORD code = 0;
        CHECK(GetExitCodeThread(thread, &code));
        CHECK_EQ(code, 7u);
        CloseHandle(thread);
    }
    CHECK(zpsim::callNames() == attached);

    CHECK(FreeLibrary(jkrp));
    std::vector<std::string> detached = zpsim::callNames();
    CHECK(GetModuleHandleW(L"jkrp.dll") == nullptr);
    CHECK_EQ(count(detached, "ZPTerminate"), 1u);
    CHECK_EQ(count(detached, "ZPInitialize"), 1u);
    // Released: the import references and the one the optional iterator functions were bound by.
    for (const wchar_t* dll : {L"ZPSVC32.dll", L"ZPCONN32.dll", L"ZPDIR32.dll"})
        CHECK(GetModuleHandleW(dll) == nullptr);

    jkrp = LoadLibraryW(L"jkrp.dll");
    CHECK(jkrp != nullptr);
    CHECK_EQ(count(zpsim::callNames(), "ZPInitialize"), 2u);
    if (jkrp != nullptr) CHECK(FreeLibrary(jkrp));
    CHECK_EQ(count(zpsim::callNames(), "ZPTerminate"), 2u);
    zpsim::setRecording(false);
    zpsim::reset();
}

// Every native of the Java classes by its undecorated JNI name, and nothing else exported.
WINE_TEST(Loader_EveryNativeByName) {
    HMODULE jkrp = LoadLibraryW(L"jkrp.dll");
    CHECK(jkrp != nullptr);
    if (jkrp == nullptr) return;
    std::vector<std::string> missing;
    for (const char* name : kNativeExportNames)
        if (GetProcAddress(jkrp, name) == nullptr) missing.emplace_back(name);
    for (const auto& name : missing) wine::fail(__FILE__, __LINE__, "not found by GetProcAddress: " + name);
    std::vector<std::string> exported = exportNames(jkrp);
    CHECK_EQ(exported.size(), std::size(kNativeExportNames));
    std::vector<std::string> expected(std::begin(kNativeExportNames), std::end(kNativeExportNames));
    std::sort(expected.begin(), expected.end());
    std::sort(exported.begin(), exported.end());
    CHECK(exported == expected);
    // The stdcall decoration the compiler gives the natives is not exported.
    std::string decorated = std::string("_") + kNativeExportNames[0] + "@8";
    CHECK(GetProcAddress(jkrp, decorated.c_str()) == nullptr);
    CHECK(FreeLibrary(jkrp));
}

// The platform loader finds the sixteen iterator functions in one folder's ZPDIR32.dll and none
// of them in the other's, while the imported functions are there in both.
WINE_TEST(Loader_OptionalIteratorFunctions) {
    void* dir = jkrp::platform::loadLibrary("ZPDIR32.DLL");
    CHECK(dir != nullptr);
    if (dir == nullptr) return;
    size_t found = 0;
    for (const char* name : ZP_DS_ITERATOR_FUNCTION_NAMES) found += jkrp::platform::findFunction(dir, name) != nullptr;
    CHECK_EQ(found, wine::iteratorsPresent() ? 16u : 0u);
    CHECK(jkrp::platform::findFunction(dir, "ZPDSCreateContextHandle") != nullptr);
    CHECK(jkrp::platform::findFunction(dir, "_ZPDSItrCount@20") == nullptr);
    CHECK(jkrp::platform::findFunction(dir, "ZPNoSuchFunction") == nullptr);
    jkrp::platform::releaseLibrary(dir);
    CHECK(GetModuleHandleW(L"ZPDIR32.dll") == nullptr);
    CHECK(jkrp::platform::loadLibrary("ZPNOSUCH.DLL") == nullptr);

    // jkrp.dll attaches with either ZPDIR32.dll: the iterator functions are never imported.
    zpsim::setRecording(true);
    zpsim::reset();
    HMODULE jkrp = LoadLibraryW(L"jkrp.dll");
    CHECK(jkrp != nullptr);
    CHECK_EQ(count(zpsim::callNames(), "ZPInitialize"), 1u);
    if (jkrp != nullptr) CHECK(FreeLibrary(jkrp));
    zpsim::setRecording(false);
    zpsim::reset();
}
