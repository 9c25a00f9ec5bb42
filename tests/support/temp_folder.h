#pragma once
// A fresh folder (under /tmp unless another parent is given) for one test or run, removed
// with everything in it afterwards.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace test_support {

class TempFolder {
public:
    // `prefix` names the folder: "pt-assets" makes /tmp/pt-assets-<six random characters>.
    explicit TempFolder(const std::string& prefix = "pt-test",
                        const std::filesystem::path& parent = "/tmp") {
        std::string pattern = (parent / (prefix + "-XXXXXX")).string();  // mkdtemp's template
        if (const char* made = ::mkdtemp(pattern.data())) root_ = made;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!root_.empty()) std::filesystem::remove_all(root_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Empty when the folder could not be made.
    const std::filesystem::path& root() const { return root_; }
    const std::filesystem::path& path() const { return root_; }

    // Writes `text` to `relative` (folders made as needed).
    void write(const std::string& relative, const std::string& text) const {
        const auto file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }

private:
    std::filesystem::path root_;
};

}  // namespace test_support
