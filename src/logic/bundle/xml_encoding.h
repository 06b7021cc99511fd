#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// An XML property list may be written in any encoding its declaration names. The program shows,
// edits and saves property lists as UTF-8, so a list in another encoding is decoded by its own
// declaration, which is then made to say UTF-8: the saved file says what it holds.
namespace bundle {

struct XmlText {
    QString text;
    // The encoding the text was decoded from when it was not UTF-8 ("ISO-8859-1"), else empty.
    QString convertedFrom;
};

// The text of an XML document: UTF-16 and UTF-32 are known by their byte-order mark or by the
// first '<'; otherwise the encoding named by the XML declaration, UTF-8 when none is named.
// Nothing when the named encoding is unknown or the bytes are not valid in it (never a replacement
// character in their place); encoding then receives the name, "UTF-8" when none is named.
std::optional<XmlText> DecodeXmlText(QByteArrayView raw, QString* encoding = nullptr);

}  // namespace bundle
