// What Explorer, the taskbar and the Details tab read from Veltrum.exe: the icon group with its
// five sizes, the version strings and the manifest, loaded back from the built executable.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "ui/win32/Utf16.h"
#include "ui/win32/WindowsHeaders.h"

namespace {

// The path macro is narrow text read as UTF-8. The wide form serves both the module load in SetUp
// and the version calls, which take a path instead of a module handle.
std::wstring ProgramPath() {
  return ui::win32::WideFromUtf8(VELTRUM_EXECUTABLE);
}

class Resources : public ::testing::Test {
 protected:
  void SetUp() override {
    // Loading as data maps the executable without running its code or resolving its imports, so
    // the handle is good for resource calls only.
    module = LoadLibraryExW(ProgramPath().c_str(), nullptr,
                            LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr) << "cannot load " << VELTRUM_EXECUTABLE;
  }
  void TearDown() override {
    // TearDown runs even after the assertion in SetUp has failed, so module may still be null
    // here.
    if (module != nullptr) FreeLibrary(module);
  }
  // The bytes of resource 1 of a type, or empty when it is missing.
  std::string Resource(LPCWSTR type) {
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), type);
    if (found == nullptr) return {};
    // LockResource yields a pointer into the mapped module, with nothing to unlock or free. The
    // bytes are copied out with an explicit length because icon data contains zero bytes.
    const auto* data = static_cast<const char*>(LockResource(LoadResource(module, found)));
    return std::string(data, SizeofResource(module, found));
  }

  HMODULE module = nullptr;
};

#pragma pack(push, 2)
// With packing of 2 an entry takes 14 bytes, as stored in the resource. Default alignment would
// pad it to 16, and every entry after the first would be read from the wrong place.
struct IconDirectoryEntry {  // an entry of an icon group resource
  BYTE width, height, colorCount, reserved;
  WORD planes, bitCount;
  DWORD bytesInRes;
  WORD id;
};
#pragma pack(pop)

TEST_F(Resources, TheIconGroupHoldsTheFiveSizesAndEachLoads) {
  const std::string group = Resource(MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
  // A header of three WORDs comes first, with the count in the third, at offset 4. The size is
  // asserted before that read.
  ASSERT_GE(group.size(), 6u);
  const auto count = *reinterpret_cast<const WORD*>(group.data() + 4);
  ASSERT_EQ(count, 5);
  // Five entries give 6 + 5 * 14 = 76 bytes. A mismatch stops the test before the loop could read
  // past the end of group.
  ASSERT_EQ(group.size(), 6 + count * sizeof(IconDirectoryEntry));
  std::vector<int> sizes;
  for (int i = 0; i < count; ++i) {
    const auto* entry = reinterpret_cast<const IconDirectoryEntry*>(group.data() + 6) + i;
    // The width is one byte and cannot hold 256, so the format stores 0 for it.
    sizes.push_back(entry->width == 0 ? 256 : entry->width);
    EXPECT_EQ(entry->bitCount, 32);
  }
  EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 256}));

  for (const int size : {16, 32, 48, 256}) {
    HICON icon = static_cast<HICON>(
        LoadImageW(module, MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    EXPECT_NE(icon, nullptr) << size;
    // The icon was loaded without LR_SHARED, so it belongs to the test.
    if (icon != nullptr) DestroyIcon(icon);
  }
}

TEST_F(Resources, TheVersionInformationNamesTheProgramAndItsVersion) {
  const std::wstring path = ProgramPath();
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
  ASSERT_GT(size, 0u);
  std::vector<char> info(size);
  ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, info.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  // VerQueryValueW hands back pointers into info, here and for the strings below, so info must
  // outlive them.
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  // The high word holds the major number and the low word the minor: 1.2 would be 0x00010002.
  EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), VELTRUM_VERSION_MAJOR);
  EXPECT_EQ(LOWORD(fixed->dwFileVersionMS), VELTRUM_VERSION_MINOR);
  EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

  const std::string version = VELTRUM_VERSION;
  const struct {
    const wchar_t* name;
    std::wstring value;
  } strings[] = {
      {L"FileDescription", L"Veltrum"},
      {L"ProductName", L"Veltrum"},
      {L"OriginalFilename", L"Veltrum.exe"},
      {L"FileVersion", std::wstring(version.begin(), version.end())},
      {L"ProductVersion", std::wstring(version.begin(), version.end())},
  };
  for (const auto& s : strings) {
    wchar_t* value = nullptr;
    const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + s.name;
    ASSERT_TRUE(VerQueryValueW(info.data(), key.c_str(), reinterpret_cast<void**>(&value), &length))
        << "no " << std::string(key.begin(), key.end());
    EXPECT_EQ(std::wstring(value), s.value);
  }
}

TEST_F(Resources, TheManifestNamesEverySupportedWindowsAndPerMonitorDensity) {
  const std::string manifest = Resource(MAKEINTRESOURCEW(24));  // RT_MANIFEST
  ASSERT_FALSE(manifest.empty()) << "no manifest resource in the program";
  for (const char* part : {
           "<supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>",  // 7
           "<supportedOS Id=\"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}\"/>",  // 8
           "<supportedOS Id=\"{1f676c76-80e1-4239-95bb-83d0f6d0da78}\"/>",  // 8.1
           "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>",  // 10 and 11
           // Per-monitor density from Windows 10 1703 on, with its fallbacks for older ones.
           ">PerMonitorV2, PerMonitor</dpiAwareness>",
           ">true/pm</dpiAware>",
       }) {
    // The search is for exact text, so a change of spacing or quoting in the manifest fails here
    // even if its meaning stays the same.
    EXPECT_NE(manifest.find(part), std::string::npos) << part << " in\n" << manifest;
  }
}

// A release build ships without its symbol table and debugging information.
TEST(ReleaseProgram, CarriesNoSymbols) {
  if (!VELTRUM_EXPECT_STRIPPED) GTEST_SKIP() << "only release builds are stripped";
  std::ifstream file(VELTRUM_EXECUTABLE, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 0x100u);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(bytes.data());
  // e_lfanew is a file offset, which fits here because bytes holds the raw file. FileHeader lies
  // at the same place in 32-bit and 64-bit images.
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(bytes.data() + dos->e_lfanew);
  EXPECT_EQ(nt->FileHeader.NumberOfSymbols, 0u);
  EXPECT_EQ(nt->FileHeader.PointerToSymbolTable, 0u);
}

}  // namespace
