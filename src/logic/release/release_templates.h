#pragma once

#include <QString>

// The fixed texts from which the release files are made. Their lines end with a carriage return,
// and the blanks at the start and end of lines are part of them: the files written from them must
// stay byte for byte what earlier releases of the program wrote.
namespace release {

// Namespace identifiers of the appcast format. Feed readers compare them to the letter, so they keep
// their original "http://" scheme.
inline const QString kSparkleNamespace =
    QStringLiteral("http://www.andymatuschak.org/xml-namespaces/sparkle");
inline const QString kDublinCoreNamespace = QStringLiteral("http://purl.org/dc/elements/1.1/");

QString FirstFeedTemplate();     // the appcast feed
QString SecondFeedTemplate();    // the second, simpler feed
QString ReleaseNotesTemplate();  // the release-notes page

}  // namespace release
