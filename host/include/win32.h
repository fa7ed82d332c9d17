// Stand-ins for the few Windows services the suite uses: registry reads,
// the message box and the shell's program start.
//
// The registry is a REGEDIT4 text file named by the environment variable
// CADHOST_REGISTRY. A message box is shown in the host's transcript and
// answered from the host's input when a host session runs, else on the
// terminal or standard input.
#pragma once

#include <cstdint>

#include "hosttypes.h"

typedef uint32_t DWORD;
typedef int32_t LONG;
typedef int BOOL;
typedef unsigned char BYTE;
typedef DWORD* LPDWORD;
typedef BYTE* LPBYTE;
typedef void* HWND;
typedef void* HINSTANCE;
struct hkey_t;
typedef hkey_t* HKEY;
typedef HKEY* PHKEY;
typedef DWORD REGSAM;

#define HKEY_CLASSES_ROOT ((HKEY)(uintptr_t)0x80000000u)
#define HKEY_CURRENT_USER ((HKEY)(uintptr_t)0x80000001u)
#define HKEY_LOCAL_MACHINE ((HKEY)(uintptr_t)0x80000002u)

enum : LONG {
  ERROR_SUCCESS = 0,
  ERROR_FILE_NOT_FOUND = 2,
  ERROR_ACCESS_DENIED = 5,
  ERROR_MORE_DATA = 234,
};
enum : DWORD { KEY_QUERY_VALUE = 0x0001, KEY_READ = 0x20019 };
enum : DWORD { REG_NONE = 0, REG_SZ = 1, REG_EXPAND_SZ = 2, REG_DWORD = 4 };

CADHOST_API LONG RegOpenKeyExA(HKEY key, const char* subkey, DWORD options, REGSAM sam,
                               PHKEY result);
CADHOST_API LONG RegOpenKeyExW(HKEY key, const wchar_t* subkey, DWORD options, REGSAM sam,
                               PHKEY result);
// A null name reads the key's default value. The size is in bytes, the
// terminator included; the wide form counts sizeof(wchar_t) bytes a unit.
CADHOST_API LONG RegQueryValueExA(HKEY key, const char* name, LPDWORD reserved, LPDWORD type,
                                  LPBYTE data, LPDWORD size);
CADHOST_API LONG RegQueryValueExW(HKEY key, const wchar_t* name, LPDWORD reserved,
                                  LPDWORD type, LPBYTE data, LPDWORD size);
CADHOST_API LONG RegCloseKey(HKEY key);
// The stand-in's own call, which Windows has no need of: why there is no
// registry to read (CADHOST_REGISTRY not set, its file not readable or not a
// REGEDIT4 file), or the empty text when there is one.
CADHOST_API std::string registry_unavailable();

enum : unsigned { MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_YESNO = 0x4 };
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };
CADHOST_API int MessageBoxA(HWND owner, const char* text, const char* caption, unsigned type);
CADHOST_API int MessageBoxW(HWND owner, const wchar_t* text, const wchar_t* caption,
                            unsigned type);

enum : int { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOW = 5 };
struct SHELLEXECUTEINFOA {
  DWORD cbSize;
  uint32_t fMask;
  HWND hwnd;
  const char* lpVerb;
  const char* lpFile;
  const char* lpParameters;
  const char* lpDirectory;
  int nShow;
  HINSTANCE hInstApp;
  void* lpIDList;
  const char* lpClass;
  HKEY hkeyClass;
  DWORD dwHotKey;
  void* hIcon;
  void* hProcess;
};
// Starts lpFile (quotes around it are removed) with lpParameters split as a
// command line; waits for nothing.
CADHOST_API BOOL ShellExecuteExA(SHELLEXECUTEINFOA* info);
