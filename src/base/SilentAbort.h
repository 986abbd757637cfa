#pragma once

#include <exception>

// Ends the user's current action after its message has been shown. Caught once, at the
// screen's event handler, which then does nothing more.
class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "operation aborted"; }
};
