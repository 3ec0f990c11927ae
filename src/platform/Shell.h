#pragma once
// Opens a web address in the default browser. Tests set a handler that records the address instead.
#include <functional>
#include <string>

namespace platform {

// True when the browser was asked to open it.
bool OpenUrl(const std::string& url);

using OpenUrlHandler = std::function<bool(const std::string& url)>;
// While set, OpenUrl calls it instead of the browser. Returns the previous handler.
OpenUrlHandler SetOpenUrlHandler(OpenUrlHandler handler);

}  // namespace platform
