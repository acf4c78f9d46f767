#pragma once
// Base fixture for engine tests: every test starts from the start-up values of
// the engine's globals, with one recorder installed for every hook, and can make a new
// current document that is freed after the test.

#include "engine/model/document.h"
#include "tests/support/recording_hooks.h"

#include <gtest/gtest.h>

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new current document (three floors, default settings).
    DocumentModel* NewDocument();

    RecordingHooks shell;

private:
    std::vector<DocumentModel*> documents_;
};

// The plan seen straight from above, as the top view shows it: plan x across,
// plan z down, no offsets and no perspective.
void LookStraightDown();
