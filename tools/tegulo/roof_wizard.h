#pragma once
// The roof tool's wizard over the shared assistant frame
// (tools/common/assistant): an introduction, the design options (pitch and
// soffit), the generation options (panel flags and wall heights) and a finish
// page. Each showing starts from the preferences; nothing is written back to
// them. Finish gives every closed exterior wall structure the wizard's
// options and generates all of them as one undo step; Cancel changes nothing.

#ifdef DOMISTO_TOOL_FRAME
#include "tools/common/assistant/assistant_controller.h"
#include "tools/tegulo/roof_option_fields.h"

#include <memory>
#include <vector>

class DesignPageController {
public:
    explicit DesignPageController(QWidget* pageView);
    QWidget* pageView() const { return pageView_; }
    void initializeControls();
    // The controls into gRWWizOpts.
    void updateGlobalRoofState();
    RoofDesignFields& fields() { return fields_; }

private:
    QWidget* pageView_;
    RoofDesignFields fields_;
};

class GenerationPageController {
public:
    explicit GenerationPageController(QWidget* pageView);
    QWidget* pageView() const { return pageView_; }
    void initializeControls();
    void updateGlobalRoofState();
    RoofGenerationFields& fields() { return fields_; }

private:
    QWidget* pageView_;
    RoofGenerationFields fields_;
};

class RoofAssistantPages : public AssistantPages {
public:
    RoofAssistantPages();
    ~RoofAssistantPages() override;

    QString windowTitle() const override;
    const std::vector<AssistantPage>& pageTable() const override { return pageTable_; }
    void initializePages() override;
    void pageContinued() override {}
    void finish() override;
    void cancel() override {}

    DesignPageController& designPageController() { return *design_; }
    GenerationPageController& generationPageController() { return *generation_; }

private:
    std::unique_ptr<QWidget> container_;
    std::unique_ptr<IntroPageController> intro_;
    std::unique_ptr<DesignPageController> design_;
    std::unique_ptr<GenerationPageController> generation_;
    std::unique_ptr<FinishPageController> finish_;
    std::vector<AssistantPage> pageTable_;
};

// The MakeAssistantPages slot of the roof tool.
std::unique_ptr<AssistantPages> MakeRoofAssistantPages();
#endif
