#include "logic/bundle/xml_encoding.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

namespace bundle {

namespace {

// The declaration stands at the very start; its pseudo-attributes are ASCII in every encoding that
// can carry one without a byte-order mark.
const QRegularExpression& EncodingDeclaration() {
    static const QRegularExpression pattern(
        R"(^\s*<\?xml\s[^>]*?\bencoding\s*=\s*(["'])([A-Za-z][A-Za-z0-9._-]*)\1)");
    return pattern;
}

bool IsUtf8Name(const QString& name) {
    return name.compare("UTF-8", Qt::CaseInsensitive) == 0 || name.compare("UTF8", Qt::CaseInsensitive) == 0;
}

// The declaration rewritten to name UTF-8, the rest of the text untouched.
QString DeclaringUtf8(QString text) {
    const QRegularExpressionMatch match = EncodingDeclaration().match(text);
    if (match.hasMatch()) text.replace(match.capturedStart(2), match.capturedLength(2), "UTF-8");
    return text;
}

// iconv knows far more encodings than Qt's built-in converters (Windows and Mac code pages among
// them), and refuses a byte sequence that is not valid in the encoding instead of guessing.
std::optional<QString> DecodeWithIconv(QByteArrayView raw, const QString& encoding) {
    const iconv_t converter = iconv_open("UTF-8", encoding.toLatin1().constData());
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out;
    char buffer[1 << 14];
    char* in = const_cast<char*>(raw.data());  // iconv's signature; the input is not written
    size_t inLeft = static_cast<size_t>(raw.size());
    bool valid = true;
    while (inLeft > 0) {
        char* outPosition = buffer;
        size_t outLeft = sizeof buffer;
        const size_t result = iconv(converter, &in, &inLeft, &outPosition, &outLeft);
        out.append(buffer, static_cast<size_t>(outPosition - buffer));
        if (result == static_cast<size_t>(-1) && errno != E2BIG) {
            valid = false;  // EILSEQ or EINVAL: a sequence that is invalid or cut off at the end
            break;
        }
    }
    iconv_close(converter);
    if (!valid) return std::nullopt;
    return QString::fromUtf8(out.data(), static_cast<qsizetype>(out.size()));
}

}  // namespace

std::optional<XmlText> DecodeXmlText(QByteArrayView raw, QString* encoding) {
    const std::optional<QStringConverter::Encoding> wide = QStringConverter::encodingForData(raw, u'<');
    if (wide && *wide != QStringConverter::Utf8) {
        QStringDecoder decoder(*wide);
        QString text = decoder.decode(raw);
        const QString name = QString::fromLatin1(QStringConverter::nameForEncoding(*wide));
        if (decoder.hasError()) {
            if (encoding != nullptr) *encoding = name;
            return std::nullopt;
        }
        if (text.startsWith(QChar::ByteOrderMark)) text.remove(0, 1);
        return XmlText{DeclaringUtf8(text), name};
    }

    const QRegularExpressionMatch declared =
        EncodingDeclaration().match(QString::fromLatin1(raw.first(std::min<qsizetype>(raw.size(), 512))));
    const QString name = declared.hasMatch() ? declared.captured(2) : QString();
    if (name.isEmpty() || IsUtf8Name(name)) {
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
        QString text = decoder.decode(raw);
        if (decoder.hasError()) {
            if (encoding != nullptr) *encoding = name.isEmpty() ? QStringLiteral("UTF-8") : name;
            return std::nullopt;
        }
        return XmlText{std::move(text), {}};
    }

    std::optional<QString> text = DecodeWithIconv(raw, name);
    if (!text) {
        if (encoding != nullptr) *encoding = name;
        return std::nullopt;
    }
    return XmlText{DeclaringUtf8(*text), name};
}

}  // namespace bundle
