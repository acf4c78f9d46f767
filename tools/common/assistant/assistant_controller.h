#pragma once
// The assistant: a modal window that leads the user through a tool's pages
// one at a time under a page title, with Continue, Go Back and Cancel. The
// frame owns no design data: each tool's pages (AssistantPages) edit the
// tool's own state, and the frame only sequences them and runs the tool's
// finishing action. A showing of the assistant is one controller: closing
// its window releases it, so the next showing starts again on page 0 with
// every page freshly initialised.
//
// A tool fills MakeAssistantPages from its replacements.cpp and shows the
// assistant with ShowAssistantWindow().

#include "engine/model/replaceable.h"

#include <QDialog>

#include <cstdint>
#include <memory>
#include <vector>

class QDVBox;
class QLabel;
class QPushButton;
namespace Ui {
class AssistantWindow;
}

// One row of the page table. Title and caption are English source texts,
// translated in the "AssistantController" context.
struct AssistantPage {
    const char* title;
    const char* continueCaption;  // "Continue", or "Finish" on the last page
    QWidget* pageView;
};

// What a tool gives the frame. Page 0 is its introduction and the last page
// its finish page; the pages between are the tool's own.
class AssistantPages {
public:
    virtual ~AssistantPages() = default;
    // The assistant window's title.
    virtual QString windowTitle() const = 0;
    virtual const std::vector<AssistantPage>& pageTable() const = 0;
    // When the window is loaded, after page 0 is shown.
    virtual void initializePages() = 0;
    // After every Continue that did not finish, once the next page is shown.
    virtual void pageContinued() = 0;
    // Before Continue or Go Back leaves a page for another (not on Finish):
    // a tool that takes a page's values when it is left, either way.
    virtual void pageWillChange(int16_t /*from*/, int16_t /*to*/) {}
    // Continue on the last page, after the modal run ended.
    virtual void finish() = 0;
    // Cancel, before the modal run ends.
    virtual void cancel() = 0;
};

// The first and last pages of every tool's assistant: fixed text and
// pictures from the tool's interface file, no logic.
class IntroPageController {
public:
    explicit IntroPageController(QWidget* pageView) : pageView_(pageView) {}
    QWidget* pageView() const { return pageView_; }

private:
    QWidget* pageView_;
};

class FinishPageController {
public:
    explicit FinishPageController(QWidget* pageView) : pageView_(pageView) {}
    QWidget* pageView() const { return pageView_; }

private:
    QWidget* pageView_;
};

// The tool's pages for a new showing; the host's version makes none, and
// then there is no assistant.
std::unique_ptr<AssistantPages> HostMakeAssistantPages();
extern Replaceable<std::unique_ptr<AssistantPages>()> MakeAssistantPages;

class AssistantController : public QDialog {
public:
    // The one controller; made from "AssistantWindow" with a fresh set of
    // the tool's pages when there is none. Null when the tool has no pages.
    static AssistantController* sharedAssistantController();
    // Whether a showing is under way (a controller exists).
    static bool hasSharedAssistantController();
    // The shared controller's window is closed and the controller released.
    static void releaseSharedAssistantController();

    ~AssistantController() override;

    int16_t assistantPageID() const { return assistantPageID_; }
    // Shows the page; a number outside the page table changes nothing. The
    // page number itself is left to the callers.
    void setControlsForPage(int16_t page);

    void continueButtonChanged();
    void goBackButtonChanged();
    void cancelButtonChanged();

    AssistantPages* pages() const { return pages_.get(); }
    QPushButton* continueButton() const;
    QPushButton* goBackButton() const;
    QPushButton* cancelButton() const;
    QLabel* pageDescriptionText() const;
    QDVBox* pageBox() const;

    // Escape and the window's close box are Cancel: the run never ends
    // without the tool's state being told.
    void reject() override;

private:
    AssistantController(std::unique_ptr<AssistantPages> pages, QWidget* parent);
    void awakeFromNib();

    int16_t assistantPageID_ = 0;
    std::unique_ptr<Ui::AssistantWindow> ui_;
    std::unique_ptr<AssistantPages> pages_;
    bool ending_ = false;
};

// The tool's application controller's showAssistantWindow: the shared
// controller's window runs as a modal window of the application, and is
// closed (the controller released) as soon as the run ends.
void ShowAssistantWindow();

// Where the assistant is parented: the main window of the first document.
QWidget* AssistantParentWindow();
