#pragma once
// The tool-side application frame that every tool program built on the
// shell's core starts from: its end of the host link with documents and
// windows (the client of toollink knows neither), its quit, and the reading
// of the exchange file the host left for it.
//
// A program's main: QDVApplication, StartShellCore(), its
// Install<Program>Replacements() (tools/<program>/replacements.cpp, which
// fills the frame's slots), StartAuxletFrame(its tool identifier), run().
//
// The identifiers a tool sends are its own tool identifier, the session ID
// of the application's delegate at the time of sending, and always
// gAuxletOwnerDocumentID (0 until the exchange file was read): the document
// named in a call only decides whether anything is sent.

#include "engine/model/replaceable.h"
#include "toollink/auxlet_client.h"

#include <QVariantMap>

#include <QString>

#include <cstdint>
#include <functional>

struct DocumentModel;
class QString;

// Ties the client to this program (its identifiers, its quit) and subscribes
// it to the host's close request, before the first document opens and the
// exchange file is read.
void StartAuxletFrame(int32_t toolID);
// The program's tool identifier; 0 before StartAuxletFrame.
int32_t AuxletToolID();
// What the frame's messages carry now.
AuxletIdentifiers CurrentAuxletIdentifiers();

// What a tool adds to its closing notifications for a document; the shared
// form adds nothing. The terrain tool names its terrain file.
QVariantMap HostAuxletClosingUserInfo(const DocumentModel* model);
extern Replaceable<QVariantMap(const DocumentModel*)> AuxletClosingUserInfo;

// The closing notifications for the tool's document: nothing is posted for
// a null model. False when nothing was posted.
bool SendCloseAuxletUpdateNotificationForDocument(const DocumentModel* model);
bool SendCloseAuxletNoUpdateNotificationForDocument(const DocumentModel* model);

// The quit of a close request that matched: the sheet on the main window
// is dismissed (a file panel cancelled), every document is marked unchanged
// and the program quits through its quit handling (TerminateApplication),
// which then asks nothing. While the tool is busy with a long computation
// that polls the event queue (the terrain grid), the quit waits until it is
// over: the documents it works on must not close under it.
void ForceQuitAuxlet();
// Set by the host's close request that matched: a tool whose quit asks even
// about an unchanged design (the cabinet tool) asks nothing then.
extern bool gBypassUpdateSheet;
// Whether such a computation runs; the shared form: never.
bool HostAuxletIsBusy();
extern Replaceable<bool()> AuxletIsBusy;

// Ends a tool that cannot start (the end action of its start-up alert): a
// sheet on the main window is dismissed, then the program quits through its
// quit handling.
void TerminateAuxlet();

// The start-up alert of a tool that cannot read the host's design ("Unable
// to launch" with the tool's localized name), on the main window; its OK
// ends the tool (TerminateAuxlet).
void AlertUnableToLaunchAndTerminate(const QString& displayName);

// The tools' quit (the TerminateApplication slot) until a tool has its own:
// refused with a beep while a sheet is on the main window; otherwise the
// documents close (a changed one asks first, and a cancel keeps the tool
// running), the no-update notification is posted when a document was open,
// and the program ends.
void AuxletTerminateApplication();

// Runs the action once launching is over (the first document and its window
// are made: QDVApplication::run); called before run.
void AfterAuxletLaunch(std::function<void()> action);

// Reads the exchange file that the host wrote for the tool (in the folder of
// its bundle identifier) into the program's first document, which stays
// unchanged. False when there is no such file or it cannot be read.
bool ReadAuxletExchangeFile(const char* bundleIdentifier, int32_t toolID);
