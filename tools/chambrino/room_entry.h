#pragma once
// One row of the window's template table: the template (RoomEntry) and the
// controller of its row view (RoomEntryController). The entry points into
// the size globals, so a row always shows the current size.

#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>

class QLabel;
class QWidget;
class RoomEntryController;

class RoomEntry {
public:
    // Empty (no size) when either pointer is null.
    RoomEntry(const QString& name, const QString& imageName, float* width, float* height, int16_t toolID);

    const QString& roomName() const { return roomName_; }
    const QImage& roomImage() const { return roomImage_; }
    int16_t toolID() const { return toolID_; }
    float roomWidth() const { return roomWidth_ ? *roomWidth_ : 0.0f; }
    float roomHeight() const { return roomHeight_ ? *roomHeight_ : 0.0f; }
    bool isEmpty() const { return !roomWidth_ || !roomHeight_; }
    RoomEntryController* roomEntryController() const { return roomEntryController_; }
    void setRoomEntryController(RoomEntryController* controller) { roomEntryController_ = controller; }

private:
    int16_t toolID_ = 0;
    float* roomWidth_ = nullptr;
    float* roomHeight_ = nullptr;
    QImage roomImage_;
    QString roomName_;
    RoomEntryController* roomEntryController_ = nullptr;  // not owned
};

class RoomEntryController {
public:
    // Null when the entry is null or the row view cannot be made. The two
    // are linked both ways and the row filled.
    static std::unique_ptr<RoomEntryController> newRoomEntryControllerUsingEntry(std::unique_ptr<RoomEntry> entry);
    ~RoomEntryController();

    // Name, picture, "w x h" by the readout format, and the area.
    void updateControls();
    // The selected row's texts take the selected text colour.
    void highlightEntryText(bool highlighted);

    void setRoomOwner(std::unique_ptr<RoomEntry> entry);
    RoomEntry* roomOwner() const { return roomOwner_.get(); }
    QWidget* view() const { return entryView_; }

    QLabel* roomImageView = nullptr;
    QLabel* roomNameText = nullptr;
    QLabel* roomDimsText = nullptr;
    QLabel* roomAreaText = nullptr;

private:
    RoomEntryController() = default;
    std::unique_ptr<RoomEntry> roomOwner_;
    QWidget* entryView_ = nullptr;  // owned; deleted with the controller
};

// The area text of a room of `width` × `height` inches: square metres for a
// metric document (unit system 4), square feet otherwise.
QString RoomAreaText(float width, float height, int16_t unitSystem);
