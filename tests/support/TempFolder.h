#pragma once

#include <filesystem>
#include <string_view>

namespace ZyrTest {

// A fresh folder below the system's temporary folder, removed with everything
// in it when the object goes.
class TempFolder {
public:
    explicit TempFolder(std::string_view prefix = "zyr-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

    // Writes `contents` to the file `name` in the folder and returns its path.
    std::filesystem::path WriteFile(std::string_view name, std::string_view contents) const;

private:
    std::filesystem::path path_;
};

}  // namespace ZyrTest
