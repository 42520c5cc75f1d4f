// TempFolder.cpp -- unique naming that survives tests running in parallel processes.
#include "TempFolder.h"

#include <random>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace Testing {

TempFolder::TempFolder(const std::string& prefix) {
    const std::filesystem::path root = std::filesystem::temp_directory_path();
    std::random_device entropy;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path candidate =
            root / (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(entropy()));
        // create_directory reports false when the name is taken, which makes the claim atomic.
        if (std::filesystem::create_directory(candidate)) {
            _path = std::move(candidate);
            return;
        }
    }
    throw std::runtime_error("cannot create a temp folder under " + root.string());
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

}  // namespace Testing
