#pragma once
// kirva-label preview --database URL --layout ID [--request FILE.json] --out FILE.png
//                     [--dpi 203|300|600] [--internal] [--user NAME]
// Draws what the request would print on template layout ID: the layout's data
// statement runs with the request's label parameters, its first row fills the
// template exactly as the print job fills it, and the offline ZPL renderer
// writes the label as a PNG image. Nothing is numbered, recorded, stamped or
// sent. The resolution is the workstation's printer resolution unless --dpi
// names one. Without --request the request is empty. A JSON summary (image
// size, rows, copies, the renderer's warnings) goes to the output. Exit codes
// as `run`: 1 the request, the database, the layout or the image could not be
// used, 2 a bad command line.

#include <iosfwd>
#include <string>
#include <vector>

namespace kirva::tools {

int runPreview(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace kirva::tools
