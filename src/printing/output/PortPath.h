#pragma once
// Where a port string that names no known port may be written as a file: only
// inside the folders the workstation's settings allow (none by default). A
// request carries its port string, so without this any text could create or
// truncate any file the process may write.

#include <string>
#include <vector>

namespace kirva::printing {

// The file the port string names, resolved (relative to the working folder,
// "..", symbolic links of the existing part), when it lies inside one of
// `allowedFolders` (resolved alike); empty when it does not, or names a folder.
std::string allowedPortFile(const std::string& port, const std::vector<std::string>& allowedFolders);

}  // namespace kirva::printing
