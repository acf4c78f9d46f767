/*
 * Decodes one picture in a single read, passing over its file extension.
 */
#include "shell/library/library_images.h"

#include <QFile>
#include <QImageReader>

QImage ReadLibraryImage(const std::string& path)
{
    QImageReader reader(QFile::decodeName(path.c_str()));
    reader.setDecideFormatFromContent(true);
    return reader.read();
}
