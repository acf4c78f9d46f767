/*
 * Shows a dialog of content providers, each read from a ".QPI" descriptor in the providers folder.
 * The constructor builds the widgets, connects the list's row signal and then loads the entries;
 * selecting the first row fills the detail labels through that signal. A row number is an index
 * into the entry list, so both must keep the same order. Entries store their text as bytes and
 * decode it as Latin-1 when asked. The shared dialog deletes itself on closing, and the next
 * request creates a new one that reads the folder again.
 */
#include "shell/library/content_providers.h"

#include "engine/model/ini_files.h"
#include "engine/model/support_folders.h"
#include "shell/library/folder_listing.h"
#include "shell/library/library_images.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGridLayout>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QUrl>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("ContentProviderController", text); }

// A value of the descriptor cut to `limit` characters; empty when missing.
std::string Value(const IniFile* file, const char* key, size_t limit)
{
    // Null when the descriptor could not be read, which leaves every field empty.
    if (!file)
        return {};
    std::vector<char> value(limit + 1, '\0');
    file->GetString("Provider", key, "", value.data(), value.size());
    // Converting from a plain pointer stops at the terminator, so the unused rest of the buffer is
    // not copied.
    return value.data();
}

QString Latin1(const std::string& text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

// An unreadable file gives an entry with empty fields rather than an error, and it still takes a
// row in the list.
ContentProviderEntry ContentProviderEntry::initWithContentsAtPath(const std::string& path)
{
    ContentProviderEntry entry;
    const std::optional<IniFile> file = IniFile::Read(path.c_str());
    const IniFile* ini = file ? &*file : nullptr;
    entry.vendor_ = Value(ini, "Name", 126);
    entry.vendorURL_ = Value(ini, "URL", 510);
    entry.addr1 = Value(ini, "Addr1", 126);
    entry.addr2 = Value(ini, "Addr2", 126);
    entry.cityStateZip = Value(ini, "CityStateZIP", 510);
    entry.country = Value(ini, "Country", 126);
    entry.phone = Value(ini, "Phone", 48);
    entry.fax = Value(ini, "Fax", 48);
    entry.description_ = Value(ini, "Description", 221);
    const std::string logo = Value(ini, "Logo", 510);
    // The logo is a file of the providers folder, never a path elsewhere.
    if (!logo.empty() && logo.find('/') == std::string::npos && logo != "..") {
        // A bare file name has no folder part, so the logo is then sought in the current
        // directory.
        const size_t slash = path.find_last_of('/');
        const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
        entry.vendorImage_ = ReadLibraryImage(folder + "/" + logo);
    }
    return entry;
}

QString ContentProviderEntry::vendor() const { return Latin1(vendor_); }
QString ContentProviderEntry::vendorURL() const { return Latin1(vendorURL_); }
QString ContentProviderEntry::description() const { return Latin1(description_); }

// Empty address lines are dropped without leaving gaps. An address followed by a phone has a blank
// line between them; a fax goes directly under that phone, but is set off by a blank line when
// just an address or just a phone precedes it.
QString ContentProviderEntry::contactInfo() const
{
    QString text;
    bool addressLines = false;
    for (const std::string* line : {&addr1, &addr2, &cityStateZip, &country})
        if (!line->empty()) {
            text += Latin1(*line) + QLatin1Char('\n');
            addressLines = true;
        }
    bool phoneAfterAddress = false;
    if (!phone.empty()) {
        if (addressLines) {
            // The number is inserted after translation, so translated texts must keep the %s.
            text += Tr("\nPhone: %s\n").replace(QLatin1String("%s"), Latin1(phone));
            phoneAfterAddress = true;
        } else {
            text += Tr("Phone: %s\n").replace(QLatin1String("%s"), Latin1(phone));
        }
    }
    if (!fax.empty()) {
        if (!text.isEmpty())
            text += (phoneAfterAddress ? Tr("Fax: %s\n") : Tr("\nFax: %s\n")).replace(QLatin1String("%s"), Latin1(fax));
        else
            text += Latin1(fax) + QLatin1Char('\n');
    }
    return text;
}

QDVURLTextField::QDVURLTextField(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("vendorURLText"));
    setCursor(Qt::PointingHandCursor);
    setTextInteractionFlags(Qt::NoTextInteraction);
}

// Held apart from the label's text, which carries underline markup and could not be opened as an
// address.
void QDVURLTextField::setVendorURL(const QString& url) { vendorURL_ = url; }

void QDVURLTextField::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (vendorURL_.isEmpty())
        return;
    // The scheme is added here, so descriptors must give the URL without one.
    QDesktopServices::openUrl(QUrl(QStringLiteral("http://%1").arg(vendorURL_)));
}

namespace {

// The QPointer turns null when the dialog is destroyed, which is how the accessor below knows to
// create another.
QPointer<ContentProviderController>& Shared()
{
    static QPointer<ContentProviderController> shared;
    return shared;
}

}  // namespace

ContentProviderController* ContentProviderController::sharedContentProviderController()
{
    if (!Shared())
        Shared() = new ContentProviderController;
    return Shared();
}

ContentProviderController::ContentProviderController()
{
    setObjectName(QStringLiteral("ContentProviderWindow"));
    setWindowTitle(Tr("Content Providers"));
    setAttribute(Qt::WA_DeleteOnClose);
    vendorImageView = new QLabel;
    vendorImageView->setObjectName(QStringLiteral("vendorImageView"));
    // Also the box that logos are scaled to fit.
    vendorImageView->setFixedSize(160, 80);
    providerTableView = new QListWidget;
    providerTableView->setObjectName(QStringLiteral("providerTableView"));
    vendorNameText = new QLabel;
    vendorNameText->setObjectName(QStringLiteral("vendorNameText"));
    QFont bold = vendorNameText->font();
    bold.setBold(true);
    vendorNameText->setFont(bold);
    contactInfoText = new QLabel;
    contactInfoText->setObjectName(QStringLiteral("contactInfoText"));
    descriptionText = new QLabel;
    descriptionText->setObjectName(QStringLiteral("descriptionText"));
    descriptionText->setWordWrap(true);
    vendorURLText = new QDVURLTextField;
    // The widgets above are created without parents; adding them to this layout makes the dialog
    // their parent, so they are destroyed with it.
    auto* layout = new QGridLayout(this);
    layout->addWidget(providerTableView, 0, 0, 5, 1);
    layout->addWidget(vendorImageView, 0, 1);
    layout->addWidget(vendorNameText, 1, 1);
    layout->addWidget(contactInfoText, 2, 1);
    layout->addWidget(vendorURLText, 3, 1);
    layout->addWidget(descriptionText, 4, 1);
    resize(560, 360);
    // Must be connected before windowDidLoad, whose selection of row 0 relies on this signal to
    // fill the labels.
    connect(providerTableView, &QListWidget::currentRowChanged, this,
            [this](int row) { setControlsForEntryAtIndex(row); });
    windowDidLoad();
}

ContentProviderController::~ContentProviderController() = default;

// Clears first, so a missing folder leaves an empty list.
void ContentProviderController::populateProviderList()
{
    providerList_.clear();
    const OptionalPath folder = LocalDomainContentProviderPath();
    if (!folder)
        return;
    const FolderListing listing(*folder);
    for (const FolderListing::Entry& file : listing.entries())
        if (!file.folder && EndsWithNoCase(file.name, ".QPI"))
            providerList_.push_back(ContentProviderEntry::initWithContentsAtPath(file.path));
}

// Appends rows without clearing the table, so it is meant to run once per dialog, from the
// constructor.
void ContentProviderController::windowDidLoad()
{
    populateProviderList();
    for (const ContentProviderEntry& entry : providerList_)
        providerTableView->addItem(entry.vendor());
    if (!providerList_.empty())
        providerTableView->setCurrentRow(0);
    else
        vendorNameText->setText(Tr("No Vendors Found"));
}

void ContentProviderController::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Placement happens at the first showing; later ones keep the position the user gave the
    // window.
    if (placed_)
        return;
    placed_ = true;
    // Centred across; the gap above is a sixth of the free height.
    if (const QScreen* screen = this->screen()) {
        const QRect visible = screen->availableGeometry();
        const int x = visible.x() + (visible.width() - width()) / 2;
        // Dividing by 1.2 puts five sixths of the free height below. With 960 available and a
        // window 360 high, 600 is free: 500 below and 100 above.
        const int yFromBottom = static_cast<int>((visible.height() - height()) / 1.2);
        move(x, visible.y() + visible.height() - height() - yFromBottom);
    }
}

void ContentProviderController::setControlsForEntryAtIndex(int index)
{
    // The list reports row -1 when nothing is current; the labels then keep their text.
    if (index < 0 || static_cast<size_t>(index) >= providerList_.size())
        return;
    const ContentProviderEntry& entry = providerList_[static_cast<size_t>(index)];
    vendorNameText->setText(entry.vendor());
    contactInfoText->setText(entry.contactInfo());
    descriptionText->setText(entry.description());
    // Escaped because the label interprets markup, and the descriptor's text must not be read as
    // tags.
    vendorURLText->setText(QStringLiteral("<u>%1</u>").arg(entry.vendorURL().toHtmlEscaped()));
    vendorURLText->setVendorURL(entry.vendorURL());
    const QImage& logo = entry.vendorImage();
    // An entry without a logo gets an empty pixmap, which clears the previous provider's picture.
    // A 320 by 80 logo is scaled to 160 by 40.
    vendorImageView->setPixmap(logo.isNull() ? QPixmap() : QPixmap::fromImage(logo.scaled(vendorImageView->size(), Qt::KeepAspectRatio)));
}
