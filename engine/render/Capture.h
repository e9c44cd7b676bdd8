// Screen capture: the running scene drawn by a renderer and written as a PNG.
#pragma once

#include <string>

namespace sol {

class Director;
class Renderer;

// Draws what the director shows now into renderer and writes it to path; the file is complete
// (written aside, then renamed) when this returns true. A failure is logged.
bool captureToPng(const Director& director, Renderer& renderer, const std::string& path);

} // namespace sol
