// The COM initialisation calls that the worker thread makes for plug-ins that use COM. There is no
// COM here: both succeed and do nothing.
#pragma once

using HRESULT = long;
constexpr HRESULT S_OK = 0;

inline HRESULT CoInitialize(void* /*reserved*/)
{
    return S_OK;
}

inline void CoUninitialize() {}
