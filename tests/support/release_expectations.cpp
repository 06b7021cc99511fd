#include "support/release_expectations.h"

#include <QLineEdit>
#include <QPushButton>

#include "ui/main_window/main_window.h"

namespace expected {

QString FirstFeed(const QString& length, const QString& signature) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?> \r"
           "<rss version=\"2.0\" xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"  "
           "xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\r"
           "    <channel> \r"
           "        <title>My_App Changelog</title> \r"
           "        <link>https://mySite/MyApp/XMy_App.xml</link> \r"
           "        <description>Most recent changes with links to updates.</description> \r"
           "        <language>en</language> \r"
           "        <item> \r"
           "            <title>My_App Version 1.2.0</title> \r"
           "            <sparkle:releaseNotesLink>\r"
           "               https://mySite/MyApp/DescriptionMy_App.html\r"
           "            </sparkle:releaseNotesLink>\r"
           "            <pubDate>Wed, 20 Jan 2009 22:20:11 +0000</pubDate> \r"
           "            <enclosure url=\"https://mySite/MyApp/My_App_1.2.0.zip\"\r"
           "            sparkle:version=\"1.2.0\"\r"
           "            length=\"" +
           length +
           "\" \r"
           "            type=\"application/octet-stream\" \r"
           "            sparkle:dsaSignature=\"" +
           signature +
           "\"/> \r"
           "        </item> \r"
           "    </channel> \r"
           "</rss> \r"
           "\r";
}

QString SecondFeed(const QString& length) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?> \r"
           "<rss version=\"2.0\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:sparkle=\"http:// \r"
           "www.andymatuschak.org/xml-namespaces/sparkle\"> \r"
           "    <channel> \r"
           "        <title>My_App Changelog</title> \r"
           "        <link>https://mySite/MyApp/My_App.xml</link> \r"
           "        <description>Most recent changes with links to updates.</description> \r"
           "        <language>en</language> \r"
           "        <item> \r"
           "            <title>My_App Version 1.2.0</title> \r"
           "            <description>https://mySite/MyApp/DescriptionMy_App.html</description> \r"
           "            <pubDate>Wed, 20 Jan 2009 22:20:11 +0000</pubDate> \r"
           "            <enclosure url=\"https://mySite/MyApp/My_App_1.2.0.zip\" length=\"" +
           length +
           "\" type=\"application/octet-stream\"/> \r"
           "        </item> \r"
           "    </channel> \r"
           "</rss> \r";
}

QString ReleaseNotesPage(const QString& updateSource, const QString& nickName) {
    return "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r"
           "<html>\r"
           "<head>\r"
           "  <meta content=\"text/html; charset=UTF-8\"\r"
           "  http-equiv=\"content-type\">\r"
           "  <title>" +
           kAllVersions +
           "</title>\r"
           "</head>\r"
           "<body style=\"direction: ltr; background-color: rgb(200, 250, 250);\">\r"
           "<h3>" +
           updateSource + ": " + nickName +
           "</h3>\r"
           "This is the last version of My App (" +
           kAllVersions +
           ").<br>\r"
           "Last release.<br>\r" +
           QString::fromUtf8("Ceci est la dernière version de My App (") + kAllVersions + ").<br>\r" +
           QString::fromUtf8("Dernière version<br>\r") + "Dies ist die letze Version von My App (" +
           kAllVersions +
           ").<br>\t\r"
           "Letze Version\r"
           "<br>\r"
           "</body>\r"
           "</html>\r";
}

Controls ControlStates(const MW& mw) {
    return {mw.PBChangeMainUrl->isEnabled(), mw.EFFolderName->isEnabled(), mw.PBUpdate->isEnabled(),
            mw.PBSave->isEnabled()};
}

}  // namespace expected
