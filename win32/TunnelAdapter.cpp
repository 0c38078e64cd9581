// SPDX-License-Identifier: MIT
#include "win32/TunnelAdapter.h"

#include <cwchar>
#include <cwctype>
#include <iterator>

namespace vekkar {

bool IsTunnelAdapter(const MIB_IF_ROW2& row, std::wstring_view componentId) noexcept {
    return row.TunnelType != TUNNEL_TYPE_NONE || row.MediaType == NdisMediumIP ||
           componentId.find(L"tap") != std::wstring_view::npos;
}

namespace {

std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

// A string value of `key`, up to its first NUL; empty where there is none.
std::wstring StringValue(HKEY key, const wchar_t* name) {
    wchar_t text[256] = {};
    DWORD type = 0;
    DWORD bytes = sizeof text - sizeof(wchar_t);  // room for a NUL the value may lack
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &bytes) != ERROR_SUCCESS ||
        type != REG_SZ) {
        return {};
    }
    return std::wstring(text, wcsnlen(text, bytes / sizeof(wchar_t)));
}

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

std::wstring GuidText(const GUID& guid) {
    wchar_t text[40];
    std::swprintf(text, std::size(text), L"{%08lx-%04hx-%04hx-%02hhx%02hhx-%02hhx%02hhx%02hhx%02hhx%02hhx%02hhx}",
                  static_cast<unsigned long>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1],
                  guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return text;
}

std::map<std::wstring, std::wstring> AdapterComponentIds() {
    std::map<std::wstring, std::wstring> ids;
    const RegistryKey network(HKEY_LOCAL_MACHINE,
                              L"SYSTEM\\CurrentControlSet\\Control\\Class\\{4d36e972-e325-11ce-bfc1-08002be10318}");
    if (!network.get()) return ids;
    wchar_t name[256];
    for (DWORD i = 0;; ++i) {
        DWORD length = static_cast<DWORD>(std::size(name));
        const LONG result = RegEnumKeyExW(network.get(), i, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_NO_MORE_ITEMS) break;
        if (result != ERROR_SUCCESS) continue;
        const RegistryKey adapter(network.get(), name);
        if (!adapter.get()) continue;
        std::wstring instance = StringValue(adapter.get(), L"NetCfgInstanceId");
        std::wstring component = StringValue(adapter.get(), L"ComponentId");
        if (!instance.empty() && !component.empty())
            ids.emplace(Lower(std::move(instance)), Lower(std::move(component)));
    }
    return ids;
}

}  // namespace vekkar
