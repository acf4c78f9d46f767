#include "tests/support/engine_fixture.h"

#include "engine/model/globals.h"

void EngineTest::SetUp()
{
    ResetEngineGlobals();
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
