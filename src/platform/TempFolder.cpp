/*
 * Asks std::filesystem through its non-throwing overload, so a failed lookup becomes an empty
 * string.
 */
#include "platform/TempFolder.h"

#include <filesystem>

namespace kirva::platform {

std::string SystemTempFolder::path() const {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    return error ? std::string() : folder.string();
}

}  // namespace kirva::platform
