#pragma once
// The object file reader of the tool programs (ObjectFileRead): the door and
// window tool reads 3D objects into its design with it, the cabinet tool its
// appliance models.

// As the host reads, but only files of version 10000 and 10001. Any other
// version, or a file damaged inside its records, shows the sheet "Unable to
// load the object file." on the main window and reads nothing.
bool ToolObjectFileRead(const char* path);
