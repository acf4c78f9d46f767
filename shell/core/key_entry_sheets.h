#pragma once
// The two typed-length sheets, window-modal on the plan's window and applied
// when dismissed with OK.
//
// "KeyEntrySheet" (KeyEntryController) opens after a press of the key-entry
// tool on a segment: the length field, which end moves (the radio buttons
// with tags 1 to 3) and whether the neighbours move along. Its OK resizes
// the segment as one undo step "Resize Segment"; every dismissal deselects
// everything and redraws.
//
// "WallKeyEntrySheet" (WallKeyEntryController) opens after the wall tools
// that take typed lengths have drawn a segment; its OK sets that segment's
// length, and either button records the drawing as one undo step named after
// the tool.
//
// A length that is not a number or not above 0 keeps the sheet open with a
// message. Each controller lives until its sheet closes.

#include "engine/tracking/key_entry.h"

#include <memory>

class QButtonGroup;
class QCheckBox;
class QDialog;
class QLabel;
class QLineEdit;
class QWidget;
struct Objex;
struct Poinz;

namespace Ui {
class KeyEntrySheet;
class WallKeyEntrySheet;
}

class KeyEntryController {
public:
    // Nothing happens (null) without the window, the object or a point.
    static KeyEntryController* newKeyEntrySheetForParentTargetObjectStartPointEndPointLengthOffsetInitialLengthTmpAngle(
        QWidget* parent, Objex* object, Poinz* start, Poinz* end, float lengthOffset, float initialLength,
        float tmpAngle);
    ~KeyEntryController();

    // The length from sLength, the radio of sDirection, the check box from
    // sKeyEntryLinked.
    void initializeControlStates();
    // Tag 1 is OK, anything else cancels.
    void dismissSheet(int tag);

    QDialog* window() const { return window_; }
    QLineEdit* lengthText() const;
    QCheckBox* linkButton() const;
    QButtonGroup* locationButtons() const { return locationButtons_; }
    QLabel* messageText() const;

private:
    KeyEntryController(QWidget* parent, const KeyEntryTarget& target);
    void finish();

    KeyEntryTarget target_;
    QDialog* window_ = nullptr;  // owned by its parent window, deleted when it closes
    std::unique_ptr<Ui::KeyEntrySheet> ui_;
    QButtonGroup* locationButtons_ = nullptr;
    bool finished_ = false;
};

class WallKeyEntryController {
public:
    // Nothing happens (null) when an argument is missing.
    static WallKeyEntryController* newWallKeyEntrySheetForParentStartPointEndPointWallObject(QWidget* parent,
                                                                                           Poinz* start, Poinz* end,
                                                                                           Objex* wall);
    ~WallKeyEntryController();

    // The length field from the drawn segment's length.
    void initializeControlStates();
    void dismissSheet(int tag);

    QDialog* window() const { return window_; }
    QLineEdit* lengthText() const;
    QLabel* messageText() const;

private:
    WallKeyEntryController(QWidget* parent, const WallKeyEntryTarget& target);
    void finish();

    WallKeyEntryTarget target_;
    int16_t tool_;  // the wall tool that drew the segment
    QDialog* window_ = nullptr;
    std::unique_ptr<Ui::WallKeyEntrySheet> ui_;
    bool finished_ = false;
};

// The key-entry tool's press (the plan click seam) and the wall sheet (the
// shell service), filled at start-up.
void InstallKeyEntrySheets();
