/*
 * Checks how vendor descriptor files turn into contact text and into rows of the vendor window,
 * and which address a click there opens. The tests write descriptors into a temporary support
 * root, then read them through ContentProviderEntry or through the shared window controller. Files
 * have to be in place before the controller is asked for, because its list is expected to be
 * filled when the call returns. Clicks end in a recorder registered as URL handler, so no browser
 * is started.
 */
#include "shell/library/content_providers.h"

#include "engine/model/support_folders.h"
#include "tests/engine/model/temp_content.h"
#include "tests/support/engine_fixture.h"

#include <QDesktopServices>
#include <QListWidget>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Takes the addresses the program asks the desktop to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl& url) { opened.push_back(url); }
};

class ContentProvidersTest : public EngineTest {
protected:
    // Adds the section header itself, so callers pass bare key lines that each end in a newline.
    void Vendor(const char* file, const std::string& keys)
    {
        support.Write(LocalDomainContentProviderPath(), file, "[Provider]\n" + keys);
    }
    TempSupportRoot support;
};

TEST_F(ContentProvidersTest, ContactTexts)
{
    // The labels depend on what else is present: a fax number alone is shown bare as "555-2", but
    // beside an address or a phone number it becomes "Fax: 555-2".
    struct Case {
        std::string keys;
        const char* text;
    } const cases[] = {
        {"Addr1=1 Main St\nCityStateZIP=Springfield\nPhone=555-1\nFax=555-2\n",
         "1 Main St\nSpringfield\n\nPhone: 555-1\nFax: 555-2\n"},
        {"Phone=555-1\nFax=555-2\n", "Phone: 555-1\n\nFax: 555-2\n"},
        {"Fax=555-2\n", "555-2\n"},
        {"Addr1=1 Main St\nFax=555-2\n", "1 Main St\n\nFax: 555-2\n"},
    };
    for (const Case& c : cases) {
        // The same file name serves each case, so the write must replace the old descriptor or
        // keys of the previous case would leak into this text.
        Vendor("v.qpi", c.keys);
        const ContentProviderEntry entry =
            ContentProviderEntry::initWithContentsAtPath(*LocalDomainContentProviderPath() + "/v.qpi");
        EXPECT_EQ(entry.contactInfo().toStdString(), c.text) << c.keys;
    }
    // A descriptor that cannot be read gives empty fields.
    const ContentProviderEntry none = ContentProviderEntry::initWithContentsAtPath("/nonexistent/x.qpi");
    EXPECT_TRUE(none.vendor().isEmpty());
    EXPECT_TRUE(none.contactInfo().isEmpty());
}

TEST_F(ContentProvidersTest, TheWindowListsDescriptorsAndOpensTheAddress)
{
    {
        // No vendors.
        auto* empty = ContentProviderController::sharedContentProviderController();
        EXPECT_TRUE(empty->providerList().empty());
        EXPECT_EQ(empty->vendorNameText->text(), QStringLiteral("No Vendors Found"));
        empty->close();
        // No event loop runs here, so deletions queued by closing are carried out by hand. The
        // next shared call must give a window that has read the new descriptors.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Vendor("acme.qpi", "Name=Acme\nURL=www.acme.example\nDescription=Tiles\n");
    Vendor("notes.INI", "Name=Hidden\n");
    Vendor("bolt.QPI", "Name=Bolt\nURL=http://bolt.example\n");
    ContentProviderController* window = ContentProviderController::sharedContentProviderController();
    // Two of the three files count: the extension is matched without regard to letter case, and
    // notes.INI is passed over.
    ASSERT_EQ(window->providerList().size(), 2u);
    EXPECT_EQ(window->providerTableView->count(), 2);
    EXPECT_EQ(window->vendorNameText->text(), QStringLiteral("Acme"));
    EXPECT_EQ(window->descriptionText->text(), QStringLiteral("Tiles"));

    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "open");
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Clicks through the window, as a person makes them.
    const auto clickAddress = [window] {
        // The click goes to the native window, so the centre of the field is translated into
        // window coordinates first.
        const QPoint at = window->vendorURLText->mapTo(window, window->vendorURLText->rect().center());
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
    };
    clickAddress();
    window->providerTableView->setCurrentRow(1);
    clickAddress();
    // The recorder is a local object, so the handler is taken away before it goes out of scope.
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    ASSERT_EQ(recorder.opened.size(), 2);
    EXPECT_EQ(recorder.opened[0], QUrl(QStringLiteral("http://www.acme.example")));
    // A stored scheme still gets the scheme in front.
    EXPECT_EQ(recorder.opened[1].toString(), QStringLiteral("http://http//bolt.example"));
    window->close();
}

}  // namespace

#include "content_providers_test.moc"
