// The call log and the count of live objects that the plug-ins of the contract suites keep, and
// the exports through which a suite reads them. Part of no contract: it includes no plug-in
// header, so that each plug-in is still built from its one copy of the contract alone.
#pragma once

#include <string>

namespace plugin_log {

// One line "<object>.<slot> [arguments]" for each slot call that the plug-in receives.
void note_call(const std::string& line);
void count_made();
void count_released();

// The objects of Interface that the plug-in hands out; Self is the class that it makes, and
// destroy() releases it.
template <class Interface, class Self>
class counted : public Interface {
public:
    counted() { count_made(); }
    counted(const counted&) = delete;
    counted& operator=(const counted&) = delete;
    void destroy() final
    {
        count_released();
        delete static_cast<Self*>(this);
    }

protected:
    ~counted() = default;
};

} // namespace plugin_log

extern "C" {
// The slot calls since the last call of it, one a line; valid until the next call.
__attribute__((visibility("default"))) const char* contract_calls();
// The objects handed out and not yet destroyed.
__attribute__((visibility("default"))) long contract_live_objects();
}
