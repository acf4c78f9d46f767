#pragma once
// The roof tool's start-up once launching is over (the application
// delegate's applicationDidFinishLaunching): the host's design is read from
// the exchange file into the first document; a file that cannot be read
// shows "Unable to launch Tegulo." and its OK ends the tool. A design with
// settings and layers shows the host's floor in the floor pop-up with
// nothing selected, is prepared for roof work (SetUpRoofToolDocState), takes
// its first undo snapshot and the roof options of the preferences, and the
// wizard opens when "ShowAssistant" is on.

#ifdef DOMISTO_TOOL_FRAME
void TeguloApplicationDidFinishLaunching();
#endif
