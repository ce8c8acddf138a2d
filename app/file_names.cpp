#include "app/file_names.h"

#include <QTextCodec>

namespace ziriri {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;
constexpr char16_t kFirstEscape = 0xDC80;
constexpr char16_t kLastEscape = 0xDCFF;
constexpr int kUtf8Mib = 106;

bool is_continuation(uchar byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the UTF-8 sequence a lead byte starts, 0 for no lead byte.
int sequence_length(uchar lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// The code point of a complete sequence, or -1 when it is overlong, a
// surrogate or beyond U+10FFFF.
int decode(const uchar* bytes, int length)
{
    int code = length == 1 ? bytes[0] : bytes[0] & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if (!is_continuation(bytes[i]))
            return -1;
        code = (code << 6) | (bytes[i] & 0x3F);
    }
    static const int kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return -1;
    return code;
}

// UTF-8 that keeps every byte: what does not decode is escaped byte by byte.
// A sequence cut at the end of a chunk waits in the state for the next one.
class ByteKeepingUtf8 : public QTextCodec {
public:
    QByteArray name() const override { return QByteArrayLiteral("UTF-8 (file name bytes kept)"); }
    int mibEnum() const override { return -kUtf8Mib; }

protected:
    QString convertToUnicode(const char* in, int length, ConverterState* state) const override
    {
        QByteArray bytes;
        if (state != nullptr) {
            for (int i = 0; i < state->remainingChars; ++i)
                bytes += static_cast<char>(state->state_data[i]);
            state->remainingChars = 0;
        }
        bytes.append(in, length);
        const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
        const int size = bytes.size();
        QString text;
        text.reserve(size);
        int at = 0;
        while (at < size) {
            const int wanted = sequence_length(data[at]);
            if (wanted > 1 && at + wanted > size && state != nullptr && size - at < 4 &&
                decode_prefix_ok(data + at, size - at)) {
                for (int i = at; i < size; ++i)
                    state->state_data[state->remainingChars++] = data[i];
                break;
            }
            const int code = wanted == 0 || at + wanted > size ? -1 : decode(data + at, wanted);
            if (code < 0) {
                text += QChar(static_cast<char16_t>(kEscapeBase + data[at]));
                ++at;
                continue;
            }
            text += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
            at += wanted;
        }
        return text;
    }

    QByteArray convertFromUnicode(const QChar* in, int length, ConverterState* state) const override
    {
        QString text;
        if (state != nullptr && state->remainingChars == 1) {
            text += QChar(static_cast<char16_t>(state->state_data[0]));
            state->remainingChars = 0;
        }
        text.append(in, length);
        QByteArray bytes;
        bytes.reserve(text.size() * 3);
        for (int i = 0; i < text.size(); ++i) {
            const char16_t unit = text.at(i).unicode();
            if (unit >= kFirstEscape && unit <= kLastEscape) {
                bytes += static_cast<char>(unit - kEscapeBase);
                continue;
            }
            if (QChar::isHighSurrogate(unit) && i + 1 == text.size() && state != nullptr) {
                state->state_data[0] = unit;
                state->remainingChars = 1;
                break;
            }
            if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
                bytes += QString(text.constData() + i, 2).toUtf8();
                ++i;
                continue;
            }
            if (QChar::isSurrogate(unit)) {
                bytes += '?';
                continue;
            }
            bytes += QString(QChar(unit)).toUtf8();
        }
        return bytes;
    }

private:
    // The bytes so far could still become a valid sequence.
    static bool decode_prefix_ok(const uchar* bytes, int count)
    {
        for (int i = 1; i < count; ++i)
            if (!is_continuation(bytes[i]))
                return false;
        return true;
    }
};

}  // namespace

void keep_file_name_bytes()
{
    QTextCodec* locale = QTextCodec::codecForLocale();
    if (locale == nullptr || locale->mibEnum() != kUtf8Mib)
        return;
    // Registered with the toolkit, which owns it from here on.
    static ByteKeepingUtf8* codec = new ByteKeepingUtf8;
    QTextCodec::setCodecForLocale(codec);
}

QString readable_name(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit >= kFirstEscape && unit <= kLastEscape)
            shown += QStringLiteral("\\x") + QStringLiteral("%1").arg(unit - kEscapeBase, 2, 16, QLatin1Char('0')).toUpper();
        else
            shown += c;
    }
    return shown;
}

}  // namespace ziriri
