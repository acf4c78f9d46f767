#pragma once
// The sheets that edit a library entry's info file (name and description of
// an object, symbol, template, custom door, window or trim; description,
// size and transparency of a custom material or accessory) and the sheet
// that asks for an object search.
//
// An info sheet that could not fill its controls (no entry, a path or file
// missing) writes nothing when confirmed. Typed texts lose their line
// breaks, and the info file is rewritten once, with all its keys or none.

#include "shell/library/library_sheet.h"
#include "shell/library/sym_entry.h"

#include <QImage>
#include <QVariantMap>

#include <functional>
#include <string>

class QCheckBox;
class ContentCategoryItem;

// The panel's selection when a sheet opens: a copy of the entry, and the
// notification that tells every panel to rebuild the selected category.
struct SelectedLibraryEntry {
    std::optional<SymEntryInfo> entry;
    QVariantMap categoryInfo;
};

// A typed text as an info file holds it: ISO Latin-1, without CR or LF.
std::string InfoFileText(const QString& text);

class ObjectInfoController : public LibrarySheet {
public:
    ObjectInfoController(QWidget* parent, SelectedLibraryEntry selection);
    static ObjectInfoController* newObjectInfoSheetForParent(QWidget* parent, SelectedLibraryEntry selection);

    int16_t symEntryType = 0;
    QImage previewImage;
    std::string infoPath;
    std::string previewPath;
    QLabel* objectImageView;
    QDVTextField* objectNameText;
    QDVTextField* objectDescriptionText;

protected:
    void confirmSheet() override;

private:
    void awakeFromNib();
    SelectedLibraryEntry selection_;
    bool filled_ = false;
};

class MaterialInfoController : public LibrarySheet {
public:
    MaterialInfoController(QWidget* parent, SelectedLibraryEntry selection);
    static MaterialInfoController* newMaterialInfoSheetForParent(QWidget* parent, SelectedLibraryEntry selection);

    void stretchWidthButtonChanged();
    void stretchHeightButtonChanged();

    QImage previewImage;
    std::string infoPath;
    std::string dataPath;
    std::string previewPath;
    QCheckBox* stretchWidthButton;
    QCheckBox* stretchHeightButton;
    QCheckBox* useTransparencyButton;
    QLabel* materialImageView;
    QDVTextField* materialWidthText;
    QDVTextField* materialHeightText;
    QDVTextField* materialDescriptionText;

protected:
    void confirmSheet() override;

private:
    void awakeFromNib();
    SelectedLibraryEntry selection_;
    bool filled_ = false;
};

class FindObjectByNameController : public LibrarySheet {
public:
    // text, search the 2D symbols, search the 3D objects
    using Search = std::function<void(const std::string&, bool, bool)>;
    FindObjectByNameController(QWidget* parent, Search search);
    static FindObjectByNameController* newFindObjectByNameSheetForParent(QWidget* parent, Search search);

    void search2DLibButtonChanged();
    void search3DLibButtonChanged();

    QCheckBox* search2DLibButton;
    QCheckBox* search3DLibButton;
    QDVTextField* nameText;

protected:
    void confirmSheet() override;

private:
    Search search_;
};
