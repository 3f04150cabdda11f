#include "core/XmlEncoding.h"

#include "core/Errors.h"
#include "core/Gbk.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

namespace XmlEncoding {

QString declared(const QByteArray &bytes)
{
    QByteArray head = bytes.left(400);
    if (head.startsWith("\xEF\xBB\xBF"))
        head.remove(0, 3);
    static const QRegularExpression re(
        QStringLiteral("^\\s*<\\?xml[^>]*?encoding\\s*=\\s*([\"'])([A-Za-z0-9._:-]+)\\1"));
    const qsizetype end = head.indexOf("?>");
    if (end < 0)
        return {};
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(head.left(end)));
    return m.hasMatch() ? m.captured(2) : QString();
}

QString codecName(const QString &declaredName)
{
    const QString lower = declaredName.trimmed().toLower();
    if (lower.isEmpty())
        return QStringLiteral("UTF-8");
    if (lower == QLatin1String("gb2312") || lower == QLatin1String("gbk") || lower == QLatin1String("cp936")
        || lower == QLatin1String("x-gbk") || lower == QLatin1String("windows-936") || lower == QLatin1String("ms936")
        || lower == QLatin1String("euc-cn") || lower == QLatin1String("csgb2312"))
        return QStringLiteral("GBK");
    return declaredName.trimmed();
}

QString codecOf(const QByteArray &bytes)
{
    return codecName(declared(bytes));
}

QString decode(const QByteArray &bytes, const QString &codec, const QString &what)
{
    if (codec.compare(QLatin1String("GBK"), Qt::CaseInsensitive) == 0) {
        const QString text = Gbk::decode(bytes);
        bool ok = false;
        if (Gbk::encode(text, &ok) != bytes || !ok)
            throw CoderError(QStringLiteral("文件含有无效的字符：") + what);
        return text;
    }
    // stateless, so a sequence cut off at the end counts as an error
    QStringDecoder decoder(codec.toLatin1().constData(), QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        throw CoderError(QStringLiteral("不支持的文件编码：") + codec + QStringLiteral("（") + what + QStringLiteral("）"));
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw CoderError(QStringLiteral("文件含有无效的字符：") + what);
    return text;
}

QByteArray encode(const QString &text, const QString &codec, const QString &what)
{
    if (codec.compare(QLatin1String("GBK"), Qt::CaseInsensitive) == 0)
        return Gbk::encodeStrict(text, [&what](const QString &) { return QStringLiteral("文本无法以GBK保存：") + what; });
    QStringEncoder encoder(codec.toLatin1().constData());
    if (!encoder.isValid())
        throw CoderError(QStringLiteral("不支持的文件编码：") + codec + QStringLiteral("（") + what + QStringLiteral("）"));
    const QByteArray bytes = encoder.encode(text);
    if (encoder.hasError() || QStringDecoder(codec.toLatin1().constData()).decode(bytes) != text)
        throw CoderError(QStringLiteral("文本无法以") + codec + QStringLiteral("保存：") + what);
    return bytes;
}

} // namespace XmlEncoding
