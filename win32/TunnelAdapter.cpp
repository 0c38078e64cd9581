// SPDX-License-Identifier: MIT
#include "win32/TunnelAdapter.h"

#include <cwctype>
#include <iterator>

namespace vekkar {

// Each of three signs is enough: a tunnel type, the IP medium, or "tap" anywhere in the component
// id. The search is case-sensitive, so it relies on AdapterComponentIds having lower-cased the id:
// "TAP0901" becomes "tap0901". An empty id (an adapter not listed) adds no sign.
bool IsTunnelAdapter(const MIB_IF_ROW2& row, std::wstring_view componentId) noexcept {
    return row.TunnelType != TUNNEL_TYPE_NONE || row.MediaType == NdisMediumIP ||
           componentId.find(L"tap") != std::wstring_view::npos;
}

namespace {

// Takes its argument by value and lowers each unit in place with towlower, which follows the
// current C locale.
std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

// A string value of `key`, up to its first NUL; empty where there is none.
std::wstring StringValue(HKEY key, const wchar_t* name) {
    // Holds at most 255 units plus a NUL. A longer value makes RegQueryValueExW fail, so it reads
    // as empty.
    wchar_t text[256] = {};
    DWORD type = 0;
    // The last wchar_t is kept out of the reach of the call, so it stays zero even where the
    // stored value has no terminating NUL.
    DWORD bytes = sizeof text - sizeof(wchar_t);  // room for a NUL the value may lack
    // Only REG_SZ is taken. REG_EXPAND_SZ or REG_MULTI_SZ values give an empty string.
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &bytes) != ERROR_SUCCESS ||
        type != REG_SZ) {
        return {};
    }
    // `bytes` now holds what was written, possibly with a NUL. wcsnlen stops at the first NUL
    // inside it: "tap0901" plus its NUL gives 16 bytes, 8 units, 7 kept.
    return std::wstring(text, wcsnlen(text, bytes / sizeof(wchar_t)));
}

// Owns a key opened for reading and closes it once, in its destructor; copying is deleted so that
// no second close can follow. get() is null where the open failed.
class RegistryKey {
public:
    RegistryKey(HKEY parent, const wchar_t* name) {
        if (RegOpenKeyExW(parent, name, 0, KEY_READ, &key_) != ERROR_SUCCESS) key_ = nullptr;
    }
    ~RegistryKey() {
        if (key_) RegCloseKey(key_);
    }
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

}  // namespace

// The hex lambda writes nibbles from the most significant down: for Data1 0x4d36e972 and 8 digits,
// shift runs 28, 24, …, 0. The dash after Data4's second byte splits its 8 bytes into groups of 4
// and 12 digits, giving 38 characters in all.
std::wstring GuidText(const GUID& guid) {
    // As the registry writes it: lower-case hex, in the GUID's groups.
    std::wstring text = L"{";
    const auto hex = [&](unsigned long value, int digits) {
        for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) text += L"0123456789abcdef"[(value >> shift) & 15];
    };
    hex(guid.Data1, 8);
    text += L'-';
    hex(guid.Data2, 4);
    text += L'-';
    hex(guid.Data3, 4);
    text += L'-';
    for (int i = 0; i < 8; ++i) {
        if (i == 2) text += L'-';
        hex(guid.Data4[i], 2);
    }
    return text + L"}";
}

// A linear search in which the first match wins. The returned view points into `components`, so it
// is valid only while that vector lives unchanged.
std::wstring_view ComponentIdOf(const std::vector<AdapterComponent>& components, const GUID& guid) {
    const std::wstring text = GuidText(guid);
    for (const AdapterComponent& c : components) {
        if (c.guid == text) return c.componentId;
    }
    return {};
}

// Scans the network adapter class's subkeys by index until ERROR_NO_MORE_ITEMS. Subkeys lacking
// either value are skipped.
std::vector<AdapterComponent> AdapterComponentIds() {
    std::vector<AdapterComponent> ids;
    const RegistryKey network(HKEY_LOCAL_MACHINE,
                              L"SYSTEM\\CurrentControlSet\\Control\\Class\\{4d36e972-e325-11ce-bfc1-08002be10318}");
    if (!network.get()) return ids;
    wchar_t name[256];
    for (DWORD i = 0;; ++i) {
        // Reset on each pass because RegEnumKeyExW overwrites `length` with the name's length.
        DWORD length = static_cast<DWORD>(std::size(name));
        const LONG result = RegEnumKeyExW(network.get(), i, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_NO_MORE_ITEMS) break;
        // Any other failure, such as a name longer than the buffer, skips only that index.
        if (result != ERROR_SUCCESS) continue;
        const RegistryKey adapter(network.get(), name);
        if (!adapter.get()) continue;
        std::wstring instance = StringValue(adapter.get(), L"NetCfgInstanceId");
        std::wstring component = StringValue(adapter.get(), L"ComponentId");
        if (!instance.empty() && !component.empty())
            ids.push_back({Lower(std::move(instance)), Lower(std::move(component))});
    }
    return ids;
}

}  // namespace vekkar
