#pragma once

#include <QString>

#include "logic/signature/signature_scheme.h"

// The fixed texts from which the release files are made. Their lines end with a carriage return,
// and the blanks at the start and end of lines are part of them: the files written from them must
// stay byte for byte what earlier releases of the program wrote.
namespace release {

// Namespace identifiers of the appcast format. Feed readers compare them to the letter, so they keep
// their original "http://" scheme.
inline const QString kSparkleNamespace =
    QStringLiteral("http://www.andymatuschak.org/xml-namespaces/sparkle");
inline const QString kDublinCoreNamespace = QStringLiteral("http://purl.org/dc/elements/1.1/");

// The appcast feed; its enclosure carries the signature in the scheme's attribute.
QString FirstFeedTemplate(const signature::Scheme& scheme = signature::Dsa());
QString SecondFeedTemplate();    // the second, simpler feed
QString ReleaseNotesTemplate();  // the release-notes page

}  // namespace release
