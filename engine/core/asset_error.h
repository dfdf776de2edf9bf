#pragma once
// A file that is needed could not be read, decoded or written. Carries the path so that the scene
// loader can report which file failed.

#include <stdexcept>
#include <string>

namespace engine {

class AssetError : public std::runtime_error {
  public:
    AssetError(std::string path, std::string reason)
        : std::runtime_error(path + ": " + reason),
          path_(std::move(path)),
          reason_(std::move(reason)) {}

    const std::string& Path() const { return path_; }
    const std::string& Reason() const { return reason_; }

  private:
    std::string path_;
    std::string reason_;
};

}  // namespace engine
