#pragma once
// Pictures of the library (previews, texture and plant images) carry the
// library's own extensions (".QPV", ".QTX", ".qtp"...), whatever format they
// hold, so they are read by their content alone.

#include <QImage>

#include <string>

// The picture at the path; a null image when it is missing or no image.
QImage ReadLibraryImage(const std::string& path);
