#pragma once
// The content providers window: one descriptor per vendor in the providers
// folder (INI form, section "Provider", extension "QPI" in any case), listed
// by name with the chosen vendor's contact details, description and logo.
// The web address is the descriptor's, stored without its scheme; a click
// on it opens "http://" followed by it in the user's browser.

#include <QDialog>
#include <QImage>
#include <QLabel>

#include <memory>
#include <string>
#include <vector>

class QListWidget;

class ContentProviderEntry {
public:
    // Reads the descriptor and its logo; a descriptor that cannot be read
    // gives an entry with every field empty.
    static ContentProviderEntry initWithContentsAtPath(const std::string& path);

    QString vendor() const;
    QString vendorURL() const;
    QString description() const;
    QString contactInfo() const;
    const QImage& vendorImage() const { return vendorImage_; }

    // The texts as kept, cut to their fields' sizes.
    std::string vendor_, vendorURL_, addr1, addr2, cityStateZip, country, phone, fax, description_;

private:
    QImage vendorImage_;
};

// The clickable address.
class QDVURLTextField : public QLabel {
public:
    explicit QDVURLTextField(QWidget* parent = nullptr);
    void setVendorURL(const QString& url);
    const QString& vendorURL() const { return vendorURL_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString vendorURL_;
};

class ContentProviderController : public QDialog {
public:
    // The one window, made (and the folder read) on first use; closing it
    // ends it, so the next call reads the folder again.
    static ContentProviderController* sharedContentProviderController();
    ContentProviderController();
    ~ContentProviderController() override;

    void populateProviderList();
    void setControlsForEntryAtIndex(int index);
    const std::vector<ContentProviderEntry>& providerList() const { return providerList_; }

    QLabel* vendorImageView;
    QListWidget* providerTableView;
    QLabel* vendorNameText;
    QLabel* contactInfoText;
    QLabel* descriptionText;
    QDVURLTextField* vendorURLText;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void windowDidLoad();
    std::vector<ContentProviderEntry> providerList_;
    bool placed_ = false;
};
