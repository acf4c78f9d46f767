/*
 * Builds the four assistant pages and turns the choices made on them into generated roofs. The
 * constructor creates the page widgets and their controllers, initializePages fills the two option
 * pages, and finish collects both into the shared gRWWizOpts before the roof states are updated
 * and the roofs generated. Until finish runs, the choices exist only in the controls.
 */
#include "tools/tegulo/roof_wizard.h"

#ifdef DOMISTO_TOOL_FRAME
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/document.h"
#include "shell/core/document.h"
#include "shell/core/document_controller.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("AssistantController", text); }

// The page belongs to the container through its Qt parent. The stretch after the label takes the
// spare height and keeps the text at the top.
QWidget* TextPage(QWidget* container, const char* name, const char* text)
{
    auto* page = new QWidget(container);
    page->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(page);
    auto* label = new QLabel(Tr(text), page);
    label->setWordWrap(true);
    layout->addWidget(label);
    layout->addStretch();
    return page;
}

// Left bare: the page controller hands the widget to its fields_ member, which works on it from
// there.
QWidget* OptionPage(QWidget* container, const char* name)
{
    auto* page = new QWidget(container);
    page->setObjectName(QString::fromLatin1(name));
    return page;
}

}  // namespace

DesignPageController::DesignPageController(QWidget* pageView) : pageView_(pageView), fields_(pageView) {}

void DesignPageController::initializeControls() { fields_.showOptions(RoofOptionsFromPreferences()); }

void DesignPageController::updateGlobalRoofState() { fields_.readOptions(&gRWWizOpts); }

GenerationPageController::GenerationPageController(QWidget* pageView) : pageView_(pageView), fields_(pageView) {}

void GenerationPageController::initializeControls() { fields_.showOptions(RoofOptionsFromPreferences()); }

void GenerationPageController::updateGlobalRoofState() { fields_.readOptions(&gRWWizOpts); }

// The container is the first member and so is destroyed last, after the controllers that point to
// its child pages.
RoofAssistantPages::RoofAssistantPages() : container_(std::make_unique<QWidget>())
{
    intro_ = std::make_unique<IntroPageController>(
        TextPage(container_.get(), "introPageView",
                 "This assistant generates roofs over the exterior walls of your design. Choose the roof's "
                 "pitch and soffits, then how the roof panels are generated."));
    design_ = std::make_unique<DesignPageController>(OptionPage(container_.get(), "designPageView"));
    generation_ = std::make_unique<GenerationPageController>(OptionPage(container_.get(), "generationPageView"));
    finish_ = std::make_unique<FinishPageController>(
        TextPage(container_.get(), "finishPageView", "Click Finish to generate the roofs of your design."));
    // Filled last because each row takes its widget from a controller made above.
    pageTable_ = {
        {"Introduction", "Continue", intro_->pageView()},
        {"Design Options", "Continue", design_->pageView()},
        {"Roof Generation Options", "Continue", generation_->pageView()},
        {"Finish", "Finish", finish_->pageView()},
    };
}

RoofAssistantPages::~RoofAssistantPages() = default;

QString RoofAssistantPages::windowTitle() const { return Tr("Tegulo Assistant"); }

void RoofAssistantPages::initializePages()
{
    design_->initializeControls();
    generation_->initializeControls();
}

void RoofAssistantPages::finish()
{
    if (!gCurDocument || !gCurDocument->itsLayers)
        return;
    // soffitElevation is no page's: it keeps its value.
    design_->updateGlobalRoofState();
    // Both pages write into the same gRWWizOpts, so both must be read before the next call uses
    // it; otherwise one page's choices would be missing from the roofs.
    generation_->updateGlobalRoofState();
    UpdateAllRoofStatesUsingDefaults();
    GenerateRoofsForAllStructures();
    // Stored after the generation, so the undo step includes the finished roofs.
    StoreUndo("Automatic Roof Generation");
}

std::unique_ptr<AssistantPages> MakeRoofAssistantPages() { return std::make_unique<RoofAssistantPages>(); }
#endif
