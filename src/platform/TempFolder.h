#pragma once
// The system's temporary folder, where label files are written for a moment.

#include <string>

namespace kirva::platform {

class TempFolder {
public:
    virtual ~TempFolder() = default;
    // Empty when the system names none.
    virtual std::string path() const = 0;
};

// $TMPDIR, else /tmp (std::filesystem's rule).
class SystemTempFolder : public TempFolder {
public:
    std::string path() const override;
};

}  // namespace kirva::platform
