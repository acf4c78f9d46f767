#pragma once
// The host's part of its start-up, after the core's (StartShellCore) and
// before the application runs: the add-on tool dispatcher behind the core's
// seams, the tool list from the descriptors, and listening for the tools'
// notifications. Tool programs never call it.

void StartHost();
