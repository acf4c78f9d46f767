#include "tests/support/engine_fixture.h"

#include "engine/model/construction_hooks.h"
#include "engine/model/globals.h"
#include "engine/model/type_data.h"
#include "engine/model/view_state.h"

void EngineTest::SetUp()
{
    ResetEngineGlobals();
    // A read's promises that the settings hold and that the walls it kept
    // stand are checked in every test.
    SetHeldSettingsVerified(true);
    DeferredWallDimensions::SetKeptWallsVerified(true);
    shell.Install();
}

void EngineTest::TearDown()
{
    for (DocumentModel* document : documents_)
        DisposeDocumentModel(document);
    documents_.clear();
    ResetAllHooks();
    ResetEngineGlobals();
}

DocumentModel* EngineTest::NewDocument()
{
    DocumentModel* document = CreateDocumentModel();
    if (document)
        documents_.push_back(document);
    return document;
}

void LookStraightDown()
{
    gGlobalXOffset = gGlobalYOffset = gGlobalZOffset = 0.0f;
    gXViewAngle = 90.0f;
    gYViewAngle = 0.0f;
    gCosXAngle = 0.0f;
    gSinXAngle = 1.0f;
    gCosYAngle = 1.0f;
    gSinYAngle = 0.0f;
    gPerspective = 0;
}
