#pragma once
// A scene file that cannot be loaded: the file, the JSON path of the offending value (a JSON
// pointer such as "/nodes/0/children/2/components/1/Color") and the reason. Scene data is ours,
// so this is a programming error that fails loudly at start-up.

#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class SceneLoadError : public std::runtime_error {
  public:
    SceneLoadError(std::string file, std::string jsonPath, std::string reason)
        : std::runtime_error(file + ": " + (jsonPath.empty() ? "/" : jsonPath) + ": " + reason),
          file_(std::move(file)),
          jsonPath_(std::move(jsonPath)),
          reason_(std::move(reason)) {}

    const std::string& File() const { return file_; }
    const std::string& JsonPath() const { return jsonPath_; }
    const std::string& Reason() const { return reason_; }

  private:
    std::string file_;
    std::string jsonPath_;
    std::string reason_;
};

// Appends `key` as one JSON pointer token: '~' and '/' are escaped.
inline void AppendPointerToken(std::string& out, std::string_view key) {
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
}

}  // namespace engine
