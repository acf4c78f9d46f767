#pragma once
// The door/window tool's reading of the other product's professional object
// files (FgProFileRead): as the host reads them, but a file it cannot take
// is named in a sheet on the main window.

// 1 when the file was read into the current layer; 0, adding nothing, for a
// file that cannot be opened (silently), of another version or damaged (the
// sheet "Unable to open the Forgewell Pro object.").
int ComponentToolFgProFileRead(const char* path);
