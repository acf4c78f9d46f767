#pragma once
// The plant sheets of the content panel: the plant finder (by hardiness
// zone, sunlight, soil, water and propagation), the search by name, the
// hardiness zone maps and the editor of a plant entry's info file.
//
// The check boxes of the finder and of the categories carry their bits as
// tags: zone n is bit n - 1, sunlight, water and propagation value n is bit
// n - 1, soil value n is bit n - 1, built-in category row k is bit k. The
// pop-ups of the info sheet carry the info file's values as their items'
// data; the growth rates 5 % to 20 % are tags 1 to 4 and a custom rate is 5.

#include "engine/model/replaceable.h"
#include "shell/library/library_sheet.h"
#include "shell/library/sym_entry.h"

#include <QImage>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;

// A check box with its tag.
struct TaggedCell {
    QCheckBox* box;
    uint32_t tag;
};

class PlantFinderController : public LibrarySheet {
public:
    // zone, sun, soil, water, propagation, search built-in, search custom
    using Search = std::function<void(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, bool, bool)>;

    // The one finder, made on the first call that passes a window and kept
    // with its masks, begun on the window.
    static PlantFinderController* sharedPlantFinderSheetForParent(QWidget* parent, Search search);
    PlantFinderController(QWidget* parent, Search search);

    void updateSearchCriteria();

    bool searchOEMLib = true;
    bool searchUserLib = true;
    uint32_t zoneView = 1023;
    uint32_t sunlightView = 15;
    uint32_t soilView = 255;
    uint32_t waterView = 15;
    uint32_t propagationView = 15;
    QCheckBox* searchOEMLibButton;
    QCheckBox* searchUserLibButton;
    std::vector<TaggedCell> zoneButtons, sunlightButtons, soilButtons, waterButtons, propagationButtons;

protected:
    void confirmSheet() override;

private:
    Search search_;
};

// Whether the name search may run after the built-in box changed: the
// host's asks for a box on and, with the built-in box, a category cell on.
// A tool program varies it (shell/library/slots.h).
bool HostPlantNameSearchAllowed(bool searchOEMLib, bool searchUserLib, int checkedCells);
extern Replaceable<bool(bool, bool, int)> PlantNameSearchAllowed;

class FindPlantByNameController : public LibrarySheet {
public:
    // text, category bits, search built-in, search custom
    using Search = std::function<void(const std::string&, uint32_t, bool, bool)>;
    FindPlantByNameController(QWidget* parent, Search search);
    static FindPlantByNameController* newFindPlantByNameSheetForParent(QWidget* parent, Search search);

    int checkedCellCount() const;
    void searchOEMLibButtonChanged();
    void OEMCategoryButtonsChanged();
    void searchUserLibButtonChanged();
    QPushButton* searchButton() const { return confirmButton(); }

    QCheckBox* searchOEMLibButton;
    QCheckBox* searchUserLibButton;
    std::vector<TaggedCell> OEMCategoryButtons;
    QDVTextField* nameText;

protected:
    void confirmSheet() override;

private:
    Search search_;
};

// The generated map of a region (PlantZoneUSA, PlantZoneAKHI,
// PlantZoneCanada, PlantZoneEurope, PlantZoneAustralia): bands of the
// hardiness zones with their numbers.
QImage PlantZoneImage(const char* name);

class PlantZoneController : public LibrarySheet {
public:
    explicit PlantZoneController(QWidget* parent);
    static PlantZoneController* newPlantZoneSheetForParent(QWidget* parent);

    // Index 0 to 4 shows its region's map; another changes nothing.
    void setImageForIndex(int index);
    void zonePopUpButtonChanged();
    QComboBox* zonePopUpButton;
    QLabel* imageView;
    // The name of the map shown last.
    const char* shownMap = nullptr;

private:
    void initializeControlStates();
};

class PlantInfoController : public LibrarySheet {
public:
    // Gives the selected entry the new common name, when it is still there.
    using Renamed = std::function<void(const std::string&)>;
    PlantInfoController(QWidget* parent, std::optional<SymEntryInfo> entry, Renamed renamed);
    static PlantInfoController* newPlantInfoSheetForParent(QWidget* parent, std::optional<SymEntryInfo> entry,
                                                           Renamed renamed);

    void growthRatePopUpButtonChanged();

    QImage previewImage;
    std::string infoPath;
    QLabel* plantImageView;
    std::vector<TaggedCell> zoneButtons;  // tags 1 to 10
    QComboBox* propagationPopUpButton;
    QComboBox* waterPopUpButton;
    QComboBox* sunlightPopUpButton;
    QComboBox* soilPopUpButton;
    QComboBox* growthRatePopUpButton;
    // commonName, botanicalName, flowerColor, texture, fruitType,
    // foliageChange, usage, foliageType, plantShape, temperature, region
    std::array<QDVTextField*, 11> texts{};
    QDVTextField* maxHeightText;
    QDVTextField* growthRateText;

protected:
    void confirmSheet() override;

private:
    void awakeFromNib();
    std::optional<SymEntryInfo> entry_;
    Renamed renamed_;
    bool filled_ = false;
};
